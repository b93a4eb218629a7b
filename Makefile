# Dustharrow ]I[ for Linux: build, test, play and install.
#   make build     the four programs in build/bin/ (nothing else is compiled)
#   make test      build and run every test
#   make play      a local game in play/, ready to play
#   make install   the programs (stripped), screen files and manual pages under PREFIX (DESTDIR for
#                  staging); make uninstall removes them again
#   make deb       the Debian package dh3_<version>_<architecture>.deb
#   make stress    several nodes playing one game for STRESS_SECONDS (default 120) while some are
#                  killed or hung up and dh3maint runs; then every record is checked
#   make sanitize  every test, programs included, built with AddressSanitizer and UBSan in
#                  build-sanitize/ and run; the first fault ends the program that makes it
#   make format-check  fails when a tracked .cpp or .h file is not as clang-format writes it
#   make fuzz      the libFuzzer targets of fuzz/ built with clang and run FUZZ_SECONDS each
#                  (default 60); fails on any finding. FUZZ_TARGETS=drop_file runs one alone
# WERROR=1 (with build, test or sanitize) makes every warning in the programs' own code an error.

BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
PROGRAMS := dh3 dh3init dh3maint dh3view
# Debian packages the programs need, and those the tests need besides.
BUILD_PACKAGES := g++ cmake make pkg-config libtelnet-dev
TEST_PACKAGES := pkg-config libgtest-dev libgmock-dev libvterm-dev ansilove libxml2-utils man-db python3 dpkg-dev
# Those `make fuzz` needs: clang with its sanitizer and libFuzzer run-time libraries.
FUZZ_PACKAGES := clang libclang-rt-14-dev cmake make pkg-config libtelnet-dev
FORMAT_PACKAGES := clang-format git

WERROR ?= 0
CMAKE_OPTIONS := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDH3_WERROR=$(if $(filter 1,$(WERROR)),ON,OFF)

.PHONY: all build test play install uninstall deb stress sanitize format-check fuzz deps deps-test deps-fuzz configure clean

all: build

# Installs the missing packages of $(1) as root; tells which are missing otherwise.
define install_missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:" $$missing; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing Debian packages (install them as root):" $$missing; \
	  fi; \
	fi
endef

deps:
	$(call install_missing,$(BUILD_PACKAGES))

deps-test: deps
	$(call install_missing,$(TEST_PACKAGES))

deps-fuzz:
	$(call install_missing,$(FUZZ_PACKAGES))

# One build folder for everything: the programs built by `make build` are not built again by
# `make test`, and the other way round.
# The tests are configured when their packages are there; `make test` requires them.
REQUIRE_TESTS ?= OFF
configure:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_OPTIONS) -DDH3_REQUIRE_TESTS=$(REQUIRE_TESTS)

build: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PROGRAMS)

