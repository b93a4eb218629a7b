#pragma once
// The fixture of the setup program's tests: the sysop's keys for each question, the screen as it
// stood at every wait for a key, the end of the program, and the files read back.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/map_store.h"
#include "door/door_session.h"
#include "door/node_config.h"
#include "platform/delay.h"
#include "platform/run_time_error.h"
#include "setup/node_files.h"
#include "tests/support/door_test.h"

namespace dh3::testing {

// What the sysop types for one node, question by question; an empty answer takes the offered value.
// The drop file's path has none to offer in a directory without configurations.
struct NodeKeys {
    std::string bbsType;
    std::string bbsFile = "/bbs/node1/door.sys";
    std::string commRoutines;
    std::string comPort;     // asked only when commRoutines is "2", the serial line
    std::string lockedBaud;  // likewise
    std::string lineMode;
    std::string maxTime;
    // Everything typed at the summary, Enter included; nullopt: the letter that saves, which
    // follows the summary's lines (F, or H with the serial line's two more).
    std::optional<std::string> summary;
    bool Serial() const { return commRoutines.ends_with("2"); }  // the answer last typed
    // The answers in the order of the questions.
    std::vector<std::string> Answers() const;
    // The keys of every question, each ended by Enter, then the summary's.
    std::string Typed() const;
};

// What the sysop types for the questions asked once for every node, before the first node's.
struct NamesKeys {
    std::string bbsName;
    std::string sysopFirst;
    std::string sysopLast;
    std::string Typed() const { return bbsName + "\r" + sysopFirst + "\r" + sysopLast + "\r"; }
};

// The keys of a whole dialogue: the number of lines, the names, then each node's.
std::string DialogueKeys(const std::vector<NodeKeys>& nodes, const NamesKeys& names = {});

// A file of tests/data/setup, whole.
inline std::string ReadFixture(const std::string& name) {
    const char* data = std::getenv("DH3_TEST_DATA");
    EXPECT_NE(data, nullptr) << "DH3_TEST_DATA is not set";
    std::ifstream in(std::filesystem::path(data == nullptr ? "" : data) / "setup" / name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A screen's rows, index 1 to 25, trailing blanks removed.
using ScreenRows = std::vector<std::string>;

class SetupTest : public DoorTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh session and console for one more run in the test, its screens recorded anew.
    void StartAgain();

    // Runs the function; the exit code when it ended the program, nullopt when it returned.
    template <typename Body>
    std::optional<int> Ended(Body body);

    // The screens at which the prompt stood at the start of the row: one per key wait.
    std::vector<ScreenRows> ScreensAt(int row, const std::string& prompt) const;
    // How often the prompt came up: each time it appears on a screen where it did not stand before.
    int TimesAsked(int row, const std::string& prompt) const;

    DoorSession ReadBack(int node) const;
    // The file's lines; each must end with CR LF.
    std::vector<std::string> CrLfLines(const std::string& name) const;

    std::vector<ScreenRows> screens;
};

template <typename Body>
std::optional<int> SetupTest::Ended(Body body) {
    try {
        body();
    } catch (const ProgramExit& exit) {
        return exit.code;
    }
    return std::nullopt;
}

inline std::vector<std::string> NodeKeys::Answers() const {
    if (Serial()) return {bbsType, bbsFile, commRoutines, comPort, lockedBaud, lineMode, maxTime};
    return {bbsType, bbsFile, commRoutines, lineMode, maxTime};
}

inline std::string NodeKeys::Typed() const {
    std::string keys;
    for (const std::string& answer : Answers()) keys += answer + "\r";
    return keys + summary.value_or(Serial() ? "H\r" : "F\r");
}

inline std::string DialogueKeys(const std::vector<NodeKeys>& nodes, const NamesKeys& names) {
    std::string keys = std::to_string(nodes.size()) + "\r" + names.Typed();
    for (const NodeKeys& node : nodes) keys += node.Typed();
    return keys;
}

inline void SetupTest::SetUp() {
    DoorTest::SetUp();
    StartAgain();
}

inline void SetupTest::StartAgain() {
    ResetDoorAndConsole();
    screens.clear();
    SetBeforeWaitHook([this] {
        ScreenRows rows{""};
        for (int row = 1; row <= 25; ++row) rows.push_back(Row(row));
        screens.push_back(std::move(rows));
    });
}

inline void SetupTest::TearDown() {
    ReleaseMapStore();
    DoorTest::TearDown();
}

// A prompt as a screen row shows it while its field is empty: trailing blanks are not kept.
inline std::string ShownPrompt(std::string prompt) {
    prompt.erase(prompt.find_last_not_of(' ') + 1);
    return prompt;
}

inline std::vector<ScreenRows> SetupTest::ScreensAt(int row, const std::string& prompt) const {
    const std::string shown = ShownPrompt(prompt);
    std::vector<ScreenRows> found;
    for (const ScreenRows& rows : screens) {
        if (rows[static_cast<std::size_t>(row)].starts_with(shown)) found.push_back(rows);
    }
    return found;
}

inline int SetupTest::TimesAsked(int row, const std::string& prompt) const {
    const std::string prompted = ShownPrompt(prompt);
    int times = 0;
    bool shown = false;
    for (const ScreenRows& rows : screens) {
        const bool now = rows[static_cast<std::size_t>(row)].starts_with(prompted);
        times += now && !shown;
        shown = now;
    }
    return times;
}

inline DoorSession SetupTest::ReadBack(int node) const {
    DoorSession session;
    ApplyNodeConfig(ReadFile(NodeConfigName(node)), session);
    return session;
}

inline std::vector<std::string> SetupTest::CrLfLines(const std::string& name) const {
    const std::string text = ReadFile(name);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << name << ": the last line has no CR LF";
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << name << ": a lone CR or LF in " << line;
        lines.push_back(std::move(line));
        start = end + 2;
    }
    return lines;
}

}  // namespace dh3::testing
