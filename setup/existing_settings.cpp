/*
 * Rebuilds a node's setup answers from the text of its existing configuration file.
 * AnswersFromConfig runs the text through the door's own ApplyNodeConfig on a DoorSession primed
 * with a new node's answer values, then trims and clamps each field to the answer limits. Every
 * other non-comment line whose keyword no answer writes is kept for rewriting. StartingAnswers
 * falls back to node 1's names for a node without a file, and ConfiguredNodes counts the files
 * from node 1 upward.
 */
#include "setup/existing_settings.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "common/text_helpers.h"
#include "door/door_session.h"
#include "door/node_config.h"
#include "platform/text_file.h"
#include "setup/node_files.h"

namespace dh3 {
namespace {

// The keywords whose values the answers hold; FORCECOM sets the port as COMPORT does.
constexpr std::array<std::string_view, 12> kAnsweredKeywords = {
    "BBSTYPE", "BBSFILE",    "COMPORT",   "FORCECOM", "INTERNAL", "LOCKED",
    "BBSNAME", "SYSOPFIRST", "SYSOPLAST", "43LINE",   "25EXIT",   "MAXTIME"};

// Upper-cased, so the keyword match below ignores case.
std::string FirstWord(std::string line) {
    return UpperCase(NextWord(line));
}

// A line dh3init writes into every configuration itself: the first line, the rule under the guide
// and the standard settings.
bool IsWrittenAnyway(const std::string& line, const std::string& keyword) {
    // The first line names the file itself (for example DH31.CFG), so any DH3….CFG keyword marks a
    // line to drop.
    if (keyword.starts_with("DH3") && keyword.ends_with(".CFG")) return true;
    // A line of nothing but dashes is the rule; an empty line also gives npos here and is dropped
    // as well.
    if (line.find_first_not_of('-') == std::string::npos) return true;
    const auto standard = StandardSettings();
    // Only an exact match counts: a standard setting spaced differently is kept as the sysop's own
    // line.
    return std::find(standard.begin(), standard.end(), line) != standard.end();
}

std::vector<std::string> OtherSettingsOf(std::string_view text) {
    std::vector<std::string> kept;
    for (const std::string& line : SplitTextLines(text)) {
        // Comment lines are not carried over into OtherSettings.
        if (IsConfigComment(line)) continue;
        const std::string keyword = FirstWord(line);
        const bool answered =
            std::find(kAnsweredKeywords.begin(), kAnsweredKeywords.end(), keyword) != kAnsweredKeywords.end();
        // Kept lines stay in their original order and text.
        if (!answered && !IsWrittenAnyway(line, keyword)) kept.push_back(line);
    }
    return kept;
}

}  // namespace

NodeAnswers AnswersFromConfig(std::string_view text) {
    NodeAnswers answers;
    DoorSession session;
    // The door's own defaults stand only for what a new node's answers have no value for.
    session.BbsTypeWord.clear();
    session.BbsFile = answers.BbsFile;
    session.BbsName = answers.BbsName;
    session.SysopFirst = answers.SysopFirst;
    session.SysopLast = answers.SysopLast;
    session.MaxTime = static_cast<std::int16_t>(answers.MaxTime);
    ApplyNodeConfig(text, session);

    // Type 0 means the word names no offered format, so the new node's BbsType stands.
    if (const int type = BbsTypeNumberOf(session.BbsTypeWord); type != 0) answers.BbsType = type;
    answers.BbsFile = session.BbsFile;
    // A port outside 1-4 leaves the new node's port 1.
    if (session.ComPort >= 1 && session.ComPort <= 4) answers.ComPort = session.ComPort;
    answers.CommRoutines = session.InternalComm ? kCommSerialPort : kCommByBbs;
    // Capped at 38400: LOCKED 57600 comes back as 38400.
    answers.LockedBaud = std::min<std::int32_t>(session.Locked, kMaxLockedBaud);
    // Names longer than the answer limits are cut: a 40-character BBS name keeps its first 30.
    answers.BbsName = session.BbsName.substr(0, kBbsNameLength);
    answers.SysopFirst = ProperCase(session.SysopFirst.substr(0, kSysopNameLength));
    answers.SysopLast = ProperCase(session.SysopLast.substr(0, kSysopNameLength));
    answers.LineMode = session.FortyThreeLine ? kLineModeTall : kLineModeNormal;
    // Brought into 1..1440: MAXTIME 0 gives 1, and 2000 gives 1440.
    answers.MaxTime = std::clamp<std::int32_t>(session.MaxTime, 1, kLongestMaxTime);
    answers.OtherSettings = OtherSettingsOf(text);
    return answers;
}

std::optional<NodeAnswers> ExistingAnswers(int node) {
    const std::optional<std::string> text = ReadWholeFile(NodeConfigName(node));
    if (!text) return std::nullopt;
    return AnswersFromConfig(*text);
}

NodeAnswers StartingAnswers(int node) {
    // A node's own readable configuration is taken whole.
    if (std::optional<NodeAnswers> own = ExistingAnswers(node)) return *own;
    NodeAnswers answers;
    // Only the three names come from node 1; the type, port, drop file and the rest stay a new
    // node's values.
    if (std::optional<NodeAnswers> first = ExistingAnswers(1)) {
        answers.BbsName = first->BbsName;
        answers.SysopFirst = first->SysopFirst;
        answers.SysopLast = first->SysopLast;
    }
    return answers;
}

int ConfiguredNodes() {
    int nodes = 0;
    std::error_code error;
    while (nodes < kMaxNodes && std::filesystem::exists(NodeConfigName(nodes + 1), error)) ++nodes;
    return nodes;
}

}  // namespace dh3
