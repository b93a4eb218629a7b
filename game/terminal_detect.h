#pragma once

namespace dh3 {

// Asks the caller's terminal whether it is the companion terminal DH3-Term: sends 16 and takes an
// answer of 17 (answered with another 16) as yes. Waits about half a second for the answer. A
// caller whose terminal takes UTF-8 is not asked.
bool DetectTerminal();

}  // namespace dh3
