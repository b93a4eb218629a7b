#include "tests/e2e/ansi_reference.h"

#include <iconv.h>

#include <stdexcept>
#include <vector>

namespace dh3::e2e {
namespace {

// The file's lines up to its end mark, without their line ends (CR LF or LF).
std::vector<std::string> ShownLines(const std::string& fileBytes) {
    std::string text = fileBytes.substr(0, fileBytes.find('\x1a'));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::string Cp437ToUtf8ByIconv(const std::string& cp437) {
    iconv_t converter = ::iconv_open("UTF-8", "CP437");
    if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv knows no CP437");
    std::string in = cp437;
    std::string out(in.size() * 4 + 4, '\0');
    char* inPointer = in.data();
    std::size_t inLeft = in.size();
    char* outPointer = out.data();
    std::size_t outLeft = out.size();
    std::size_t result = ::iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    ::iconv_close(converter);
    if (result == static_cast<std::size_t>(-1)) throw std::runtime_error("iconv failed on the CP437 text");
    out.resize(out.size() - outLeft);
    return out;
}

ScreenImage RenderAnsiLines(const std::string& fileBytes, int columns, int rows) {
    VtermScreen screen(rows, columns);
    for (const std::string& line : ShownLines(fileBytes)) screen.Feed(Cp437ToUtf8ByIconv(line) + "\n\r");
    return ScreenImage::Capture(screen);
}

int CountShownLines(const std::string& fileBytes) {
    return static_cast<int>(ShownLines(fileBytes).size());
}

}  // namespace dh3::e2e
