// The readers of the drop files that are plain text, one item a line: DORINFOx.DEF, CHAIN.TXT,
// INFO.BBS, CALLINFO.BBS, DOOR.SYS and SFDOORS.DAT. Lines are counted from 1; a line the file does not
// have reads as empty.

#include <cmath>

#include "common/text_helpers.h"
#include "door/drop_file_readers.h"
#include "door/drop_file_text.h"
#include "door/node_config.h"
#include "platform/run_time_error.h"

namespace dh3 {
namespace {

// A name line: the first word is the first name, the rest of the line after it and its blank the
// last name.
struct NameParts {
    std::string first;
    std::string last;
};

NameParts SplitNameLine(std::string line) {
    std::string first = NextWord(line);
    return {first, line};
}

void SetNames(DropFileFields& fields, std::string_view first, std::string_view last) {
    fields.FirstName = NameField(first);
    fields.LastName = NameField(last);
}

// The port as the fourth character of "COM2" or "COM1:".
std::uint8_t PortFromFourthCharacter(std::string_view line) {
    return ByteNumber(CopyText(line, 4, 1));
}

std::string RemoveTrailingBlanks(std::string text) {
    std::size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

// An integer as the run-time reads it from a text file: blanks and tabs before it are skipped, it
// ends at the next blank or tab, and anything in it that is not part of a number stops the program.
// A line with nothing on it reads as 0.
std::int64_t ReadTextInteger(std::string_view line, std::int64_t minimum, std::int64_t maximum,
                             const std::string& fileName) {
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return 0;
    std::size_t end = line.find_first_of(" \t", start);
    NumberReading reading =
        ReadDecimal(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (reading.errorPosition != 0) ThrowRunTimeError(kInvalidNumericFormat, fileName);
    if (reading.value < minimum || reading.value > maximum) ThrowRunTimeError(kRangeCheckError, fileName);
    return reading.value;
}

}  // namespace

// DORINFOx.DEF
//   1  the BBS's name                                     not read
//   2  the sysop's first name                             not read
//   3  the sysop's last name                              not read
//   4  the port, "COM2"; COM0 is the local keyboard       its fourth character: ComPort
//   5  the rate, "19200 BAUD,N,8,1", "0 BAUD" or "LOCAL"   the text ending two characters before
//                                                         "BAUD" (one blank in front dropped): BaudRate;
//                                                         0 without "BAUD"
//   6  the network type                                   not read
//   7  the caller's first name                            FirstName
//   8  the caller's last name                             LastName
//   9  the caller's town                                  not read
//  10  graphics: 0 none, 1 and up ANSI                    above 0: AnsiMode
//  11  the security level                                 SecurityLevel
//  12  minutes left, often with a blank before and after  TimeLeft
// The rate 0 is a caller at the local keyboard. The BBS starts the door with its node number as
// the first argument.
DropFileFields ReadDorinfo(std::string_view text, std::string_view firstArgument) {
    DropFileLines file(text);
    DropFileFields fields;
    fields.ComPort = PortFromFourthCharacter(file.Line(4));

    const std::string& rateLine = file.Line(5);
    std::size_t baud = UpperCase(rateLine).find("BAUD");
    std::string rate = baud == std::string::npos ? "" : CopyText(rateLine, 1, static_cast<int>(baud) - 1);
    if (!rate.empty() && rate[0] == ' ') rate.erase(0, 1);
    fields.BaudRate = RateNumber(rate);

    SetNames(fields, ProperCase(file.Line(7)), ProperCase(file.Line(8)));
    fields.AnsiMode = ReadDecimal(file.Line(10)).value > 0;
    fields.SecurityLevel = Int16Number(file.Line(11));

    std::string minutes = file.Line(12);
    if (!minutes.empty() && minutes[0] == ' ') minutes.erase(0, 1);
    fields.TimeLeft = Int16Number(RemoveTrailingBlanks(minutes));

    fields.LocalMode = fields.BaudRate == 0;
    fields.NodeNumber = ByteNumber(firstArgument);
    return fields;
}

// CHAIN.TXT (WWIV)
//   1  user number                           not read
//   2  handle                                not read
//   3  real name                             first word FirstName, the rest LastName
//   4 to 10                                  not read
//  11  security level                        SecurityLevel
//  12, 13  co-sysop and sysop flags          not read
//  14  ANSI: 0 off, 1 on                     "0" or an empty line clears AnsiMode, other text sets it
//  15  remote flag                           not read
//  16  seconds left, "    2723.00"           divided by 60 and rounded: TimeLeft
//  17 to 19  folders and the log             not read
//  20  the rate, "KB" at the local keyboard  BaudRate (0 for KB)
//  21  the port                              ComPort
DropFileFields ReadChainTxt(std::string_view text) {
    DropFileLines file(text);
    DropFileFields fields;
    NameParts name = SplitNameLine(file.Line(3));
    SetNames(fields, ProperCase(name.first), ProperCase(name.last));
    fields.SecurityLevel = Int16Number(file.Line(11));
    fields.AnsiMode = !file.Line(14).empty() && file.Line(14) != "0";
    std::optional<double> seconds = ReadDecimalReal(file.Line(16));
    fields.TimeLeft = seconds ? ClampRealToInt16(std::round(*seconds / 60)) : 0;
    fields.BaudRate = file.Line(20) == "KB" ? 0 : RateNumber(file.Line(20));
    fields.ComPort = ByteNumber(file.Line(21));
    fields.LocalMode = fields.BaudRate == 0;
    return fields;
}

// INFO.BBS (Phoenix)
//   1  the caller's name                   up to the first blank FirstName, after it LastName
//                                          (a name without a blank is all FirstName)
//   2  the rate                            BaudRate
//   3  the port                            ComPort
//   4  the security level                  SecurityLevel
//   5  local call, TRUE or FALSE           "TRUE" in any case: LocalMode
//   6  not read
//   7  minutes left                        TimeLeft
//   8  ANSI, TRUE or FALSE                 "TRUE" in any case: AnsiMode
DropFileFields ReadInfoBbs(std::string_view text) {
    DropFileLines file(text);
    DropFileFields fields;
    const std::string& name = file.Line(1);
    std::size_t blank = name.find(' ');
    if (blank == std::string::npos) {
        SetNames(fields, ProperCase(name), "");
    } else {
        SetNames(fields, ProperCase(name.substr(0, blank)), ProperCase(name.substr(blank + 1)));
    }
    fields.BaudRate = RateNumber(file.Line(2));
    fields.ComPort = ByteNumber(file.Line(3));
    fields.SecurityLevel = Int16Number(file.Line(4));
    fields.LocalMode = UpperCase(file.Line(5)) == "TRUE";
    fields.TimeLeft = Int16Number(file.Line(7));
    fields.AnsiMode = UpperCase(file.Line(8)) == "TRUE";
    return fields;
}

// CALLINFO.BBS (Wildcat)
//   1  the caller's name                        first word FirstName, the rest LastName
//   2  a rate code                              its first character: 0 2400, 1 300, 2 1200, 3 9600,
//                                               4 19200, 5 38400, any other 0: BaudRate
//   3  the caller's town                        not read
//   4  the security level                       SecurityLevel
//   5  minutes left                             TimeLeft
//   6  COLOR or MONO                            "COLOR" in any case: AnsiMode
//   7 to 27                                     not read
//  28  LOCAL or REMOTE                          "LOCAL" in any case: LocalMode
//  29  the port, "COM1"                         its fourth character: ComPort
// A configured port of 0 would first be made 1; line 29 replaces it in every case.
DropFileFields ReadCallInfo(std::string_view text) {
    DropFileLines file(text);
    DropFileFields fields;
    NameParts name = SplitNameLine(file.Line(1));
    SetNames(fields, ProperCase(name.first), ProperCase(name.last));
    switch (file.Line(2).empty() ? '\0' : file.Line(2)[0]) {
        case '0':
            fields.BaudRate = 2400;
            break;
        case '1':
            fields.BaudRate = 300;
            break;
        case '2':
            fields.BaudRate = 1200;
            break;
        case '3':
            fields.BaudRate = 9600;
            break;
        case '4':
            fields.BaudRate = 19200;
            break;
        case '5':
            fields.BaudRate = 38400;
            break;
        default:
            fields.BaudRate = 0;
            break;
    }
    fields.SecurityLevel = Int16Number(file.Line(4));
    fields.TimeLeft = Int16Number(file.Line(5));
    fields.AnsiMode = UpperCase(file.Line(6)) == "COLOR";
    fields.LocalMode = UpperCase(file.Line(28)) == "LOCAL";
    fields.ComPort = PortFromFourthCharacter(file.Line(29));
    return fields;
}

// DOOR.SYS
//   1  the port, "COM1:"; COM0: at the local keyboard   its fourth character: ComPort
//   2  the rate, 0 at the local keyboard                BaudRate
//   3 to 9                                              not read
//  10  the caller's name                                first word FirstName, second word LastName
//  11 to 14                                             not read
//  15  the security level                               SecurityLevel
//  16, 17  calls and last call                          not read
//  18  seconds left                                     not read
//  19  minutes left                                     TimeLeft
//  20  graphics: GR, NG or 7E                           "G" first: AnsiMode
//  21 and after                                         not read
// The rate 0 is a caller at the local keyboard.
DropFileFields ReadDoorSys(std::string_view text) {
    DropFileLines file(text);
    DropFileFields fields;
    fields.ComPort = PortFromFourthCharacter(file.Line(1));
    fields.BaudRate = RateNumber(file.Line(2));
    std::string name = file.Line(10);
    std::string first = NextWord(name);
    SetNames(fields, first, NextWord(name));
    fields.SecurityLevel = Int16Number(file.Line(15));
    fields.TimeLeft = Int16Number(file.Line(19));
    fields.AnsiMode = !file.Line(20).empty() && file.Line(20)[0] == 'G';
    fields.LocalMode = fields.BaudRate == 0;
    return fields;
}

// SFDOORS.DAT (Spitfire)
//   1  user number                 not read
//   2  the caller's name           first word FirstName, the rest LastName, both trimmed
//   3, 4  password and first name  not read
//   5  the rate, 0 when local      BaudRate
//   6  the port                    ComPort (an integer: other text stops the program)
//   7  minutes left                TimeLeft (likewise)
//   8, 9                           not read
//  10  ANSI, TRUE or FALSE         "T" first: AnsiMode
//  11  the security level          SecurityLevel (an integer: other text stops the program)
// The rate 0 is a caller at the local keyboard.
DropFileFields ReadSfDoors(std::string_view text, const std::string& fileName) {
    DropFileLines file(text);
    DropFileFields fields;
    NameParts name = SplitNameLine(file.Line(2));
    SetNames(fields, ProperCase(TrimBlanks(name.first)), ProperCase(TrimBlanks(name.last)));
    fields.BaudRate = RateNumber(file.Line(5));
    fields.LocalMode = fields.BaudRate == 0;
    fields.ComPort = static_cast<std::uint8_t>(ReadTextInteger(file.Line(6), 0, 255, fileName));
    fields.TimeLeft = static_cast<std::int16_t>(ReadTextInteger(file.Line(7), -32768, 32767, fileName));
    fields.AnsiMode = !file.Line(10).empty() && file.Line(10)[0] == 'T';
    fields.SecurityLevel = static_cast<std::int16_t>(ReadTextInteger(file.Line(11), -32768, 32767, fileName));
    return fields;
}

}  // namespace dh3
