/*
 * Implements the DoorTest fixture that every door and game test builds on. SetUp resets the door
 * session, the console and the global hooks, installs the fake clock, seeds the generator with 0,
 * and moves into a fresh temporary directory named after the process and the test; TearDown
 * returns to the old directory, deletes the new one and removes the clock. The reset creates the
 * keyboard and caller-line fakes and keeps raw pointers to them in keys and openedLine, which the
 * console and the session own. StartRemote and StartLocal then set the session fields a visit
 * needs, and the file helpers work inside the test directory.
 */
#include "tests/support/door_test.h"

#include <fstream>
#include <sstream>

#include "door/door_session.h"
#include "platform/delay.h"
#include "platform/local_console.h"
#include "platform/random.h"
#include "platform/signals.h"

namespace dh3::testing {

void DoorTest::ResetDoorAndConsole() {
    ResetDoorSession();
    // No test reaches the developer's terminal or the process's standard input and output.
    Door().AttachSysopTerminal = [] {};
    // Every line the session opens is a scripted one, recorded in openedLine so a test can feed it
    // after a remote start.
    Door().OpenCallerLine = [this](const LineChoice&) {
        auto line = std::make_unique<ScriptedLine>();
        openedLine = line.get();
        return line;
    };
    openedLine = nullptr;
    ResetConsole();
    auto source = std::make_unique<ScriptedKeys>();
    // The pointer is taken before ownership moves to the keyboard, which leaves source empty; it
    // stays valid as long as the keyboard holds this source.
    keys = source.get();
    Console().Keyboard.SetSource(std::move(source));
    SetBeforeWaitHook(nullptr);
    SetPauseWatch(nullptr, nullptr);
}

void DoorTest::SetUp() {
    ResetDoorAndConsole();
    InstallClock(&clock);
    SetFastMode(false);
    ClearTerminationRequest();
    ResetRandomize();
    SetRandomSeed(0);
    // The old directory is saved before the change, because TearDown must leave the test directory
    // before deleting it.
    previousDirectory_ = std::filesystem::current_path();
    // For example, process 4242 running test Foo uses dh3-test-4242-Foo; remove_all first clears
    // anything left there by an earlier run.
    directory = std::filesystem::temp_directory_path() /
                ("dh3-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    std::filesystem::current_path(directory);
}

void DoorTest::TearDown() {
    std::filesystem::current_path(previousDirectory_);
    std::filesystem::remove_all(directory);
    InstallClock(nullptr);
    SetBeforeWaitHook(nullptr);
    ClearTerminationRequest();
}

ScriptedLine& DoorTest::StartRemote(bool ansi) {
    DoorSession& door = Door();
    auto line = std::make_unique<ScriptedLine>();
    // The reference is taken before the move, since line is empty afterwards.
    ScriptedLine& reference = *line;
    door.CallerLine = std::move(line);
    door.LocalMode = false;
    door.AnsiMode = ansi;
    door.ColorEnabled = ansi;
    door.TimeLeft = 60;
    door.StartTime = clock.Now();
    door.StackingOn = true;
    return reference;
}

void DoorTest::StartLocal() {
    DoorSession& door = Door();
    door.LocalMode = true;
    door.AnsiMode = true;
    door.ColorEnabled = true;
    door.TimeLeft = 120;
    door.StartTime = clock.Now();
    door.StackingOn = true;
    // A local visit uses rows 1 to 24 across all 80 columns.
    Console().Screen.SetWindow(1, 1, 80, 24);
}

void DoorTest::TypeLocal(std::string_view typed, std::int64_t atMs) {
    keys->TypeAt(atMs, typed);
}

std::string DoorTest::Row(int row) const {
    std::string text = Console().Screen.RowText(row);
    std::size_t end = text.find_last_not_of(' ');
    // An all-blank row gives the empty string.
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

void DoorTest::WriteFile(const std::string& name, std::string_view content) const {
    // Binary mode writes bytes such as '\0' and '\r' exactly as given.
    std::ofstream out(directory / name, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string DoorTest::ReadFile(const std::string& name) const {
    std::ifstream in(directory / name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace dh3::testing
