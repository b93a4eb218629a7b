#pragma once
// The sysop's help window (Alt-H): the sysop's keys in a window on the local screen, while the
// caller is asked to stand by.

namespace dh3 {

void SysopHelpWindow();

}  // namespace dh3
