#include "door/drop_file.h"

#include "door/door_session.h"

namespace dh3 {

void ReadDropFile() {
    // Without a BBSTYPE line no drop file is read.
    if (Door().BbsType == kBbsNone) return;
}

}  // namespace dh3
