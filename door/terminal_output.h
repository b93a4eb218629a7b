#pragma once
// Output to the caller and the sysop at once: every text goes to the caller's line and is drawn on
// the local screen (through the local ANSI interpreter when the caller has ANSI).

#include <string>
#include <string_view>

namespace dh3 {

void DoorWrite(std::string_view text);
void DoorWriteLn(std::string_view text);
void DoorClearScreen();
void DoorMorePrompt();
void DoorSetColor(int color);
void DoorSetBackground(int color);
void DoorSetColors(int foreground, int background);
void DoorGotoXY(int x, int y);
// Sends a file as it is up to its end-of-file mark (ANSI screens); a missing file sends nothing.
void DoorSendFile(const std::string& name);
// Shows a text file line by line with its own page prompt.
void DoorShowFile(const std::string& name);

// The SGR value of a colour number: above 100 means bright (attribute 1 and the value less 100).
int ForegroundValue(int color);
int BackgroundValue(int color);

}  // namespace dh3
