# Dustharrow ]I[ for Linux: build, test and play.
#   make build   the four programs in build/bin/
#   make test    build and run every test
#   make play    a local game in play/, ready to play

BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Debian packages the build and the tests need.
PACKAGES := g++ cmake make pkg-config libgtest-dev libgmock-dev libvterm-dev libtelnet-dev faketime

.PHONY: all build test play deps clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:" $$missing; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing Debian packages (install them as root):" $$missing; \
	  fi; \
	fi

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The game directory of `make play`: made from data/ the first time, kept after that.
PLAY_DIR ?= play

play: build
	@if [ ! -f $(PLAY_DIR)/DH3MAP.DAT ]; then \
	  mkdir -p $(PLAY_DIR) && cp data/* $(PLAY_DIR)/ && \
	  (cd $(PLAY_DIR) && ../$(BUILD_DIR)/bin/dh3init --new-game); \
	fi
	cd $(PLAY_DIR) && ../$(BUILD_DIR)/bin/dh3 /L

clean:
	rm -rf $(BUILD_DIR)
