// The readers of PCBOARD.SYS, the binary drop file of PCBoard 12 and 14.

#include <cmath>

#include "door/drop_file_readers.h"
#include "door/drop_file_text.h"
#include "platform/run_time_error.h"

namespace dh3 {
namespace {

constexpr std::size_t kRecordSize = 128;

std::uint8_t ByteAt(std::string_view bytes, std::size_t offset) {
    return offset < bytes.size() ? static_cast<std::uint8_t>(bytes[offset]) : 0;
}

// A Microsoft Binary Format single: three bytes of mantissa (low byte first, the top bit of the
// third the sign, the leading 1 implied) and an exponent byte biased by 128; exponent 0 is zero.
double MbfSingle(std::string_view bytes, std::size_t offset) {
    const int exponent = ByteAt(bytes, offset + 3);
    if (exponent == 0) return 0;
    const std::uint8_t high = ByteAt(bytes, offset + 2);
    const std::uint32_t mantissa = (std::uint32_t{high | 0x80u} << 16) |
                                   (std::uint32_t{ByteAt(bytes, offset + 1)} << 8) | ByteAt(bytes, offset);
    const double value = std::ldexp(static_cast<double>(mantissa), exponent - 128 - 24);
    return (high & 0x80) != 0 ? -value : value;
}

// A little-endian signed 16-bit integer; bytes beyond the file read as 0.
std::int16_t Int16At(std::string_view bytes, std::size_t offset) {
    return static_cast<std::int16_t>(ByteAt(bytes, offset) | (ByteAt(bytes, offset + 1) << 8));
}

}  // namespace

// PCBOARD.SYS of PCBoard 12, one record of 128 bytes (offsets from 0):
//   0-1     display on, "-1" or " 0"                     not read
//   10      rate code: 1 1200, 2 2400, 4 4800, 9 9600,   BaudRate (300 for any other byte);
//           L local                                      "L" sets LocalMode
//   14-38   the caller's name, 25 characters             the characters before the first blank or
//                                                        byte 0: FirstName; every other character after
//                                                        it but blanks and zeros: LastName
//   56-57   graphics, "-1" on or " 0" off                "1" at 57: AnsiMode
//   72      logon time, seconds after midnight           A   (each of the three is a Microsoft Binary
//   76      seconds allowed                              B    Format single; its whole part is taken)
//   80      time now, seconds after midnight             C
// TimeLeft = Round((B - C + A) / 60), at most 255. The port stays as configured.
DropFileFields ReadPcBoard12(std::string_view bytes, const std::string& fileName) {
    if (bytes.size() < kRecordSize) ThrowRunTimeError(kDiskReadError, fileName);
    DropFileFields fields;
    fields.LocalMode = false;
    switch (bytes[10]) {
        case '1':
            fields.BaudRate = 1200;
            break;
        case '2':
            fields.BaudRate = 2400;
            break;
        case '4':
            fields.BaudRate = 4800;
            break;
        case '9':
            fields.BaudRate = 9600;
            break;
        case 'L':
            fields.BaudRate = 300;
            fields.LocalMode = true;
            break;
        default:
            fields.BaudRate = 300;
            break;
    }

    std::string_view name = bytes.substr(14, 25);
    std::size_t end = name.find_first_of(std::string_view(" \0", 2));
    std::string first(name.substr(0, end));
    std::string last;
    if (end != std::string_view::npos) {
        for (char c : name.substr(end + 1)) {
            if (c != ' ' && c != '\0') last += c;
        }
    }
    fields.FirstName = NameField(first);
    fields.LastName = NameField(last);

    // The flag is "-1" when graphics are on, so its second character is "1" and never "0".
    fields.AnsiMode = bytes[57] == '1';

    const double logon = std::trunc(MbfSingle(bytes, 72));
    const double allowed = std::trunc(MbfSingle(bytes, 76));
    const double now = std::trunc(MbfSingle(bytes, 80));
    const double minutes = std::round((allowed - now + logon) / 60);
    if (minutes < 0 || minutes > 32767) ThrowRunTimeError(kRangeCheckError, fileName);
    fields.TimeLeft = static_cast<std::int16_t>(std::min(minutes, 255.0));
    fields.SecurityLevel = 0;
    return fields;
}

// PCBOARD.SYS of PCBoard 14: the first 128 bytes, as a text whose positions count from 1:
//   12        graphics, "Y", "N" or "7"                "Y" sets AnsiMode, anything else clears it
//   19-23     connect rate, "14400", "2400 " or        BaudRate; a blank at 23 becomes "." so that
//             "Local"                                  "2400 " fails at the fifth character and is
//                                                      read again from four; 120 means 1200 and
//                                                      240 2400; a rate that cannot be read makes
//                                                      ComPort 0 (and the rate 0)
//   26-40     first name                               FirstName, blanks trimmed
//   55-56     minutes used, little-endian              U
//   85-109    full name                                after its first blank (all of it when it has
//                                                      none), blanks trimmed: LastName
//   110-111   minutes allowed, little-endian           M
//   126       the port, "1"                            ComPort
// TimeLeft = M - U. The rate 0 is a caller at the local keyboard; the security level is taken as 50.
// The reader shows the port, the rate and M on the local screen, so the sysop can see what it made
// of them.
DropFileFields ReadPcBoard14(std::string_view bytes, const std::string& fileName) {
    const std::string_view text = bytes.substr(0, std::min(bytes.size(), kRecordSize));
    DropFileFields fields;

    fields.FirstName = NameField(TrimBlanks(CopyText(text, 26, 15)));
    const std::string fullName = CopyText(text, 85, 25);
    const std::size_t blank = fullName.find(' ');
    fields.LastName =
        NameField(TrimBlanks(blank == std::string::npos ? fullName : fullName.substr(blank + 1)));

    const std::string portText = CopyText(text, 126, 1);
    std::uint8_t port = ByteNumber(portText);
    fields.LocalLines.push_back("Port:" + portText + " - " + std::to_string(port));

    std::string rate = CopyText(text, 19, 5);
    if (rate.size() == 5 && rate[4] == ' ') rate[4] = '.';
    NumberReading reading = ReadDecimal(rate);
    if (reading.errorPosition == 5) reading = ReadDecimal(rate.substr(0, 4));
    if (reading.errorPosition != 0) port = 0;
    std::uint16_t baudRate = RateFromReading(reading);
    if (baudRate == 120) baudRate = 1200;
    if (baudRate == 240) baudRate = 2400;
    fields.BaudRate = baudRate;
    fields.ComPort = port;
    fields.LocalLines.push_back("Baud:" + CopyText(text, 19, 4) + " - " + std::to_string(baudRate) +
                                " Err:" + std::to_string(reading.errorPosition));

    // Any other graphics byte is taken as no ANSI: nothing promises the caller can show it.
    fields.AnsiMode = CopyText(text, 12, 1) == "Y";

    const std::int16_t minutesLeft = Int16At(text, 109);
    const std::int16_t minutesUsed = Int16At(text, 54);
    fields.LocalLines.push_back("Max Time:" + std::to_string(minutesLeft));
    const int timeLeft = minutesLeft - minutesUsed;
    if (timeLeft < 0 || timeLeft > 32767) ThrowRunTimeError(kRangeCheckError, fileName);
    fields.TimeLeft = static_cast<std::int16_t>(timeLeft);

    if (fields.BaudRate == 0) fields.LocalMode = true;
    fields.SecurityLevel = 50;
    return fields;
}

}  // namespace dh3
