/*
 * Maps each BBSTYPE word and drop-file code to a reader and to the messages shown when its file is
 * missing or unreadable. The small adapters give every reader one signature, each taking from
 * DropFileContext only what its format needs: the first argument, the file name or the time. The
 * lookups search the one constant table in order. Where several entries share a code, the first
 * entry wins.
 */
#include "door/drop_file_formats.h"

#include <algorithm>
#include <iterator>

#include "door/door_session.h"

namespace dh3 {
namespace {

// DORINFO leaves the node number to the command line, so its reader gets the program's first
// argument.
DropFileFields Dorinfo(std::string_view bytes, const DropFileContext& context) {
    return ReadDorinfo(bytes, context.FirstArgument);
}
// Both PCBoard readers get the path of the file being read.
DropFileFields PcBoard12(std::string_view bytes, const DropFileContext& context) {
    return ReadPcBoard12(bytes, context.FileName);
}
DropFileFields PcBoard14(std::string_view bytes, const DropFileContext& context) {
    return ReadPcBoard14(bytes, context.FileName);
}
// These readers work from the bytes alone and ignore the context.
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
// Only GT's reader takes the clock time the context carries.
DropFileFields GtUser(std::string_view bytes, const DropFileContext& context) {
    return ReadGtUser(bytes, context.Now);
}

// These messages are shared among formats. ReadOrEnd shows message.For(path). A message whose
// Before is null, as PCB14's Unreadable is, makes ReadOrEnd throw a run-time error instead.
constexpr DropFileMessage kDorinfoMissing{"Cannot find "};
constexpr DropFileMessage kDorinfoUnreadable{"Can't open "};
constexpr DropFileMessage kErrorAccessing{"Error Accessing ", "!"};

// The order matters. DropFileFormatWithCode returns the first entry with a code, so QUICK's entry
// stands for kBbsDorinfo. The Offer numbers that entries carry run from 1 to 11, each used once.
constexpr DropFileFormat kFormats[] = {
    {.Word = "QUICK",
     .Code = kBbsDorinfo,
     .Read = Dorinfo,
     .Missing = kDorinfoMissing,
     .Unreadable = kDorinfoUnreadable,
     .Offer = {3, "DORINFOx.DEF", "QuickBBS, Remote Access", "/dos/ra/DORINFO1.DEF",
               "DOS BBS packages, run in an emulator:"}},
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
     .Offer = {4, "DORINFOx.DEF", "RBBS-PC", "/dos/rbbs/DORINFO1.DEF"}},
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
     .Offer = {5, "PCBOARD.SYS", "PCBoard 14.x", "/dos/pcb/PCBOARD.SYS"}},
    {.Word = "PCB12",
     .Code = kBbsPcb12,
     .Read = PcBoard12,
     .Missing = {"Can't read system file "},
     .Unreadable = {"Can't read system file "},
     .ClearsScreen = false,
     .Offer = {6, "PCBOARD.SYS", "PCBoard 12.x", "/dos/pcb/PCBOARD.SYS"}},
    {.Word = "WWIV",
     .Code = kBbsWwiv,
     .Read = ChainTxt,
     .Missing = {"Cannot Find "},
     .Unreadable = {"Error Accessing "},
     .Offer = {7, "CHAIN.TXT", "WWIV's own file", "/dos/wwiv/CHAIN.TXT"}},
    {.Word = "GAP",
     .Code = kBbsGap,
     .Read = DoorSys,
     .Missing = kErrorAccessing,
     .Unreadable = kErrorAccessing,
     .Offer = {2, "DOOR.SYS", "any BBS (GAP is the DOS BBS it began with)", "/sbbs/node1/DOOR.SYS"}},
    {.Word = "SPITFIRE",
     .Code = kBbsSpitfire,
     .Read = SfDoors,
     .Missing = kErrorAccessing,
     .Unreadable = kErrorAccessing,
     .Offer = {8, "SFDOORS.DAT", "Spitfire", "/dos/sf/SFDOORS.DAT"}},
    {.Word = "WILDCAT",
     .Code = kBbsWildcat,
     .Read = CallInfo,
     .Missing = {"Cannot Find ", "!"},
     .Unreadable = {"Error Accessing "},
     .Offer = {9, "CALLINFO.BBS", "Wildcat!", "/dos/wildcat/CALLINFO.BBS"}},
    {.Word = "PHOENIX",
     .Code = kBbsPhoenix,
     .Read = InfoBbs,
     .Missing = {"Cannot find "},
     .Unreadable = {"Cannot find "},
     .Offer = {10, "INFO.BBS", "Phoenix", "/dos/phoenix/INFO.BBS"}},
    {.Word = "GT",
     .Code = kBbsGt,
     .Read = GtUser,
     .Missing = {"Unable to Access "},
     .Unreadable = {"Unable to Access "},
     .FolderVariable = "GTPATH",
     .FileInFolder = "GTUSER.BBS",
     .Offer = {11, "GTUSER.BBS", "GT Power", "/dos/gt/GTUSER.BBS"}},
    {.Word = "DOOR32",
     .Code = kBbsDoor32,
     .Read = Door32Sys,
     .Missing = kErrorAccessing,
     .Unreadable = kErrorAccessing,
     .LinesNeeded = 11,
     .UsualName = "DOOR32.SYS",
     .Offer = {1, "DOOR32.SYS", "Mystic, ENiGMA\xab, Synchronet, WWIV, Magicka", "/sbbs/node1/DOOR32.SYS",
               "BBS packages of today:"}},
};

}  // namespace

// This view covers the whole table in declaration order. It stays valid for the program's run
// because the table is a namespace-scope constant.
std::span<const DropFileFormat> DropFileFormats() {
    return kFormats;
}

// The match is exact and case-sensitive. An empty word matches nothing, so the entry whose Word is
// empty can only be found by its code. "QUICK", "QBBS", "RA" and "RBBS" each find their own entry,
// all with kBbsDorinfo.
const DropFileFormat* DropFileFormatNamed(std::string_view word) {
    auto found = std::find_if(std::begin(kFormats), std::end(kFormats), [word](const DropFileFormat& format) {
        return !word.empty() && word == format.Word;
    });
    return found == std::end(kFormats) ? nullptr : &*found;
}

// An unknown code, kBbsNone among them, gives null. ReadDropFile then logs it and reads nothing.
const DropFileFormat* DropFileFormatWithCode(int code) {
    auto found = std::find_if(std::begin(kFormats), std::end(kFormats),
                              [code](const DropFileFormat& format) { return format.Code == code; });
    return found == std::end(kFormats) ? nullptr : &*found;
}

// Returns null when no entry is offered under the number, or when the number is negative. For
// example, 1 gives DOOR32 and 2 gives GAP.
const DropFileFormat* OfferedDropFileFormat(int number) {
    auto found =
        std::find_if(std::begin(kFormats), std::end(kFormats),
                     [number](const DropFileFormat& format) { return format.Offer.Number == number; });
    return found == std::end(kFormats) || number < 0 ? nullptr : &*found;
}

int HighestOfferedNumber() {
    // The count starts at 0 and takes the largest number in the table, so the result is 11.
    int highest = 0;
    for (const DropFileFormat& format : kFormats) highest = std::max(highest, format.Offer.Number);
    return highest;
}

}  // namespace dh3
