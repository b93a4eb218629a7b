#pragma once

#include <string>

namespace dh3 {

// The picture that greets a player entering a town, as ANSI text.
std::string TownPicture();

}  // namespace dh3
