/*
 * A reference rendering built from the C library and the emulator, independent of the door's own
 * code. ShownLines cuts a file at its end mark and splits it into lines. RenderAnsiLines converts
 * each line through iconv and feeds it to a VtermScreen, while CountShownLines counts the lines.
 * Cp437AsBbsTerminalShows gives control bytes their PC glyphs and converts all other bytes through
 * iconv in runs.
 */
#include "tests/e2e/ansi_reference.h"

#include <iconv.h>

#include <stdexcept>
#include <vector>

namespace dh3::e2e {
namespace {

// The file's lines up to its end mark, without their line ends (CR LF or LF).
std::vector<std::string> ShownLines(const std::string& fileBytes) {
    // When there is no Ctrl-Z, find returns npos and the whole file is kept. A final LF ends the
    // loop, so it adds no empty line. For example, "a\r\n\nb\n" gives "a", "" and "b".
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
    // iconv takes a non-const input pointer, so it works on a copy.
    std::string in = cp437;
    // Four output bytes per input byte are always enough, because no UTF-8 sequence is longer than
    // four bytes.
    std::string out(in.size() * 4 + 4, '\0');
    char* inPointer = in.data();
    std::size_t inLeft = in.size();
    char* outPointer = out.data();
    std::size_t outLeft = out.size();
    // A single call converts everything. It returns -1 on an invalid byte or when the output runs
    // out of room.
    std::size_t result = ::iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    ::iconv_close(converter);
    if (result == static_cast<std::size_t>(-1)) throw std::runtime_error("iconv failed on the CP437 text");
    // outLeft is the unused tail of the buffer, so trimming it keeps only the converted text.
    out.resize(out.size() - outLeft);
    return out;
}

std::string Cp437AsBbsTerminalShows(std::string_view cp437) {
    // The PC's glyphs of 1 to 31, and of DEL.
    static const char* const kLowGlyphs[32] = {
        "",       "\u263a", "\u263b", "\u2665", "\u2666", "\u2663", "\u2660", "\u2022",
        "\u25d8", "\u25cb", "\u25d9", "\u2642", "\u2640", "\u266a", "\u266b", "\u263c",
        "\u25ba", "\u25c4", "\u2195", "\u203c", "\u00b6", "\u00a7", "\u25ac", "\u21a8",
        "\u2191", "\u2193", "\u2192", "\u2190", "\u221f", "\u2194", "\u25b2", "\u25bc"};
    // The explicit length is needed so that the leading NUL is part of the view rather than its
    // end. Because NUL is acted on, kLowGlyphs[0] is never used.
    static constexpr std::string_view kActedOn("\0\a\b\t\n\f\r\x1b", 8);
    std::string shown;
    std::string run;  // bytes iconv converts
    for (char c : cp437) {
        const auto byte = static_cast<unsigned char>(c);
        const bool glyph = (byte < 32 && kActedOn.find(c) == std::string_view::npos) || byte == 127;
        if (!glyph) {
            run += c;
            continue;
        }
        // The pending run is flushed before the glyph so that the bytes keep their order. For
        // example, "A\x01B" gives "A", then ☺, then "B".
        shown += Cp437ToUtf8ByIconv(run);
        run.clear();
        shown += byte == 127 ? "\u2302" : kLowGlyphs[byte];
    }
    // The last run is converted here as well; an empty run converts to an empty string.
    return shown + Cp437ToUtf8ByIconv(run);
}

ScreenImage RenderAnsiLines(const std::string& fileBytes, int columns, int rows) {
    VtermScreen screen(rows, columns);
    // ShownLines has already stripped each line's CR, so LF and CR are added back after the
    // converted text.
    for (const std::string& line : ShownLines(fileBytes)) screen.Feed(Cp437ToUtf8ByIconv(line) + "\n\r");
    return ScreenImage::Capture(screen);
}

int CountShownLines(const std::string& fileBytes) {
    return static_cast<int>(ShownLines(fileBytes).size());
}

}  // namespace dh3::e2e
