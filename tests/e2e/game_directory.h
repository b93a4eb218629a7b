#pragma once
// A fresh temporary game directory for one program run, removed with its files at the end, and
// the fixtures the end-to-end tests put into it.

#include <filesystem>
#include <string>
#include <string_view>

namespace dh3::e2e {

// The path of a fixture in tests/data/e2e (through DH3_TEST_DATA).
std::filesystem::path FixturePath(const std::string& name);
// The path of a file the game ships in data/ (through DH3_SOURCE_DIR).
std::filesystem::path ShippedPath(const std::string& name);

class GameDirectory {
  public:
    GameDirectory();
    ~GameDirectory();
    GameDirectory(const GameDirectory&) = delete;
    GameDirectory& operator=(const GameDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes the bytes as the file (its folders made as needed).
    void Write(const std::string& name, std::string_view bytes) const;
    void CopyFixture(const std::string& fixture, const std::string& name) const;
    // Copies a file of data/ under its own name.
    void CopyShipped(const std::string& name) const;
    // The file's bytes; empty when it does not exist.
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;

  private:
    std::filesystem::path path_;
};

}  // namespace dh3::e2e
