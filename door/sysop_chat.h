#pragma once
// The sysop's chat with the caller (Alt-C): both type, each side in its own colour, lines wrap
// at the last word before column 76, and ESC from either side ends it.

namespace dh3 {

void SysopChat();

}  // namespace dh3
