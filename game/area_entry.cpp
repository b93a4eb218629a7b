#include "game/area_entry.h"

namespace dh3 {

void EnterArea() {}

}  // namespace dh3
