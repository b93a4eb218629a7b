#pragma once
// The operations on the caller's line. In a local visit there is no line: sending does nothing and
// nothing arrives.

#include <cstdint>
#include <string_view>

namespace dh3 {

void ComSendChar(std::uint8_t byte);
void ComSendString(std::string_view text);
bool ComReadChar(std::uint8_t& byte);
bool ComCharReady();
bool ComCarrierLost();
bool ComOpen();
void ComClose();
void ComFlushOutput();  // waits until the output is sent
void ComPurgeOutput();  // throws away unsent output
void ComSetBaud(int rate);
// The caller's terminal takes UTF-8 (CHARSET UTF8): the line sends the code page's characters as
// their glyphs in UTF-8.
bool ComCallerTakesUtf8();

}  // namespace dh3
