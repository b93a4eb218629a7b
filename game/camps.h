#pragma once
// The camp commands of the main menu: building a camp on the player's square, entering it (storming
// it when it belongs to someone else) to station men, and the map of the player's camps.
//
// A square may name a camp that the camp file cannot supply (the file is gone, or holds fewer
// camps): such a camp lies in ruins. It cannot be entered, is not shown as the player's, and a new
// camp may be built over it.

namespace dh3 {

void BuildCamp();
void EnterCamp();
void ViewCamps();

}  // namespace dh3
