#pragma once
// The fixture of door and game tests: a fresh session and console, a fake clock, a temporary game
// directory as the current directory, and helpers to script the caller and the sysop.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/fake_clock.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/scripted_line.h"

namespace dh3::testing {

class DoorTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh door session and console: scripted keys, and fakes for the terminal and the line.
    void ResetDoorAndConsole();
    // A remote caller on a scripted line, with or without ANSI.
    ScriptedLine& StartRemote(bool ansi = true);
    // A local visit: no line, ANSI on.
    void StartLocal();
    // Keys typed on the local keyboard (PC codes) at once or at a time of the fake clock.
    void TypeLocal(std::string_view keys, std::int64_t atMs = 0);

    // A screen row's characters with trailing blanks removed.
    std::string Row(int row) const;
    void WriteFile(const std::string& name, std::string_view content) const;
    std::string ReadFile(const std::string& name) const;

    FakeClock clock;
    ScriptedKeys* keys = nullptr;        // owned by the console's keyboard
    ScriptedLine* openedLine = nullptr;  // the line a remote start opened, owned by the session
    std::filesystem::path directory;

  private:
    std::filesystem::path previousDirectory_;
};

}  // namespace dh3::testing
