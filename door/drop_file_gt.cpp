// The reader of GTUSER.BBS (GT-Power): one line of blank-separated words, the logon time among them.

#include <vector>

#include "door/drop_file_readers.h"
#include "door/drop_file_text.h"
#include "door/node_config.h"

namespace dh3 {
namespace {

std::vector<std::string> Words(std::string line) {
    std::vector<std::string> words;
    while (!line.empty()) {
        std::string word = NextWord(line);
        if (!word.empty()) words.push_back(word);
    }
    return words;
}

// Minutes after midnight of "14:30" or "9:30"; what is not a number counts as 0.
int MinutesOfDay(const std::string& time) {
    std::size_t colon = time.find(':');
    std::string hours = time.substr(0, colon);
    std::string minutes = colon == std::string::npos ? "" : time.substr(colon + 1, 2);
    return static_cast<int>(Int16Number(hours)) * 60 + Int16Number(minutes);
}

}  // namespace

// GTUSER.BBS, the first line; a caller with a one-word name makes it nine words, else ten:
//   word (10 / 9)
//   1 / 1   a letter for the security level       168 minus its character code: SecurityLevel
//   2 / 2   first name                            FirstName
//   3 / -   last name                             LastName (empty with nine words)
//   4 / 3                                         not read
//   5 / 4   the rate, "2400,2400"                 the text before the first ",": BaudRate; when it is
//                                                 not a number, the position of its first bad character
//   6 / 5   ANSI or another word                  "ANSI": AnsiMode
//   7 / 6   a date                                not read
//   8 / 7   minutes allowed                       T
//   9 / 8                                         not read
//  10 / 9   logon time, "14:30" or "9:30"
// TimeLeft is T less the minutes since logon. The clock's hour 0 counts as 24, and a time before
// the logon is taken as the next day. A logon in hour 0 counts as 24 as well, so a caller who logs
// on just after midnight is not taken to have been on for a day. The port and the local flag stay
// as configured.
DropFileFields ReadGtUser(std::string_view text, const LocalTime& now) {
    DropFileLines file(text);
    std::vector<std::string> words = Words(file.Line(1));
    const bool oneWordName = words.size() == 9;
    // Word n of a ten-word line; a line with a one-word name lacks the third word.
    auto word = [&](std::size_t n) -> std::string {
        if (oneWordName && n == 3) return "";
        std::size_t index = oneWordName && n > 3 ? n - 2 : n - 1;
        return index < words.size() ? words[index] : "";
    };

    DropFileFields fields;
    const std::string level = word(1);
    fields.SecurityLevel =
        level.empty() ? 0 : static_cast<std::int16_t>(168 - static_cast<unsigned char>(level[0]));
    fields.FirstName = NameField(word(2));
    fields.LastName = NameField(word(3));

    // A rate word without a "," is taken whole.
    std::string rate = word(5);
    rate = rate.substr(0, rate.find(','));
    rate.erase(rate.find_last_not_of(' ') + 1);
    NumberReading reading = ReadDecimal(rate);
    fields.BaudRate = reading.errorPosition != 0 ? static_cast<std::uint16_t>(reading.errorPosition)
                                                 : RateFromReading(reading);

    fields.AnsiMode = word(6) == "ANSI";

    const int allowed = Int16Number(word(8));
    int logon = MinutesOfDay(word(10));
    if (logon < 60) logon += 1440;
    int clock = (now.hour == 0 ? 24 : now.hour) * 60 + now.minute;
    if (clock < logon) clock += 1440;
    fields.TimeLeft = ClampToInt16(allowed - (clock - logon));
    return fields;
}

}  // namespace dh3
