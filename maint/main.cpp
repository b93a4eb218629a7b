// dh3maint: the sysop's maintenance run, between visits (for example nightly from cron).

#include "maint/maintenance.h"
#include "platform/local_console.h"
#include "platform/program_run.h"

int main() {
    return dh3::RunProgram([] {
        dh3::AttachLocalTerminal();
        dh3::RunMaintenance();
    });
}
