/*
 * Forwards each line operation to the caller's line held in the door session. When that line is
 * null, as in a local visit, the senders do nothing and every query answers false.
 */
#include "door/com_port.h"

#include "door/door_session.h"

namespace dh3 {
namespace {
Line* CallerLine() {
    return Door().CallerLine.get();
}
}  // namespace

void ComSendChar(std::uint8_t byte) {
    if (Line* line = CallerLine()) line->Send(std::string_view(reinterpret_cast<const char*>(&byte), 1));
}

void ComSendString(std::string_view text) {
    if (Line* line = CallerLine()) line->Send(text);
}

bool ComReadChar(std::uint8_t& byte) {
    Line* line = CallerLine();
    // With no line, the byte argument is left unwritten and false comes back.
    return line != nullptr && line->ReadByte(byte);
}

bool ComCharReady() {
    Line* line = CallerLine();
    return line != nullptr && line->ByteReady();
}

bool ComCarrierLost() {
    Line* line = CallerLine();
    return line != nullptr && line->CarrierLost();
}

bool ComOpen() {
    Line* line = CallerLine();
    return line != nullptr && line->Open();
}

void ComClose() {
    if (Line* line = CallerLine()) line->Close();
}

void ComFlushOutput() {
    if (Line* line = CallerLine()) line->Drain();
}

void ComPurgeOutput() {
    if (Line* line = CallerLine()) line->Purge();
}

void ComSetBaud(int rate) {
    if (Line* line = CallerLine()) line->SetBaud(rate);
}

bool ComCallerTakesUtf8() {
    // A line is needed as well as CHARSET UTF8, so a local visit always answers false whatever the
    // charset.
    return CallerLine() != nullptr && Door().Charset == CallerCharset::kUtf8;
}

}  // namespace dh3
