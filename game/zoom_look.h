#pragma once
// A close look at the player's square: its picture, the camp, the men, the gold, the last cowboy in
// town and the other players there.

namespace dh3 {

void ZoomLook();
// Lists the other players on the square: not the player himself, not the killed.
void WhoIsHere();

}  // namespace dh3
