#pragma once
// How a standard terminal draws a CP437 ANSI screen file that is shown line by line: the file up
// to its end mark (Ctrl-Z), each line converted to UTF-8 and followed by LF CR, fed to the
// independent emulator. The door's rendering of the same file must look the same.

#include <string>
#include <string_view>

#include "tests/e2e/screen_image.h"

namespace dh3::e2e {

// Code page 437 to UTF-8 through the C library's own converter (independent of the program's
// table); control characters stay control characters.
std::string Cp437ToUtf8ByIconv(const std::string& cp437);

// What an ANSI-BBS terminal shows for a door's CP437 bytes, in UTF-8 for the emulator: every byte
// its PC glyph, those below 32 and DEL too (as the PC's screen draws them), except the bytes the
// terminal acts on: NUL, BEL, BS, TAB, LF, FF, CR and ESC.
std::string Cp437AsBbsTerminalShows(std::string_view cp437);

ScreenImage RenderAnsiLines(const std::string& fileBytes, int columns = 80, int rows = 25);

// The number of lines the file shows (up to its end mark).
int CountShownLines(const std::string& fileBytes);

}  // namespace dh3::e2e
