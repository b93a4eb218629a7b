// The floor a command's cost is measured against: a door that does only what a command must. It
// opens the data files once; for every key it reads from its standard input it locks player 1's
// record (an OFD lock), reads and writes it, unlocks it, reads the squares the command needs, and
// sends the command's answer in one write. The answers are the bytes dh3 sent for the same keys,
// named in a list of lines "<kind> <file>", used in turn, one per key, over and over:
//   step    one square (row 10, column 2)
//   map     the whole map
//   status  no square
//   buy     the square of the town (row 10, column 9)
//   rank    the whole player file
// It ends when its input ends. A measurement aid (run by tests/measure/command_costs.sh).
//
// Usage: floor_door <answer list>   (in the game's folder)

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr off_t kPlayerSize = 488;
constexpr off_t kSquareSize = 53;
constexpr off_t kMapSize = 1738 * kSquareSize;
constexpr int kColumns = 79;

struct Answer {
    std::string kind;
    std::string bytes;
};

std::vector<Answer> ReadAnswers(const char* listPath) {
    std::vector<Answer> answers;
    std::ifstream list(listPath);
    std::string kind, path;
    while (list >> kind >> path) {
        std::ifstream file(path, std::ios::binary);
        answers.push_back({kind, std::string(std::istreambuf_iterator<char>(file), {})});
    }
    return answers;
}

bool PlayerLock(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = kPlayerSize;
    return ::fcntl(fd, type == F_UNLCK ? F_OFD_SETLK : F_OFD_SETLKW, &lock) == 0;
}

void ChangePlayer(int players) {
    char record[kPlayerSize];
    PlayerLock(players, F_WRLCK);
    if (::pread(players, record, sizeof record, 0) == kPlayerSize) {
        [[maybe_unused]] ssize_t written = ::pwrite(players, record, sizeof record, 0);
    }
    PlayerLock(players, F_UNLCK);
}

void ReadSquare(int map, int row, int column) {
    char square[kSquareSize];
    [[maybe_unused]] ssize_t got =
        ::pread(map, square, sizeof square, ((row - 1) * kColumns + column - 1) * kSquareSize);
}

void ReadWhole(int fd, std::vector<char>& buffer) {
    [[maybe_unused]] ssize_t got = ::pread(fd, buffer.data(), buffer.size(), 0);
}

void Send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t sent = ::write(1, bytes.data() + done, bytes.size() - done);
        if (sent <= 0) return;
        done += static_cast<std::size_t>(sent);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: floor_door <answer list>\n");
        return 2;
    }
    const std::vector<Answer> answers = ReadAnswers(argv[1]);
    const int players = ::open("DH3USER.DAT", O_RDWR | O_CLOEXEC);
    const int map = ::open("DH3MAP.DAT", O_RDONLY | O_CLOEXEC);
    if (answers.empty() || players < 0 || map < 0) {
        std::fprintf(stderr, "floor_door: no answers or no data files here\n");
        return 1;
    }
    std::vector<char> wholeMap(kMapSize);
    std::vector<char> allPlayers(static_cast<std::size_t>(::lseek(players, 0, SEEK_END)) + kPlayerSize);
    char keys[64];
    for (std::size_t next = 0; ::read(0, keys, sizeof keys) > 0; next = (next + 1) % answers.size()) {
        const Answer& answer = answers[next];
        ChangePlayer(players);
        if (answer.kind == "step") ReadSquare(map, 10, 2);
        if (answer.kind == "buy") ReadSquare(map, 10, 9);
        if (answer.kind == "map") ReadWhole(map, wholeMap);
        if (answer.kind == "rank") ReadWhole(players, allPlayers);
        Send(answer.bytes);
    }
    return 0;
}
