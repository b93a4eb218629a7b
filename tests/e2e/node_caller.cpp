/*
 * Sets up one caller on one node as a BBS would and drives the door on a pseudo-terminal. The
 * constructor writes the node's files before starting the door, which reads them as it opens. Each
 * step of a visit sends keys and then waits, either on the transcript or on a key prompt. sent_
 * holds the transcript length at the last keys, so Send's wait and Since() see only the output
 * that came after them.
 */
#include "tests/e2e/node_caller.h"

#include <csignal>
#include <ctime>

#include "tests/e2e/local_visit.h"
#include "tests/e2e/remote_visit.h"

namespace dh3::e2e {

void WriteNodeFiles(const GameDirectory& game, int node, const std::string& first, const std::string& last) {
    // The drop file is named after the node, so callers on different nodes each keep their own.
    const std::string dropFile = "door" + std::to_string(node) + ".sys";
    game.Write("DH3" + std::to_string(node) + ".CFG",
               "BBSTYPE GAP\r\nBBSFILE " + dropFile + "\r\nSTATUS ON\r\nMAXTIME 60\r\n");
    // Written in this order, one field to a line each ended by CR LF; the tenth holds the caller's
    // name as "first last".
    const std::string lines[] = {"COM1:",
                                 "38400",
                                 "8",
                                 std::to_string(node),
                                 "38400",
                                 "Y",
                                 "Y",
                                 "Y",
                                 "Y",
                                 first + " " + last,
                                 "Deadwood, SD",
                                 "605-555-0142",
                                 "605-555-0142",
                                 "XYZZY",
                                 "50",
                                 "127",
                                 "05/01/26",
                                 "3600",
                                 "60",
                                 "GR",
                                 "24",
                                 "N"};
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    game.Write(dropFile, text);
}

std::string TodaysDateText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // tm_mon counts from 0 and tm_year from 1900, so 5 March 2026 gives 2, 5 and 126, written as
    // "03/05/26".
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", local.tm_mon + 1, local.tm_mday, local.tm_year % 100);
    return text;
}

NodeCaller::NodeCaller(const GameDirectory& game, int node, const std::string& first, const std::string& last,
                       const std::map<std::string, std::string>& environment) {
    WriteNodeFiles(game, node, first, last);
    PtyOptions options = DoorCommand(game, {std::to_string(node)});
    options.callerTerminal = true;
    // Set after DoorCommand has filled the options, so a given entry takes the place of one with
    // the same name.
    for (const auto& [name, value] : environment) options.environment[name] = value;
    door_ = std::make_unique<PtySession>(options);
}

::testing::AssertionResult NodeCaller::Send(std::string_view keys, std::string_view until) {
    // Only output after this point counts, so text already on the transcript, such as the previous
    // menu prompt, cannot end the wait at once.
    sent_ = door_->Transcript().size();
    door_->Send(keys);
    const std::size_t from = sent_;
    const std::string text(until);
    return door_->WaitUntil(
        [this, from, text](const VtermScreen&) {
            return door_->Transcript().find(text, from) != std::string::npos;
        },
        "\"" + text + "\" after the keys");
}

::testing::AssertionResult NodeCaller::Command(std::string_view keys) {
    return Send(keys, "(?=Help)");
}

::testing::AssertionResult NodeCaller::EnterAsNewPlayer(const std::string& alias) {
    if (auto found = NewPlayerToStatusScreen(*door_, alias); !found) return found;
    return Command(" ");
}

::testing::AssertionResult NodeCaller::EnterAsReturningPlayer() {
    // The first two screens are waited for by their key prompt row; these keys go to the door
    // directly and leave sent_ as it was.
    if (auto found = WaitForKeyPrompt(*door_, kTerminalNoticePromptRow); !found) return found;
    door_->Send(" ");
    if (auto found = WaitForKeyPrompt(*door_, TitlePromptRow()); !found) return found;
    if (auto found = Send(" ", "has happened since your last visit"); !found) return found;
    if (auto found = Send(" ", "Your Current Status"); !found) return found;
    return Command(" ");
}

::testing::AssertionResult NodeCaller::Leave(std::string_view keys) {
    sent_ = door_->Transcript().size();
    door_->Send(keys);
    return door_->WaitForExit();
}

::testing::AssertionResult NodeCaller::HangUp() {
    // Recorded before the signal, so Since() then holds what the door wrote while ending.
    sent_ = door_->Transcript().size();
    door_->Signal(SIGHUP);
    return door_->WaitForExit();
}

std::string NodeCaller::Since() const {
    return door_->Transcript().substr(sent_);
}

}  // namespace dh3::e2e
