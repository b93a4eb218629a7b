// dh3view: shows the whole map to the sysop and waits for a key. Without a terminal the map is
// printed as text.
//   dh3view --help, --version  how to call it, the version

#include <cstdio>
#include <string>
#include <vector>

#include "mapview/map_view.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/local_console.h"
#include "platform/program_run.h"
#include "platform/program_switches.h"

namespace {

constexpr const char* kUsage =
    "usage: dh3view\n"
    "       dh3view --help | -h | --version\n"
    "\n"
    "Run in the game directory: the whole map with every guarded square, until a key is pressed;\n"
    "without a terminal, the map as text on standard output.\n"
    "  --help, -h   this text\n"
    "  --version    the version\n";

void PrintScreenRows(int rows) {
    for (int row = 1; row <= rows; ++row) {
        std::string line = dh3::Cp437ToUtf8(dh3::Console().Screen.RowText(row).substr(0, 79));
        std::printf("%s\n", line.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto answered = dh3::AnswerInformationSwitch(arguments, "dh3view", kUsage)) return *answered;
    if (!arguments.empty())
        return dh3::RefuseCommandLine("dh3view", "unknown switch " + arguments.front(), kUsage);
    return dh3::RunProgram([] {
        dh3::AttachLocalTerminal();
        dh3::DrawMapView();
        dh3::LocalConsole& local = dh3::Console();
        if (!local.Presenter) {
            PrintScreenRows(22);
            return;
        }
        dh3::PresentConsole();
        while (!local.Keyboard.KeyPressed() && !local.Keyboard.AtEnd()) {
            dh3::CurrentClock().WaitReadable({local.Keyboard.WaitFd()}, 1000);
        }
    });
}
