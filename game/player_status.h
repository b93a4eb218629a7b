#pragma once

namespace dh3 {

// The player status screen (also the main menu's Y).
void YourStats();

}  // namespace dh3
