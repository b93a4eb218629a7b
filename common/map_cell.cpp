/*
 * Converts a map square to and from its 53 bytes. The terrain and four exit bytes sit at 0-4, then
 * gold, camp number, guard owner and guard men as little-endian integers from 5 to 18. The
 * last-cowboy string fills 19-51 and a final byte sits at 52.
 */
#include "common/map_cell.h"

namespace dh3 {

MapCellBytes EncodeMapCell(const MapCell& cell) {
    MapCellBytes bytes{};
    bytes[0] = cell.Terrain;
    bytes[1] = cell.ExitUp;
    bytes[2] = cell.ExitDown;
    bytes[3] = cell.ExitRight;
    bytes[4] = cell.ExitLeft;
    WriteInt32(&bytes[5], cell.AreaGold);
    WriteInt32(&bytes[9], cell.CampNumber);
    WriteInt16(&bytes[13], cell.GuardOwner);
    WriteInt32(&bytes[15], cell.GuardMen);
    cell.LastCowboy.Encode(&bytes[19]);
    // Carried byte for byte, so a square decoded and encoded again gives back the same 53 bytes.
    bytes[52] = cell.Reserved;
    return bytes;
}

MapCell DecodeMapCell(const MapCellBytes& bytes) {
    MapCell cell;
    cell.Terrain = bytes[0];
    cell.ExitUp = bytes[1];
    cell.ExitDown = bytes[2];
    cell.ExitRight = bytes[3];
    cell.ExitLeft = bytes[4];
    cell.AreaGold = ReadInt32(&bytes[5]);
    cell.CampNumber = ReadInt32(&bytes[9]);
    cell.GuardOwner = ReadInt16(&bytes[13]);
    cell.GuardMen = ReadInt32(&bytes[15]);
    cell.LastCowboy.Decode(&bytes[19]);
    cell.Reserved = bytes[52];
    return cell;
}

}  // namespace dh3
