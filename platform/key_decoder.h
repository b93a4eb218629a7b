#pragma once
// Turns the bytes a terminal sends for keys into PC key codes: an ASCII (or CP437) byte, or 0
// followed by the key's scan code for arrows, Home, End, PgUp, PgDn, Ins, Del, F1-F12 and
// Alt+letter. Enter is 13 (CR, LF or CR LF), Backspace is 8 (DEL or Ctrl-H), and ESC is 27 when
// nothing follows it. UTF-8 characters become their CP437 bytes. A control sequence that names no
// key is dropped; so is one broken off by a byte that cannot be part of it (that byte is then
// decoded on its own, so a CR is always Enter), and one too long for any key.

#include <string>
#include <string_view>

namespace dh3 {

namespace scan {
constexpr int kF1 = 59;
constexpr int kHome = 71;
constexpr int kUp = 72;
constexpr int kPageUp = 73;
constexpr int kLeft = 75;
constexpr int kRight = 77;
constexpr int kEnd = 79;
constexpr int kDown = 80;
constexpr int kPageDown = 81;
constexpr int kInsert = 82;
constexpr int kDelete = 83;
constexpr int kF11 = 133;
constexpr int kF12 = 134;
// The scan code of Alt with a letter or digit, 0 when there is none.
int AltScanCode(char key);
}  // namespace scan

class KeyDecoder {
  public:
    // Decodes the bytes; complete keys are appended to keys. An unfinished sequence waits.
    void Feed(std::string_view bytes, std::string& keys);
    // Bytes are waiting for the rest of a sequence.
    bool Pending() const { return !pending_.empty(); }
    // Nothing more came: a waiting ESC is the Escape key, and an unfinished sequence is dropped.
    void Timeout(std::string& keys);

  private:
    // Decodes from the front of pending_; returns false when it needs more bytes.
    bool DecodeOne(std::string& keys);
    void Consume(std::size_t count);

    std::string pending_;
    bool afterCarriageReturn_ = false;
};

}  // namespace dh3