test: REQUIRE_TESTS = ON
test: deps-test configure
	cmake --build $(BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure --no-tests=error -j $(JOBS)

# The sanitized build has a folder of its own. Leak checking needs LeakSanitizer to be able to stop
# the program's threads (ptrace); where it cannot, LSAN=0 turns it off. The reports go to files in
# $(SANITIZE_DIR)/reports, so that a fault in a program a test runs in a pseudo-terminal is not
# lost on its screen: any report there fails the run.
SANITIZE_DIR ?= build-sanitize
SANITIZE_REPORTS = $(abspath $(SANITIZE_DIR))/reports
LSAN ?= 1
SANITIZER_ENV = \
	ASAN_OPTIONS=halt_on_error=1:detect_leaks=$(LSAN):check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:log_path=$(SANITIZE_REPORTS)/asan:log_exe_name=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:log_path=$(SANITIZE_REPORTS)/ubsan:log_exe_name=1

sanitize: deps-test
	cmake -S . -B $(SANITIZE_DIR) $(CMAKE_OPTIONS) -DDH3_SANITIZE=ON -DDH3_REQUIRE_TESTS=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	rm -rf $(SANITIZE_REPORTS) && mkdir -p $(SANITIZE_REPORTS)
	@status=0; $(SANITIZER_ENV) ctest --test-dir $(SANITIZE_DIR) --output-on-failure --no-tests=error -j 2 || status=1; \
	for report in $(SANITIZE_REPORTS)/*; do \
	  if [ -f "$$report" ]; then echo "== $$report"; cat "$$report"; status=1; fi; \
	done; \
	exit $$status

format-check:
	$(call install_missing,$(FORMAT_PACKAGES))
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

STRESS_SECONDS ?= 120
STRESS_NODES ?= 4
STRESS_SEED ?= 1

stress: deps-test build
	python3 tests/stress/stress.py --build $(BUILD_DIR) --seconds $(STRESS_SECONDS) --nodes $(STRESS_NODES) --seed $(STRESS_SEED)

# Fuzzing: a build folder of its own (every library built with clang, libFuzzer's instrumentation,
# AddressSanitizer and UndefinedBehaviorSanitizer), then each target run on a scratch copy of its
# seed corpus fuzz/<target>/corpus, which therefore never grows. A finding (crash, undefined
# behaviour, leak, an input that takes over FUZZ_TIMEOUT seconds) fails the run; the input that
# found it is left in $(FUZZ_DIR)/work/<target>/findings/ to be replayed with
# $(FUZZ_DIR)/fuzz/<target>_fuzz <file>.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TIMEOUT ?= 10
FUZZ_TARGETS ?= drop_file node_config map_text local_ansi key_decoder player_file map_file camp_file

fuzz: deps-fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDH3_FUZZ=ON -DDH3_BUILD_TESTS=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addsuffix _fuzz,$(FUZZ_TARGETS))
	@failed=""; \
	for target in $(FUZZ_TARGETS); do \
	  work="$(CURDIR)/$(FUZZ_DIR)/work/$$target"; \
	  rm -rf "$$work" && mkdir -p "$$work/corpus" "$$work/findings" && cp fuzz/$$target/corpus/* "$$work/corpus/"; \
	  echo "fuzz: $$target for $(FUZZ_SECONDS) s"; \
	  UBSAN_OPTIONS=print_stacktrace=1 $(FUZZ_DIR)/fuzz/$${target}_fuzz "$$work/corpus" \
	    -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) -print_final_stats=1 \
	    -artifact_prefix="$$work/findings/" > "$$work/log" 2>&1; \
	  status=$$?; \
	  grep -E "^stat::(number_of_executed_units|average_exec_per_sec)" "$$work/log" | sed "s/^/  /"; \
	  if [ $$status -ne 0 ] || [ -n "$$(ls -A "$$work/findings")" ]; then \
	    failed="$$failed $$target"; \
	    grep -E "ERROR|runtime error|SUMMARY" "$$work/log" | head -5 | sed "s/^/  /"; \
	    echo "  finding: $$(ls "$$work/findings"), log: $$work/log"; \
	  fi; \
	done; \
	if [ -n "$$failed" ]; then echo "fuzz: findings in$$failed"; exit 1; fi; \
	echo "fuzz: no findings"

# The game directory of `make play`: made from data/ the first time, kept after that.
PLAY_DIR ?= play

play: build
	@if [ ! -f $(PLAY_DIR)/DH3MAP.DAT ]; then \
	  mkdir -p $(PLAY_DIR) && cp data/* $(PLAY_DIR)/ && \
	  (cd $(PLAY_DIR) && ../$(BUILD_DIR)/bin/dh3init --new-game); \
	fi
	cd $(PLAY_DIR) && ../$(BUILD_DIR)/bin/dh3 /L

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)" --strip

# Removes what the last `make install` from this build folder put in place (under the same DESTDIR),
# and the folders of the game's own that are left empty.
uninstall:
	@test -f $(BUILD_DIR)/install_manifest.txt || { echo "nothing installed from $(BUILD_DIR)"; exit 1; }
	@while IFS= read -r file || [ -n "$$file" ]; do rm -f "$(DESTDIR)$$file"; done < $(BUILD_DIR)/install_manifest.txt
	@sed 's|/[^/]*$$||' $(BUILD_DIR)/install_manifest.txt | sort -ru | grep '/dh3' | \
	  while IFS= read -r folder; do rmdir "$(DESTDIR)$$folder" 2>/dev/null || true; done
	@echo "removed $$(wc -l < $(BUILD_DIR)/install_manifest.txt) files"; rm -f $(BUILD_DIR)/install_manifest.txt

# The Debian package dh3_<version>_<architecture>.deb in the project folder.
deb: DEB_PACKAGES = dpkg-dev
deb: build
	$(call install_missing,$(DEB_PACKAGES))
	packaging/build_deb.sh $(BUILD_DIR) .

clean:
	rm -rf $(BUILD_DIR)
