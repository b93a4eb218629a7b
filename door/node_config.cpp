/*
 * Reads the node's configuration text into the DoorSession. ReadNodeConfig loads the file, deals
 * with a missing or unreadable one, and hands the text to ApplyNodeConfig, which applies the lines
 * in order through ApplyLine. A later line replaces an earlier line's value, but CONNECTALLOW
 * lines add up. ApplyLine splits off the keyword with NextWord and reads its argument as further
 * words (numbers through ParseWordNumber) or as the whole rest of the line (numbers through
 * ParseSettingNumber). Unknown keywords are ignored.
 */
#include "door/node_config.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "common/text_helpers.h"
#include "door/door_exit.h"
#include "door/door_session.h"
#include "door/drop_file_formats.h"
#include "door/visit_log.h"
#include "platform/local_console.h"
#include "platform/run_time_error.h"
#include "platform/text_file.h"

namespace dh3 {
namespace {

// Keeps the low 8 bits: 300 becomes 44 and -1 becomes 255.
std::uint8_t ToByte(int value) {
    return static_cast<std::uint8_t>(value);
}

// Clamps instead of wrapping: 40000 becomes 32767.
std::int16_t ToInt16(std::int32_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}

// CP437 or UTF8 (also UTF-8), in any case.
std::optional<CallerCharset> CharsetNamed(const std::string& word) {
    const std::string upper = UpperCase(word);
    if (upper == "CP437") return CallerCharset::kCp437;
    if (upper == "UTF8" || upper == "UTF-8") return CallerCharset::kUtf8;
    return std::nullopt;
}

// Taken by value because NextWord consumes the line. The keyword is compared without regard to
// case, but argument words keep theirs.
void ApplyLine(std::string line, DoorSession& session) {
    if (IsConfigComment(line)) return;
    const std::string keyword = UpperCase(NextWord(line));
    // What is left of the line after the keyword and its blank is the rest-of-line argument.
    const std::string rest = line;
    auto word = [&line] { return NextWord(line); };
    auto number = [&line] { return ParseWordNumber(NextWord(line)); };

    if (keyword == "QUIET") session.Quiet = true;
    if (keyword == "COMPORT" || keyword == "FORCECOM") session.ComPort = ToByte(number());
    if (keyword == "BBSFILE") session.BbsFile = word();
    if (keyword == "INTERNAL") session.InternalComm = true;
    // A rest that is not a whole number gives a position, not 0: "MAXTIME 6x" sets 2, and an empty
    // rest sets 1.
    if (keyword == "MAXTIME") session.MaxTime = ToInt16(ParseSettingNumber(rest));
    if (keyword == "BADGUY") session.BadGuy = rest;
    if (keyword == "ENDCHAT") session.EndChat = rest;
    if (keyword == "COLOR") session.LocalColor = true;
    if (keyword == "MONO") session.LocalColor = false;
    if (keyword == "SYSOPFIRST") session.SysopFirst = word().substr(0, 30);
    if (keyword == "SYSOPLAST") session.SysopLast = word().substr(0, 30);
    // Only the one blank after the keyword was removed, so "BBSNAME  My BBS" keeps a leading
    // blank, and the 70-character cut counts it.
    if (keyword == "BBSNAME") session.BbsName = rest.substr(0, 70);
    if (keyword == "LINE1") session.Line1 = rest;
    if (keyword == "MAXPLAYS") session.MaxPlays = rest;
    if (keyword == "STARTCASH") session.StartCash = rest;
    if (keyword == "NEXTANSI") session.NextAnsi = word();
    if (keyword == "NEXTASCII") session.NextAscii = word();
    // A word that isn't a number gives 0.
    if (keyword == "INACTIVE") session.InactiveMinutes = number();
    // A host named twice is stored twice; the loop stops at the empty word NextWord returns once
    // the line runs out.
    if (keyword == "CONNECTALLOW") {
        // Every line adds its hosts to those of the lines before it.
        for (std::string host = word(); !host.empty(); host = word()) session.ConnectAllowed.push_back(host);
    }
    if (keyword == "WINLEVEL") session.WinLevel = ToInt16(ParseSettingNumber(rest));
    if (keyword == "LOCKED") {
        // A locked rate goes up to 38400, so it is kept as an unsigned 16-bit number.
        session.Locked =
            static_cast<std::uint16_t>(std::clamp<std::int32_t>(ParseSettingNumber(rest), 0, 65535));
    }
    // BbsType and BbsTypeWord change only for a format DropFileFormatNamed knows; any other word
    // leaves them as they were and stays in UnknownBbsType.
    if (keyword == "BBSTYPE") {
        std::string value = word();
        session.UnknownBbsType = value;
        if (const DropFileFormat* format = DropFileFormatNamed(value)) {
            session.BbsType = format->Code;
            session.BbsTypeWord = value;
            session.UnknownBbsType.clear();
        }
    }
    // An unknown name falls back to CP437 and is kept for ReadNodeConfig's warning; a later valid
    // CHARSET line clears it.
    if (keyword == "CHARSET") {
        const std::string value = word();
        const std::optional<CallerCharset> charset = CharsetNamed(value);
        session.Charset = charset.value_or(CallerCharset::kCp437);
        session.UnknownCharset = charset ? std::nullopt : std::optional<std::string>(value);
    }
    if (keyword == "STATUS") {
        std::string value = word();
        // ON and OFF are matched as typed, so "STATUS on" changes nothing.
        if (value == "ON") session.StatusOn = true;
        if (value == "OFF") session.StatusOn = false;
    }
    if (keyword == "STATFORE") session.StatFore = ToByte(number());
    if (keyword == "STATBACK") session.StatBack = ToByte(number());
    if (keyword == "FOREGROUND") session.DefaultForeground = ToByte(number());
    if (keyword == "BACKGROUND") session.DefaultBackground = ToByte(number());
    if (keyword == "FILTERALLOW") session.FilterAllowed = true;
    if (keyword == "COLOR1") session.Color1 = true;
    if (keyword == "43LINE") session.FortyThreeLine = true;
    if (keyword == "25EXIT") session.TwentyFiveExit = true;
    // Bad numbers read as 0, so "REMAPFORE x 3" maps colour 0 to 3. A pair outside 0..15
    // (foreground) or 0..7 (background) is ignored.
    if (keyword == "REMAPFORE" || keyword == "REMAPBACK") {
        int from = number();
        int to = number();
        int limit = keyword == "REMAPFORE" ? 15 : 7;
        if (from >= 0 && from <= limit && to >= 0 && to <= limit) {
            if (keyword == "REMAPFORE") {
                session.RemapFore[static_cast<std::size_t>(from)] = ToByte(to);
            } else {
                session.RemapBack[static_cast<std::size_t>(from)] = ToByte(to);
            }
        }
    }
}

}  // namespace

// The second-character test also makes a line such as "X;..." a comment. Because a leading blank
// skips the line, a keyword must start in the first column.
bool IsConfigComment(std::string_view line) {
    return line.empty() || line[0] == ';' || (line.size() > 1 && line[1] == ';') || line[0] == ' ';
}

// Only blanks separate words, not tabs: "  ab  cd" returns "ab" and leaves " cd"; a line of blanks
// returns "" and is emptied.
std::string NextWord(std::string& line) {
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) {
        line.clear();
        return "";
    }
    std::size_t end = line.find(' ', start);
    std::string word = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    line = end == std::string::npos ? "" : line.substr(end + 1);
    return word;
}

