/*
 * Keeps one visit's state in a lazily made object that ResetVisitState swaps for a fresh default
 * one.
 */
#include "game/visit_state.h"

#include <memory>

namespace dh3 {
namespace {
std::unique_ptr<VisitState> visit;
}  // namespace

VisitState& Visit() {
    if (!visit) visit = std::make_unique<VisitState>();
    return *visit;
}

void ResetVisitState() {
    visit = std::make_unique<VisitState>();
}

}  // namespace dh3
