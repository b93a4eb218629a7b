#include "setup/node_answers.h"

#include <algorithm>
#include <array>

namespace dh3 {
namespace {

constexpr std::array<BbsTypeChoice, 10> kChoices{{
    {"0 = GT POWER", "(GT-POWER)", "GT", "Example: E:\\GT\\GTUSER.BBS"},
    {"1 = QuickBBS/Remote Access", "(QUICK/RA)", "QUICK", "Example: E:\\RA\\DORINFO1.DEF"},
    {"2 = RRBS-PC", "(RBBS-PC) ", "RBBS", "Example: E:\\RBBS\\DORINFO1.DEF"},
    {"3 = PCBoard 14.x", "(PCB14)   ", "PCB14", "Example: E:\\PCB\\PCBOARD.SYS"},
    {"4 = PCBoard 12.x", "(PCB12)   ", "PCB12", "Example: E:\\PCB\\PCBOARD.SYS"},
    {"5 = WWIV", "(WWIV)    ", "WWIV", "Example: E:\\WWIV\\CHAIN.TXT"},
    {"6 = GAP", "(GAP)     ", "GAP", "Example: E:\\GAP\\DOOR.SYS"},
    {"7 = SPITFIRE", "(SPITFIRE)", "SPITFIRE", "Example: E:\\SF\\SFDOORS.DAT"},
    {"8 = WILDCAT", "(WILDCAT) ", "WILDCAT", "Example: E:\\WILDCAT\\CALLINFO.BBS"},
    {"9 = PHOENIX", "(PHOENIX) ", "PHOENIX", "Example: E:\\PHOENIX\\INFO.BBS"},
}};

}  // namespace

const BbsTypeChoice& BbsTypeChoiceFor(int type) {
    return kChoices[static_cast<std::size_t>(std::clamp(type, 0, 9))];
}

}  // namespace dh3
