#include "door/drop_file_formats.h"

#include <algorithm>
#include <iterator>

#include "door/door_session.h"

namespace dh3 {
namespace {

DropFileFields Dorinfo(std::string_view bytes, const DropFileContext& context) {
    return ReadDorinfo(bytes, context.FirstArgument);
}
DropFileFields PcBoard12(std::string_view bytes, const DropFileContext& context) {
    return ReadPcBoard12(bytes, context.FileName);
}
DropFileFields PcBoard14(std::string_view bytes, const DropFileContext& context) {
    return ReadPcBoard14(bytes, context.FileName);
}
DropFileFields ChainTxt(std::string_view bytes, const DropFileContext&) {
    return ReadChainTxt(bytes);
}
DropFileFields InfoBbs(std::string_view bytes, const DropFileContext&) {
    return ReadInfoBbs(bytes);
}
DropFileFields CallInfo(std::string_view bytes, const DropFileContext&) {
    return ReadCallInfo(bytes);
}
DropFileFields DoorSys(std::string_view bytes, const DropFileContext&) {
    return ReadDoorSys(bytes);
}
DropFileFields Door32Sys(std::string_view bytes, const DropFileContext&) {
    return ReadDoor32Sys(bytes);
}
DropFileFields SfDoors(std::string_view bytes, const DropFileContext& context) {
    return ReadSfDoors(bytes, context.FileName);
}
DropFileFields GtUser(std::string_view bytes, const DropFileContext& context) {
    return ReadGtUser(bytes, context.Now);
}

constexpr DropFileMessage kDorinfoMissing{"Cannot find "};
constexpr DropFileMessage kDorinfoUnreadable{"Can't open "};
constexpr DropFileMessage kErrorAccessing{"Error Accessing ", "!"};

constexpr DropFileFormat kFormats[] = {
    {.Word = "QUICK",
     .Code = kBbsDorinfo,
     .Read = Dorinfo,
     .Missing = kDorinfoMissing,
     .Unreadable = kDorinfoUnreadable,
     .Offer = {1, "1 = QuickBBS/Remote Access", "(QUICK/RA)", "Example: E:\\RA\\DORINFO1.DEF"}},
    {.Word = "QBBS",
     .Code = kBbsDorinfo,
     .Read = Dorinfo,
     .Missing = kDorinfoMissing,
     .Unreadable = kDorinfoUnreadable},
    {.Word = "RA",
     .Code = kBbsDorinfo,
     .Read = Dorinfo,
     .Missing = kDorinfoMissing,
     .Unreadable = kDorinfoUnreadable},
    {.Word = "RBBS",
     .Code = kBbsDorinfo,
     .Read = Dorinfo,
     .Missing = kDorinfoMissing,
     .Unreadable = kDorinfoUnreadable,
     .Offer = {2, "2 = RRBS-PC", "(RBBS-PC) ", "Example: E:\\RBBS\\DORINFO1.DEF"}},
    // No BBSTYPE word selects the second DORINFO code; it reads the same file.
    {.Word = "",
     .Code = kBbsDorinfoAlternate,
     .Read = Dorinfo,
     .Missing = kDorinfoMissing,
     .Unreadable = kDorinfoUnreadable},
    // PCBoard 14's file that is there but cannot be opened is the run-time's I/O error.
    {.Word = "PCB14",
     .Code = kBbsPcb14,
     .Read = PcBoard14,
     .Missing = {"Cannot Open "},
     .Unreadable = {},
     .Offer = {3, "3 = PCBoard 14.x", "(PCB14)   ", "Example: E:\\PCB\\PCBOARD.SYS"}},
    {.Word = "PCB12",
     .Code = kBbsPcb12,
     .Read = PcBoard12,
     .Missing = {"Can't read system file "},
     .Unreadable = {"Can't read system file "},
     .ClearsScreen = false,
     .Offer = {4, "4 = PCBoard 12.x", "(PCB12)   ", "Example: E:\\PCB\\PCBOARD.SYS"}},
    {.Word = "WWIV",
     .Code = kBbsWwiv,
     .Read = ChainTxt,
     .Missing = {"Cannot Find "},
     .Unreadable = {"Error Accessing "},
     .Offer = {5, "5 = WWIV", "(WWIV)    ", "Example: E:\\WWIV\\CHAIN.TXT"}},
    {.Word = "GAP",
     .Code = kBbsGap,
     .Read = DoorSys,
     .Missing = kErrorAccessing,
     .Unreadable = kErrorAccessing,
     .Offer = {6, "6 = GAP", "(GAP)     ", "Example: E:\\GAP\\DOOR.SYS"}},
    {.Word = "SPITFIRE",
     .Code = kBbsSpitfire,
     .Read = SfDoors,
     .Missing = kErrorAccessing,
     .Unreadable = kErrorAccessing,
     .Offer = {7, "7 = SPITFIRE", "(SPITFIRE)", "Example: E:\\SF\\SFDOORS.DAT"}},
    {.Word = "WILDCAT",
     .Code = kBbsWildcat,
     .Read = CallInfo,
     .Missing = {"Cannot Find ", "!"},
     .Unreadable = {"Error Accessing "},
     .Offer = {8, "8 = WILDCAT", "(WILDCAT) ", "Example: E:\\WILDCAT\\CALLINFO.BBS"}},
    {.Word = "PHOENIX",
     .Code = kBbsPhoenix,
     .Read = InfoBbs,
     .Missing = {"Cannot find "},
     .Unreadable = {"Cannot find "},
     .Offer = {9, "9 = PHOENIX", "(PHOENIX) ", "Example: E:\\PHOENIX\\INFO.BBS"}},
    {.Word = "GT",
     .Code = kBbsGt,
     .Read = GtUser,
     .Missing = {"Unable to Access "},
     .Unreadable = {"Unable to Access "},
     .FolderVariable = "GTPATH",
     .FileInFolder = "GTUSER.BBS",
     .Offer = {0, "0 = GT POWER", "(GT-POWER)", "Example: E:\\GT\\GTUSER.BBS"}},
    {.Word = "DOOR32",
     .Code = kBbsDoor32,
     .Read = Door32Sys,
     .Missing = kErrorAccessing,
     .Unreadable = kErrorAccessing,
     .LinesNeeded = 11,
     .UsualName = "DOOR32.SYS",
     .Offer = {10, "10 = DOOR32.SYS", "(DOOR32)  ", "Example: /sbbs/node1/DOOR32.SYS"}},
};

}  // namespace

std::span<const DropFileFormat> DropFileFormats() {
    return kFormats;
}

const DropFileFormat* DropFileFormatNamed(std::string_view word) {
    auto found = std::find_if(std::begin(kFormats), std::end(kFormats), [word](const DropFileFormat& format) {
        return !word.empty() && word == format.Word;
    });
    return found == std::end(kFormats) ? nullptr : &*found;
}

const DropFileFormat* DropFileFormatWithCode(int code) {
    auto found = std::find_if(std::begin(kFormats), std::end(kFormats),
                              [code](const DropFileFormat& format) { return format.Code == code; });
    return found == std::end(kFormats) ? nullptr : &*found;
}

const DropFileFormat* OfferedDropFileFormat(int number) {
    auto found =
        std::find_if(std::begin(kFormats), std::end(kFormats),
                     [number](const DropFileFormat& format) { return format.Offer.Number == number; });
    return found == std::end(kFormats) || number < 0 ? nullptr : &*found;
}

int HighestOfferedNumber() {
    int highest = 0;
    for (const DropFileFormat& format : kFormats) highest = std::max(highest, format.Offer.Number);
    return highest;
}

}  // namespace dh3
