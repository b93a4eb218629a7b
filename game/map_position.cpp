/*
 * Puts a player record whose position lies off the map back onto it by clamping each coordinate
 * into the map's range, then logs the old and new positions under the visit's node.
 */
#include "game/map_position.h"

#include <algorithm>
#include <string>

#include "common/map_store.h"
#include "door/door_session.h"
#include "door/visit_log.h"
#include "game/visit_state.h"

namespace dh3 {
namespace {

std::string PositionText(int row, int column) {
    return "row " + std::to_string(row) + " column " + std::to_string(column);
}

}  // namespace

bool PutBackOnMap(PlayerRecord& player) {
    const int row = player.XPosition;
    const int column = player.YPosition;
    if (OnMap(row, column)) return false;
    // Each coordinate is clamped on its own: a row of 0 becomes 1 and a column past
    // kMapColumnCount becomes kMapColumnCount, with XPosition as row and YPosition as column.
    player.XPosition = static_cast<std::int16_t>(std::clamp(row, 1, kMapRowCount));
    player.YPosition = static_cast<std::int16_t>(std::clamp(column, 1, kMapColumnCount));
    LogVisitWarning(Door().VisitNode, "off-map-position",
                    "player " + std::to_string(Visit().PlayerNumber) + " stood at " +
                        PositionText(row, column) + ", put back on " +
                        PositionText(player.XPosition, player.YPosition));
    return true;
}

}  // namespace dh3
