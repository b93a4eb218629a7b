/*
 * Runs a helper program in a directory with its standard input, output and errors on pipes, hands
 * it all its input at once, and collects what it writes until it ends or a deadline passes.
 * PipedProgram holds the parent's pipe ends and the child's status. WaitForExit drains the pipes
 * first, then waits for the end, and kills a program still running at the deadline. RunWithPipes
 * puts these steps in that order for one run.
 */
#include "tests/e2e/pipe_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "tests/e2e/child_process.h"

namespace dh3::e2e {
namespace {

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        // Close-on-exec keeps the pipe ends out of the executed program; the copies dup2 makes on
        // 0, 1 and 2 lose the flag and are the only ones that stay.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        read = fds[0];
        write = fds[1];
    }
};

void CloseIfOpen(int& fd) {
    if (fd >= 0) ::close(fd);
    // Set to -1 so that a second call, such as the destructor's after WaitForExit, closes nothing.
    fd = -1;
}

// Waits for the child to end until the time; true and its status when it has.
bool EndedBy(pid_t pid, std::chrono::steady_clock::time_point until, int& status) {
    // The process descriptor becomes readable when the child ends, so poll can sleep until then;
    // waitpid with WNOHANG reaps the child on the next turn of the loop.
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    bool ended = false;
    while (!(ended = ::waitpid(pid, &status, WNOHANG) == pid)) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd fd{pidfd, POLLIN, 0};
        // Without a process descriptor the end is looked for every 20 ms.
        ::poll(&fd, pidfd >= 0 ? 1 : 0, pidfd >= 0 ? static_cast<int>(left.count()) : 20);
    }
    if (pidfd >= 0) ::close(pidfd);
    return ended;
}

}  // namespace

PipedProgram::PipedProgram(const std::vector<std::string>& command, const std::filesystem::path& directory,
                           const std::map<std::string, std::string>& environment) {
    ChildCommand child(command, directory, ChildEnvironment(environment));
    Pipe in, out, err;
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid_ == 0) {
        ::dup2(in.read, STDIN_FILENO);
        ::dup2(out.write, STDOUT_FILENO);
        ::dup2(err.write, STDERR_FILENO);
        child.Exec();
    }
    ::close(in.read);
    ::close(out.write);
    ::close(err.write);
    // The parent's copies of the child's ends are closed above, so each read pipe reports end of
    // file once the program closes its side.
    input_ = in.write;
    outputFd_ = out.read;
    errorsFd_ = err.read;
    // The program may end without reading what it was given: its output tells why.
    std::signal(SIGPIPE, SIG_IGN);
}

PipedProgram::~PipedProgram() {
    // A program still running is killed and reaped, so none outlives the test, either as a process
    // or as a zombie.
    if (Running()) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    CloseIfOpen(input_);
    CloseIfOpen(outputFd_);
    CloseIfOpen(errorsFd_);
}

void PipedProgram::Type(std::string_view keys) {
    if (input_ >= 0 && ::write(input_, keys.data(), keys.size()) < 0) {
        // The program ended without reading: its output tells why.
    }
}

void PipedProgram::CloseInput() {
    CloseIfOpen(input_);
}

void PipedProgram::Signal(int signal) {
    if (Running()) ::kill(pid_, signal);
}

int PipedProgram::UnreadOutput() const {
    int unread = 0;
    return outputFd_ >= 0 && ::ioctl(outputFd_, FIONREAD, &unread) == 0 ? unread : 0;
}

int PipedProgram::OutputCapacity() const {
    return outputFd_ >= 0 ? ::fcntl(outputFd_, F_GETPIPE_SZ) : 0;
}

bool PipedProgram::WaitForExit(std::chrono::milliseconds deadline, bool readOutput) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    char buffer[4096];
    // Closed pipes come with the end of the program.
    while ((readOutput && outputFd_ >= 0) || errorsFd_ >= 0) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // poll skips a descriptor of -1. With readOutput false the output stays in its pipe, where
        // UnreadOutput and OutputCapacity can measure it.
        pollfd fds[2] = {{readOutput ? outputFd_ : -1, POLLIN, 0}, {errorsFd_, POLLIN, 0}};
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            ssize_t count = ::read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                (i == 0 ? output_ : errors_).append(buffer, static_cast<std::size_t>(count));
            } else {
                // End of file or a read error closes that pipe, which takes it out of the loop's
                // condition.
                CloseIfOpen(i == 0 ? outputFd_ : errorsFd_);
            }
        }
    }
    int status = 0;
    // After its pipes have closed, the program gets what is left of the same deadline to end.
    if (Running() && EndedBy(pid_, until, status)) status_ = status;
    if (Running()) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        status_ = status;
        return false;
    }
    return true;
}

int PipedProgram::ExitCode() const {
    if (!status_) return -1;
    // A program ended by a signal gives that signal's number negated, so a SIGKILL after a missed
    // deadline gives -9.
    return WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -WTERMSIG(*status_);
}

PipeRunResult RunWithPipes(const std::vector<std::string>& command, const std::filesystem::path& directory,
                           const std::string& input, const std::map<std::string, std::string>& environment,
                           std::chrono::milliseconds deadline) {
    PipedProgram program(command, directory, environment);
    // A short input fits the pipe at once; the door reads it when it wants it.
    program.Type(input);
    // Closing stdin lets a program that reads to the end of its input see end of file after the
    // input.
    program.CloseInput();
    PipeRunResult result;
    result.finished = program.WaitForExit(deadline);
    result.exitCode = program.ExitCode();
    result.output = program.Output();
    result.errors = program.Errors();
    return result;
}

}  // namespace dh3::e2e
