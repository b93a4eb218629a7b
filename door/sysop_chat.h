#pragma once
// The sysop's chat with the caller (Alt-C): both type, each side in its own colour, lines wrap
// at the last word before column 76, and ESC from either side ends it. Only characters, backspace
// and Enter are shown: no other control byte (ESC among them) reaches the caller's terminal.

namespace dh3 {

void SysopChat();

}  // namespace dh3
