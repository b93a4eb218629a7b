#pragma once
// What every game screen shares: the key prompt, the empty line, and the screen files, which go to
// the caller as files or, for the companion terminal, as a three-character code while the local
// screen draws the file itself.

#include <functional>
#include <string>
#include <string_view>

namespace dh3 {

void PressAnyKey();
// Writes ANSI text of any length to both sides (a single write holds at most 255 characters).
void WriteAnsiText(std::string_view text);
void DoorNewLine();

// Draws a file through the local ANSI interpreter only; 0 or the error of the open.
int ShowLocalAnsi(const std::string& name);
void ShowLocalAnsiText(std::string_view text);

// The companion terminal's code for a screen: characters 17 and 20 and the screen's letter.
std::string TerminalCode(char letter);

// Clears the screen; the companion terminal gets the screen's code and the sysop's screen is drawn
// by `drawLocally`; every other caller is sent the screen by `send`.
void ShowScreen(char codeLetter, const std::function<void()>& drawLocally, const std::function<void()>& send);
// Clears the screen and shows a screen file the caller's way.
void ShowScreenFile(const std::string& name, char codeLetter);
// The same for a picture built into the program.
void ShowScreenText(std::string_view picture, char codeLetter);

}  // namespace dh3
