#include "platform/key_decoder.h"

#include <cctype>
#include <string_view>

#include "platform/cp437.h"

namespace dh3 {

int scan::AltScanCode(char key) {
    static const char* const kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static const int kFirst[] = {16, 30, 44};
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; kRows[row][i] != '\0'; ++i) {
            if (kRows[row][i] == upper) return kFirst[row] + i;
        }
    }
    if (key >= '1' && key <= '9') return 120 + (key - '1');
    if (key == '0') return 129;
    return 0;
}

namespace {

void AddExtended(std::string& keys, int scanCode) {
    keys += '\0';
    keys += static_cast<char>(scanCode);
}

// Scan code for the final byte of ESC [ ... or ESC O ..., 0 when it names no key.
int LetterKey(char final) {
    switch (final) {
        case 'A':
            return scan::kUp;
        case 'B':
            return scan::kDown;
        case 'C':
            return scan::kRight;
        case 'D':
            return scan::kLeft;
        case 'H':
            return scan::kHome;
        case 'F':
            return scan::kEnd;
        case 'P':
            return scan::kF1;
        case 'Q':
            return scan::kF1 + 1;
        case 'R':
            return scan::kF1 + 2;
        case 'S':
            return scan::kF1 + 3;
        default:
            return 0;
    }
}

// Scan code for ESC [ n ~.
int TildeKey(int number) {
    switch (number) {
        case 1:
        case 7:
            return scan::kHome;
        case 2:
            return scan::kInsert;
        case 3:
            return scan::kDelete;
        case 4:
        case 8:
            return scan::kEnd;
        case 5:
            return scan::kPageUp;
        case 6:
            return scan::kPageDown;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return scan::kF1 + number - 11;
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return scan::kF1 + 5 + number - 17;
        case 23:
            return scan::kF11;
        case 24:
            return scan::kF12;
        default:
            return 0;
    }
}

// The longest control sequence waited for: no key a terminal sends is longer, so a longer one is
// dropped at once (it is no key), and what waits never grows beyond it.
constexpr std::size_t kLongestSequence = 32;

// Between ESC [ (or ESC O) and its final byte, a control sequence holds only parameter bytes
// (0-9 : ; < = > ?) and intermediate bytes (blank to /).
bool InsideSequence(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x3F;
}
bool FinalByte(unsigned char byte) {
    return byte >= '@' && byte <= '~';
}

// The number at the front of a sequence's parameters; 0 when there is none, or when it is beyond
// every key's number.
int FirstParameter(std::string_view parameters) {
    int number = 0;
    for (char digit : parameters) {
        if (digit < '0' || digit > '9') break;
        number = number * 10 + (digit - '0');
        if (number > 99) return 0;
    }
    return number;
}

}  // namespace

bool KeyDecoder::DecodeOne(std::string& keys) {
    const std::string& in = pending_;
    unsigned char first = static_cast<unsigned char>(in[0]);

    if (first == 27) {
        if (in.size() < 2) return false;
        unsigned char second = static_cast<unsigned char>(in[1]);
        if (second == '[' || second == 'O') {
            // A control sequence: parameters, then a final byte from @ to ~. Any other byte breaks
            // it off: what came before is dropped, and the byte is decoded on its own (a CR is
            // still Enter, an ESC starts the next key).
            std::size_t end = 2;
            if (second == '[' && in.size() > 2 && in[2] == '[') {  // the Linux console's F1-F5
                if (in.size() < 4) return false;
                const auto letter = static_cast<unsigned char>(in[3]);
                if (!FinalByte(letter)) {
                    Consume(3);
                    return true;
                }
                if (letter >= 'A' && letter <= 'E') AddExtended(keys, scan::kF1 + (letter - 'A'));
                Consume(4);
                return true;
            }
            while (end < in.size() && end < kLongestSequence &&
                   InsideSequence(static_cast<unsigned char>(in[end]))) {
                ++end;
            }
            if (end == kLongestSequence) {
                Consume(end);
                return true;
            }
            if (end == in.size()) return false;
            if (!FinalByte(static_cast<unsigned char>(in[end]))) {
                Consume(end);
                return true;
            }
            char final = in[end];
            const std::string_view parameters = std::string_view(in).substr(2, end - 2);
            const std::size_t used = end + 1;
            int scanCode = 0;
            if (final == '~') {
                scanCode = TildeKey(FirstParameter(parameters));
            } else if (second == 'O' && final >= 'p' && final <= 'y') {
                keys += static_cast<char>('0' + (final - 'p'));  // keypad digits in application mode
            } else if (second == 'O' && final == 'M') {
                keys += '\r';
            } else {
                scanCode = LetterKey(final);  // modifiers (ESC [ 1 ; 5 A) are ignored
            }
            if (scanCode != 0) AddExtended(keys, scanCode);
            Consume(used);
            return true;
        }
        int alt = scan::AltScanCode(static_cast<char>(second));
        if (alt != 0 && std::isalnum(second)) {
            AddExtended(keys, alt);
            Consume(2);
            return true;
        }
        keys += '\x1b';  // ESC, and the next byte on its own
        Consume(1);
        return true;
    }

    if (first >= 0x80) {
        // A character the code page lacks is no key; bytes that are no UTF-8 are taken as they are.
        const Utf8Character character = Cp437FromUtf8Front(in);
        if (character.length == 0) return false;
        if (character.byte) keys += static_cast<char>(*character.byte);
        Consume(character.length);
        return true;
    }

    bool wasCarriageReturn = afterCarriageReturn_;
    Consume(1);
    afterCarriageReturn_ = first == '\r';
    if (first == '\r') {
        keys += '\r';
    } else if (first == '\n') {
        if (!wasCarriageReturn) keys += '\r';
    } else if (first == 127 || first == 8) {
        keys += '\b';
    } else {
        keys += static_cast<char>(first);
    }
    return true;
}

void KeyDecoder::Consume(std::size_t count) {
    pending_.erase(0, count);
    afterCarriageReturn_ = false;
}

void KeyDecoder::Feed(std::string_view bytes, std::string& keys) {
    pending_.append(bytes);
    while (!pending_.empty() && DecodeOne(keys)) {
    }
}

void KeyDecoder::Timeout(std::string& keys) {
    if (pending_.empty()) return;
    if (pending_ == "\x1b") {
        keys += '\x1b';
        afterCarriageReturn_ = false;
    }
    pending_.clear();
}

}  // namespace dh3
