#pragma once
// The signals a program reacts to. A hang-up (SIGHUP), SIGTERM or SIGINT asks the program to end;
// the waits notice it at once, since a signal also ends every sleep and poll. SIGWINCH asks the
// presenter to look at the terminal's size again. SIGPIPE is ignored: a write error says the same.

namespace dh3 {

void InstallSignalHandlers();
bool TerminationRequested();
int TerminationSignal();              // the signal that asked, 0 when none
void RequestTermination(int signal);  // as if the signal had arrived (for tests)
void ClearTerminationRequest();
bool TakeResizeRequest();
// A descriptor that becomes readable when a termination signal has arrived, so that a wait that
// began just after the signal still ends at once; -1 before the handlers are installed.
int TerminationWakeFd();

}  // namespace dh3
