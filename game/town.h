#pragma once

namespace dh3 {

// A town: its picture and its menu.
void VisitTown();

}  // namespace dh3