// Positions count within the trimmed text, so "  12a " gives 3. An overflow reports the digit that
// caused it, so "-2147483648" gives 11, not the int32 minimum.
std::int32_t ParseSettingNumber(std::string_view text) {
    std::size_t last = text.find_last_not_of(' ');
    text = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
    std::size_t first = text.find_first_not_of(' ');
    text = first == std::string_view::npos ? std::string_view() : text.substr(first);
    if (text.empty()) return 1;
    std::size_t position = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        position = 1;
    }
    std::int64_t value = 0;
    std::size_t digitsStart = position;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
        value = value * 10 + (text[position] - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) return static_cast<std::int32_t>(position + 1);
        ++position;
    }
    if (position == digitsStart) return static_cast<std::int32_t>(position + 1);
    if (position < text.size()) return static_cast<std::int32_t>(position + 1);
    return static_cast<std::int32_t>(negative ? -value : value);
}

// "-32768" is accepted although "32768" gives 0; "+", "-", "" and any word with a non-digit also
// give 0.
std::int16_t ParseWordNumber(std::string_view word) {
    std::size_t position = 0;
    bool negative = false;
    if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
        negative = word[0] == '-';
        position = 1;
    }
    if (position >= word.size()) return 0;
    std::int32_t value = 0;
    for (; position < word.size(); ++position) {
        if (word[position] < '0' || word[position] > '9') return 0;
        value = value * 10 + (word[position] - '0');
        if (value > 32768) return 0;
    }
    if (negative) value = -value;
    if (value > 32767) return 0;
    return static_cast<std::int16_t>(value);
}

void ApplyNodeConfig(std::string_view text, DoorSession& session) {
    for (std::string& line : SplitTextLines(text)) ApplyLine(std::move(line), session);
}

void ReadNodeConfig(const std::string& name) {
    DoorSession& session = Door();  // fresh, so every setting holds its default
    int error = 0;
    int systemError = 0;
    auto text = ReadWholeFile(name, &error, &systemError);
    if (!text) {
        // Only not-found and path-not-found count as missing; any other read error is logged and
        // then thrown as a run-time error, without the local notice.
        const bool missing = error == kFileNotFound || error == kPathNotFound;
        LogVisitError(session.VisitNode, missing ? "no-config" : "config-unreadable",
                      name + ": " + std::strerror(systemError));
        if (!missing) ThrowRunTimeError(error, name);
        Console().Screen.ClearScreen();
        LocalNotice("Unable To Open " + name + "!");
        EndVisit(EndReason::kSysop);
    }
    ApplyNodeConfig(*text, session);
    // Checked once all lines are applied, so the warning names only the last CHARSET line's word,
    // and nothing if that word was valid.
    if (session.UnknownCharset) {
        LogVisitWarning(
            session.VisitNode, "unknown-charset",
            "CHARSET " + *session.UnknownCharset + " is neither CP437 nor UTF8: the caller gets CP437");
    }
}

}  // namespace dh3
