/*
 * Turns the --node command line into one node's configuration and start script, with no dialogue.
 * RunNodeCommand parses the node number and takes that node's starting answers.
 * NodeAnswersWithOptions then lays each option that was given over those answers through its Put
 * helper, and the files are written only when every value passed. Each Put helper checks one value
 * and stores it on success; otherwise it fills *refusal and returns false, and the chain stops
 * there, so the message names just one switch.
 */
#include "setup/node_command.h"

#include <cstdio>

#include "common/text_helpers.h"
#include "door/node_config.h"
#include "setup/existing_settings.h"
#include "setup/node_files.h"

namespace dh3 {
namespace {

// A whole number of at most nine digits, nothing else; nullopt when the text is not one.
std::optional<std::int32_t> Digits(std::string_view text) {
    // Nine digits is at most 999,999,999, which fits in 32 bits, so the stol below cannot
    // overflow. "007" passes and becomes 7, while "-3", "+3" and " 3" fail the digit check.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return static_cast<std::int32_t>(std::stol(std::string(text)));
}

bool PutBbsType(NodeAnswers& answers, const std::string& word, std::string* refusal) {
    // The word is upper-cased first so "gap" matches like "GAP"; a result of 0 counts as no such
    // type.
    const int type = BbsTypeNumberOf(UpperCase(word));
    if (type == 0) {
        *refusal = "--bbstype: no drop-file type is named " + word + " (DOOR32, GAP, QUICK, ...; see --help)";
        return false;
    }
    answers.BbsType = type;
    return true;
}

bool PutDropFile(NodeAnswers& answers, const std::string& path, std::string* refusal) {
    // A non-null reason from BbsFileRefusal refuses the path, and its text follows the switch and
    // path in the message.
    if (const char* why = BbsFileRefusal(path)) {
        *refusal = "--dropfile " + path + ": " + why;
        return false;
    }
    answers.BbsFile = path;
    return true;
}

bool PutBbsName(NodeAnswers& answers, const std::string& name, std::string* refusal) {
    if (name.size() > static_cast<std::size_t>(kBbsNameLength)) {
        *refusal = "--bbsname: at most " + std::to_string(kBbsNameLength) + " characters";
        return false;
    }
    answers.BbsName = name;
    return true;
}

// "FIRST LAST", or the first name alone; each name one word.
bool PutSysop(NodeAnswers& answers, const std::string& names, std::string* refusal) {
    std::string rest = names;
    std::string first = NextWord(rest);
    std::string last = NextWord(rest);
    // The checks run in order: anything left after two words, then the first name, then the last.
    // For a first name alone, last is empty, and SysopNameRefusal decides whether that passes.
    const char* why = rest.find_first_not_of(' ') != std::string::npos
                          ? "give it as \"FIRST LAST\", one word each"
                      : SysopNameRefusal(first) != nullptr ? SysopNameRefusal(first)
                                                           : SysopNameRefusal(last);
    if (why != nullptr) {
        *refusal = "--sysop \"" + names + "\": " + why;
        return false;
    }
    answers.SysopFirst = ProperCase(first);
    answers.SysopLast = ProperCase(last);
    return true;
}

bool PutMaxTime(NodeAnswers& answers, const std::string& minutes, std::string* refusal) {
    const std::optional<std::int32_t> value = Digits(minutes);
    // Zero, numbers above kLongestMaxTime and text that is not digits all get the same message.
    if (!value || *value < 1 || *value > kLongestMaxTime) {
        *refusal =
            "--maxtime " + minutes + ": a number of minutes from 1 to " + std::to_string(kLongestMaxTime);
        return false;
    }
    answers.MaxTime = *value;
    return true;
}

}  // namespace

int ParseNodeNumber(std::string_view text) {
    const std::optional<std::int32_t> value = Digits(text);
    // Out-of-range numbers collapse to 0 like unreadable text, so callers test one value. "0",
    // "12x" and anything above kMaxNodes all return 0.
    return value && *value >= 1 && *value <= kMaxNodes ? *value : 0;
}

std::optional<NodeAnswers> NodeAnswersWithOptions(NodeAnswers answers, const NodeOptions& options,
                                                  std::string* refusal) {
    // The && chain stops at the first refusal, so *refusal holds one message, and an option not
    // given leaves its starting answer as it was. answers is a by-value copy, so the caller's
    // answers stay unchanged even when a later check fails.
    const bool fine = (!options.BbsType || PutBbsType(answers, *options.BbsType, refusal)) &&
                      (!options.DropFile || PutDropFile(answers, *options.DropFile, refusal)) &&
                      (!options.BbsName || PutBbsName(answers, *options.BbsName, refusal)) &&
                      (!options.Sysop || PutSysop(answers, *options.Sysop, refusal)) &&
                      (!options.MaxTime || PutMaxTime(answers, *options.MaxTime, refusal));
    if (!fine) return std::nullopt;
    return answers;
}

int RunNodeCommand(const NodeOptions& options) {
    const int node = ParseNodeNumber(options.Node);
    if (node == 0) {
        // Exit code 2 marks a command-line value that cannot be used; nothing has been written at
        // this point.
        std::fprintf(stderr, "dh3init: --node %s: a node number from 1 to %d\n", options.Node.c_str(),
                     kMaxNodes);
        return 2;
    }
    std::string refusal;
    const std::optional<NodeAnswers> answers =
        NodeAnswersWithOptions(StartingAnswers(node), options, &refusal);
    if (!answers) {
        std::fprintf(stderr, "dh3init: %s\n", refusal.c_str());
        return 2;
    }
    // Writing starts only after every value passed: the configuration first, then the start
    // script, and both names are reported on standard output.
    WriteNodeConfig(node, *answers);
    WriteStartScript(node);
    std::printf("Wrote %s and %s\n", NodeConfigName(node).c_str(), StartScriptName(node).c_str());
    return 0;
}

}  // namespace dh3
