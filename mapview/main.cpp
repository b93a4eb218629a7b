// dh3view: shows the whole map to the sysop and waits for a key. Without a terminal the map is
// printed as text.

#include <cstdio>
#include <string>

#include "mapview/map_view.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/local_console.h"
#include "platform/program_run.h"

namespace {

void PrintScreenRows(int rows) {
    for (int row = 1; row <= rows; ++row) {
        std::string line = dh3::Cp437ToUtf8(dh3::Console().Screen.RowText(row).substr(0, 79));
        std::printf("%s\n", line.c_str());
    }
}

}  // namespace

int main() {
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
