/*
 * Converts a camp to and from its 76 bytes at fixed offsets: the name string at 0, two 32-bit
 * fields at 33 and 37, the 16-bit owner at 41 and the owner name at 43.
 */
#include "common/camp_record.h"

namespace dh3 {

CampBytes EncodeCamp(const CampRecord& camp) {
    CampBytes bytes{};
    camp.CampName.Encode(&bytes[0]);
    WriteInt32(&bytes[33], camp.ProductionPercent);
    WriteInt32(&bytes[37], camp.CampMen);
    WriteInt16(&bytes[41], camp.CampOwner);
    camp.OwnerName.Encode(&bytes[43]);
    return bytes;
}

CampRecord DecodeCamp(const CampBytes& bytes) {
    CampRecord camp;
    camp.CampName.Decode(&bytes[0]);
    camp.ProductionPercent = ReadInt32(&bytes[33]);
    camp.CampMen = ReadInt32(&bytes[37]);
    camp.CampOwner = ReadInt16(&bytes[41]);
    camp.OwnerName.Decode(&bytes[43]);
    return camp;
}

}  // namespace dh3
