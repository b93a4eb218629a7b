/*
 * Finds the built programs and builds the environment that end-to-end tests give the programs they
 * start. ChildCommand turns its words and variables into the null-ended pointer arrays execvpe
 * wants, and does so before fork. After fork the child then only resets signals, changes directory
 * and executes. Those pointers point into the object's own strings, so the strings must stay
 * unchanged after construction.
 */
#include "tests/e2e/child_process.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace dh3::e2e {

std::string ProgramPath(const std::string& name) {
    const char* directory = std::getenv("DH3_BIN_DIR");
    if (directory == nullptr || *directory == '\0') {
        throw std::runtime_error("DH3_BIN_DIR is not set: run the end-to-end tests through ctest");
    }
    return (std::filesystem::path(directory) / name).string();
}

std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& extra) {
    // A map keeps one value per name and sorts the names, so any name in extra replaces a default
    // set here.
    std::map<std::string, std::string> variables;
    const char* path = std::getenv("PATH");
    variables["PATH"] = path != nullptr ? path : "/usr/bin:/bin";
    variables["HOME"] = std::filesystem::temp_directory_path().string();
    variables["TERM"] = "xterm-256color";
    variables["DH3_FAST"] = "1";
    // Under `make sanitize` the programs stop at their first fault as the tests do.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) variables[name] = value;
    }
    for (const auto& [name, value] : extra) variables[name] = value;
    std::vector<std::string> environment;
    for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
    return environment;
}

ChildCommand::ChildCommand(std::vector<std::string> command, std::filesystem::path directory,
                           std::vector<std::string> environment)
    : command_(std::move(command)), directory_(std::move(directory)), environment_(std::move(environment)) {
    if (command_.empty()) throw std::invalid_argument("a child needs a command");
    // Taken after the members are moved in, so each pointer refers to a string this object owns.
    for (std::string& word : command_) arguments_.push_back(word.data());
    // execvpe finds the end of each array by this null pointer.
    arguments_.push_back(nullptr);
    for (std::string& variable : environment_) variables_.push_back(variable.data());
    variables_.push_back(nullptr);
}

void ChildCommand::Exec() const {
    // The program starts as from a shell: no signal ignored or blocked that the tests changed.
    for (int signal : {SIGPIPE, SIGHUP, SIGTERM, SIGINT}) std::signal(signal, SIG_DFL);
    // Setting an empty mask unblocks every signal the child inherited blocked from the test
    // process.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // A failed chdir exits with 127, the same code as a failed exec. _exit skips the parent's
    // atexit handlers and stdio flushing, which the forked copy shares.
    if (::chdir(directory_.c_str()) != 0) {
        std::perror("chdir");
        ::_exit(127);
    }
    ::execvpe(arguments_[0], arguments_.data(), variables_.data());
    std::perror(arguments_[0]);
    ::_exit(127);
}

}  // namespace dh3::e2e
