// The reader of DOOR32.SYS, the drop file of today's BBS packages: eleven lines, the caller's
// connection among them (a telnet socket the door inherits, a serial port, or none).

#include <algorithm>
#include <cmath>
#include <limits>

#include "door/drop_file_readers.h"
#include "door/drop_file_text.h"
#include "door/node_config.h"

namespace dh3 {
namespace {

// A number of minutes, kept within the 16-bit field: a BBS that writes 99999 for "no limit" gives
// the most the field holds rather than a number that wrapped round. Text that is no number is 0.
std::int16_t ClampedMinutes(std::string_view line) {
    std::optional<double> minutes = ReadDecimalReal(TrimBlanks(line));
    return minutes ? ClampRealToInt16(*minutes) : 0;
}

// A whole number on a line, blanks around it allowed; nullopt when the line holds none.
std::optional<std::int64_t> WholeNumber(std::string_view line) {
    NumberReading reading = ReadDecimal(TrimBlanks(line));
    if (reading.errorPosition != 0) return std::nullopt;
    return reading.value;
}

}  // namespace

// DOOR32.SYS
//   1  comm type: 0 local, 1 serial, 2 telnet                  the connection
//   2  the socket's descriptor, or the serial port's number   the connection's handle; a serial
//      (-1 from a BBS that puts the caller on standard          port's number is also ComPort
//      input and output)
//   3  the rate, 0 when nobody calls                           BaudRate
//   4  the BBS software                                        not read
//   5  the caller's record number                              not read
//   6  the caller's real name                                  first word FirstName, the rest
//                                                              (blanks around it dropped) LastName
//   7  the caller's alias                                      not read
//   8  the security level                                      SecurityLevel
//   9  minutes left                                            TimeLeft, kept within 16 bits
//  10  emulation: 0 ASCII, 1 ANSI, 2 AVATAR, 3 RIP, 4 MAX      1 and up: AnsiMode
//  11  the node                                                NodeNumber
// Comm type 0 with the rate 0 is a caller at the BBS's own keyboard; with a rate, the BBS connects
// the caller to standard input and output. Any other comm type reads as 0.
DropFileFields ReadDoor32Sys(std::string_view text) {
    DropFileLines file(text);
    DropFileFields fields;
    const std::optional<std::int64_t> comm = WholeNumber(file.Line(1));
    const std::optional<std::int64_t> handle = WholeNumber(file.Line(2));
    fields.BaudRate = RateNumber(TrimBlanks(file.Line(3)));
    std::string name = file.Line(6);
    fields.FirstName = NameField(NextWord(name));
    fields.LastName = NameField(TrimBlanks(name));
    fields.SecurityLevel = Int16Number(TrimBlanks(file.Line(8)));
    fields.TimeLeft = ClampedMinutes(file.Line(9));
    fields.AnsiMode = WholeNumber(file.Line(10)).value_or(0) >= 1;
    fields.NodeNumber = ByteNumber(TrimBlanks(file.Line(11)));

    DropFileConnection connection;
    const bool handleFits = handle && *handle >= -1 && *handle <= std::numeric_limits<int>::max();
    connection.Handle = handleFits ? static_cast<int>(*handle) : -1;
    if (comm == 1) {
        connection.Comm = DropFileComm::kSerial;
        fields.ComPort =
            handleFits && *handle >= 0 && *handle <= 255 ? static_cast<std::uint8_t>(*handle) : 0;
    } else if (comm == 2) {
        connection.Comm = DropFileComm::kTelnet;
        if (!handleFits) connection.UnusableHandle = TrimBlanks(file.Line(2));
    } else {
        connection.Comm = DropFileComm::kLocal;
    }
    fields.LocalMode = connection.Comm == DropFileComm::kLocal && fields.BaudRate == 0;
    fields.Connection = connection;
    return fields;
}

}  // namespace dh3
