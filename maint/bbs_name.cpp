/*
 * Reads the BBS name from node 1's configuration through the door's own parser and trims its
 * blanks.
 */
#include "maint/bbs_name.h"

#include <optional>

#include "door/door_session.h"
#include "door/node_config.h"
#include "platform/text_file.h"

namespace dh3 {

std::string BulletinBbsName() {
    const std::optional<std::string> text = ReadWholeFile(kBbsNameConfig);
    if (!text) return "";
    DoorSession settings;
    settings.BbsName.clear();  // the door's own default is no BBS's name
    ApplyNodeConfig(*text, settings);
    // "  Ridge  " becomes "Ridge", and a name of only blanks gives empty.
    const std::size_t first = settings.BbsName.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return settings.BbsName.substr(first, settings.BbsName.find_last_not_of(' ') - first + 1);
}

}  // namespace dh3
