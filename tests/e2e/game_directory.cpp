/*
 * Finds the fixture and shipped-data files through variables that ctest sets. It also owns a
 * temporary directory made by mkdtemp, which is removed with everything inside when the object is
 * destroyed. Write truncates the file and creates any missing parent folders. CopyFixture and
 * CopyShipped read a whole source file, which must exist, and pass its bytes to Write. Read does
 * not throw: a missing file comes back as an empty string.
 */
#include "tests/e2e/game_directory.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace dh3::e2e {

std::filesystem::path FixturePath(const std::string& name) {
    const char* data = std::getenv("DH3_TEST_DATA");
    if (data == nullptr || *data == '\0') {
        throw std::runtime_error("DH3_TEST_DATA is not set: run the end-to-end tests through ctest");
    }
    return std::filesystem::path(data) / "e2e" / name;
}

std::filesystem::path ShippedPath(const std::string& name) {
    const char* source = std::getenv("DH3_SOURCE_DIR");
    if (source == nullptr || *source == '\0') {
        throw std::runtime_error("DH3_SOURCE_DIR is not set: run the end-to-end tests through ctest");
    }
    return std::filesystem::path(source) / "data" / name;
}

GameDirectory::GameDirectory() {
    // mkdtemp replaces the trailing XXXXXX in place, so pattern then holds the created directory's
    // path.
    std::string pattern = (std::filesystem::temp_directory_path() / "dh3-e2e-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("no temporary game directory: " + pattern);
    path_ = pattern;
}

GameDirectory::~GameDirectory() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void GameDirectory::Write(const std::string& name, std::string_view bytes) const {
    std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // This one check after the write catches a failed open as well as a failed write.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

namespace {

std::string WholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("missing file " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

void GameDirectory::CopyFixture(const std::string& fixture, const std::string& name) const {
    Write(name, WholeFile(FixturePath(fixture)));
}

void GameDirectory::CopyShipped(const std::string& name) const {
    Write(name, WholeFile(ShippedPath(name)));
}

std::string GameDirectory::Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    // A missing file reads as empty, the same as an empty file, so use Exists to tell them apart.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool GameDirectory::Exists(const std::string& name) const {
    return std::filesystem::exists(path_ / name);
}

}  // namespace dh3::e2e
