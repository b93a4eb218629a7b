// DH3.LOG as a program reads it: every line of a visit and of every early end of the door, written
// by the real door, parses back into its fields, the caller's name and the details exactly as
// they were.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/game_directory.h"
#include "tests/e2e/local_visit.h"
#include "tests/e2e/pipe_run.h"
#include "tests/e2e/remote_visit.h"

namespace dh3::e2e {
namespace {

// One line of the log: the stamp, the node, what happened and its name=value words.
struct LogLine {
    std::string stamp;
    int node = 0;
    std::string event;
    std::vector<std::pair<std::string, std::string>> fields;

    std::string Field(const std::string& name) const {
        for (const auto& [key, value] : fields) {
            if (key == name) return value;
        }
        return "(no " + name + ")";
    }
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A quoted value from its opening quote on; nullopt when it is not closed or holds a bad escape.
std::optional<std::string> Unquote(const std::string& text, std::size_t& at) {
    std::string value;
    for (++at; at < text.size(); ++at) {
        char c = text[at];
        if (c == '"') {
            ++at;
            return value;
        }
        if (static_cast<unsigned char>(c) < 32 || c == 127) return std::nullopt;  // must be escaped
        if (c != '\\') {
            value += c;
            continue;
        }
        if (++at >= text.size()) return std::nullopt;
        if (text[at] == '"' || text[at] == '\\') {
            value += text[at];
        } else if (text[at] == 'x' && at + 2 < text.size() && HexDigit(text[at + 1]) >= 0 &&
                   HexDigit(text[at + 2]) >= 0) {
            value += static_cast<char>(HexDigit(text[at + 1]) * 16 + HexDigit(text[at + 2]));
            at += 2;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<LogLine> ParseLogLine(const std::string& text) {
    static const std::regex head(
        "(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d) node=(\\d+) (start|end|error|warning)");
    std::smatch match;
    if (!std::regex_search(text, match, head, std::regex_constants::match_continuous)) return std::nullopt;
    LogLine line{match[1], std::stoi(match[2]), match[3], {}};
    std::size_t at = static_cast<std::size_t>(match.length(0));
    while (at < text.size()) {
        if (text[at] != ' ') return std::nullopt;
        std::size_t equals = text.find('=', ++at);
        if (equals == std::string::npos || equals == at) return std::nullopt;
        std::string key = text.substr(at, equals - at);
        if (key.find_first_of(" \"") != std::string::npos) return std::nullopt;
        at = equals + 1;
        std::string value;
        if (at < text.size() && text[at] == '"') {
            auto unquoted = Unquote(text, at);
            if (!unquoted) return std::nullopt;
            value = *unquoted;
        } else {
            std::size_t end = text.find(' ', at);
            if (end == std::string::npos) end = text.size();
            value = text.substr(at, end - at);
            if (value.find('"') != std::string::npos) return std::nullopt;
            at = end;
        }
        line.fields.emplace_back(key, value);
    }
    return line;
}

// Every line of the log, each of which must parse.
std::vector<LogLine> ReadLog(const GameDirectory& game) {
    std::vector<LogLine> lines;
    std::string text = game.Read("DH3.LOG");
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "the log's last line has no end: " << text.substr(start);
            break;
        }
        const std::string line = text.substr(start, end - start);
        auto parsed = ParseLogLine(line);
        if (parsed) {
            lines.push_back(*parsed);
        } else {
            ADD_FAILURE() << "a log line that does not parse: " << line;
        }
        start = end + 1;
    }
    return lines;
}

class VisitLogTest : public ::testing::Test {
  protected:
    void SetUp() override { PrepareRemoteGame(game); }

    // dh3 on node 1 as a BBS runs it, a caller who answers the terminal question and hangs up;
    // the log's lines after.
    std::vector<LogLine> Run(int exitCode = 0) {
        PipeRunResult run = RunWithPipes(DoorCommand(game, {"1"}).command, game.Path(), "x");
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, exitCode) << run.errors;
        return ReadLog(game);
    }

    GameDirectory game;
};

TEST_F(VisitLogTest, ACallersNameWithQuotesAndBackslashesReadsBackAsItWas) {
    std::string dropFile = DoorSys();
    // DOOR.SYS gives the first two words; the door proper-cases them, which leaves these as they are.
    const std::string name = "X\"=999\\";
    dropFile.replace(dropFile.find("Calamity Jane"), 13, "Doc " + name);
    game.Write("DOOR.SYS", dropFile);
    std::vector<LogLine> lines = Run();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].event, "start");
    EXPECT_EQ(lines[0].node, 1);
    ASSERT_EQ(lines[0].fields.size(), 9u);
    EXPECT_EQ(lines[0].fields[0].first, "caller");
    EXPECT_EQ(lines[0].Field("caller"), "Doc " + name);
    EXPECT_EQ(lines[0].Field("time"), "30");
    EXPECT_EQ(lines[0].Field("dropfile"), "GAP");
    EXPECT_EQ(lines[0].Field("line"), "stdio");
    EXPECT_EQ(lines[1].event, "end");
    EXPECT_EQ(lines[1].Field("reason"), "carrier-lost");
}

TEST_F(VisitLogTest, EveryEarlyEndLeavesAnErrorLine) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* reason;
        std::string detail;
        std::vector<std::string> events;  // the log's lines in order
        int exitCode = 0;
    };
    // A folder where the file should be: it opens, but cannot be read.
    auto folderFor = [&](const char* file, const char* folder) {
        return [this, file, folder] {
            std::filesystem::remove(game.Path() / file);
            std::filesystem::create_directory(game.Path() / folder);
        };
    };
    const std::vector<Case> cases = {
        {"no configuration",
         [&] { std::filesystem::remove(game.Path() / "DH31.CFG"); },
         "no-config",
         "DH31.CFG: No such file or directory",
         {"error"}},
        {"a configuration that cannot be read",
         folderFor("DH31.CFG", "DH31.CFG"),
         "config-unreadable",
         "DH31.CFG: Is a directory",
         {"error"},
         5},  // a run-time error, as ever
        {"no drop file",
         [&] { std::filesystem::remove(game.Path() / "DOOR.SYS"); },
         "no-dropfile",
         "door.sys: No such file or directory",
         {"error"}},
        {"a drop file that cannot be read",
         folderFor("DOOR.SYS", "door.sys"),
         "dropfile-unreadable",
         "door.sys: Is a directory",
         {"error"}},
        // Without a drop file the caller has no ANSI either.
        {"an unknown BBSTYPE",
         [&] { game.Write("DH31.CFG", "BBSTYPE DOOR.SYS\r\nSTATUS ON\r\n"); },
         "unknown-bbstype",
         "BBSTYPE DOOR.SYS is no drop-file type (they are upper case)",
         {"error", "start", "error", "end"}},
        {"a caller without ANSI",
         [&] { game.Write("DOOR.SYS", DoorSys({.graphics = "NG"})); },
         "no-ansi",
         "the drop file gives the caller no ANSI terminal",
         {"start", "error", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"DH31.CFG", "DOOR.SYS", "door.sys", "DH3.LOG"}) {
            std::filesystem::remove_all(game.Path() / name);
        }
        game.Write("DH31.CFG", kRemoteNodeConfig);
        game.Write("DOOR.SYS", DoorSys());
        c.prepare();
        std::vector<LogLine> lines = Run(c.exitCode);
        std::vector<std::string> events;
        for (const LogLine& line : lines) events.push_back(line.event);
        EXPECT_EQ(events, c.events);
        auto error = std::find_if(lines.begin(), lines.end(),
                                  [](const LogLine& line) { return line.event == "error"; });
        ASSERT_NE(error, lines.end());
        EXPECT_EQ(error->node, 1);
        ASSERT_EQ(error->fields.size(), 2u);
        EXPECT_EQ(error->Field("reason"), c.reason);
        EXPECT_EQ(error->Field("detail"), c.detail);
    }
}

}  // namespace
}  // namespace dh3::e2e
