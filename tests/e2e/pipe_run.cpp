#include "tests/e2e/pipe_run.h"

#include <fcntl.h>
#include <poll.h>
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
        if (::pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        read = fds[0];
        write = fds[1];
    }
};

void CloseIfOpen(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Waits for the child to end until the time; true and its status when it has.
bool EndedBy(pid_t pid, std::chrono::steady_clock::time_point until, int& status) {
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

PipeRunResult RunWithPipes(const std::vector<std::string>& command, const std::filesystem::path& directory,
                           const std::string& input, const std::map<std::string, std::string>& environment,
                           std::chrono::milliseconds deadline) {
    ChildCommand child(command, directory, ChildEnvironment(environment));
    Pipe in, out, err;
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        ::dup2(in.read, STDIN_FILENO);
        ::dup2(out.write, STDOUT_FILENO);
        ::dup2(err.write, STDERR_FILENO);
        child.Exec();
    }
    CloseIfOpen(in.read);
    CloseIfOpen(out.write);
    CloseIfOpen(err.write);
    // A short input fits the pipe at once; the door reads it when it wants it.
    std::signal(SIGPIPE, SIG_IGN);
    if (!input.empty() && ::write(in.write, input.data(), input.size()) < 0) {
        // The program ended without reading: its output tells why.
    }
    CloseIfOpen(in.write);

    PipeRunResult result;
    const auto until = std::chrono::steady_clock::now() + deadline;
    char buffer[4096];
    while (out.read >= 0 || err.read >= 0) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd fds[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            ssize_t count = ::read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                (i == 0 ? result.output : result.errors).append(buffer, static_cast<std::size_t>(count));
            } else {
                CloseIfOpen(i == 0 ? out.read : err.read);
            }
        }
    }
    // Closed pipes come with the end of the program; it still has until the deadline to be gone.
    int status = 0;
    result.finished = out.read < 0 && err.read < 0 && EndedBy(pid, until, status);
    if (!result.finished) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    CloseIfOpen(out.read);
    CloseIfOpen(err.read);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return result;
}

}  // namespace dh3::e2e
