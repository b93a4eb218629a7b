#pragma once
// dh3init's command line: which way it runs and the values given for it.

#include <optional>
#include <span>
#include <string>

namespace dh3 {

inline constexpr const char* kSetupUsage =
    "usage: dh3init                 the setup dialogue for every node; a game with players keeps\n"
    "                               them unless you ask for a fresh game at the end\n"
    "       dh3init --new-game [--yes]\n"
    "                               a fresh game from MAP.ASC without questions; --yes is needed\n"
    "                               when the game has players\n"
    "       dh3init --node N --bbstype TYPE --dropfile PATH [--bbsname NAME]\n"
    "               [--sysop \"FIRST LAST\"] [--maxtime MINUTES]\n"
    "                               writes DH3<N>.CFG and DH3<N>.sh without questions, other\n"
    "                               settings from the existing DH3<N>.CFG; no data file is touched\n"
    "       dh3init --draw-map      writes the map picture MAP.ANS from MAP.ASC\n"
    "       dh3init --owner USER[:GROUP]\n"
    "                               makes the game directory and its files the user's (alone, or\n"
    "                               after --new-game, --node or --draw-map)\n"
    "       dh3init --help | -h | --version\n"
    "TYPE: DOOR32 (DOOR32.SYS), GAP (DOOR.SYS), QUICK, QBBS, RA, RBBS, PCB14, PCB12, WWIV,\n"
    "      SPITFIRE, WILDCAT, PHOENIX, GT\n";

enum class SetupMode { kDialogue, kNewGame, kDrawMap, kNode, kOwnerOnly, kHelp, kVersion };

// The values of --node and its companions, as given.
struct NodeOptions {
    std::string Node;
    std::optional<std::string> BbsType;
    std::optional<std::string> DropFile;
    std::optional<std::string> BbsName;
    std::optional<std::string> Sysop;
    std::optional<std::string> MaxTime;
};

struct SetupOptions {
    SetupMode Mode = SetupMode::kDialogue;
    bool Yes = false;
    std::optional<std::string> Owner;
    NodeOptions Node;
};

// The arguments after the program's name; nullopt with the reason in *error when they are not a
// way dh3init runs (an unknown switch, a switch without its value, switches that do not go
// together). --help, -h and --version win over everything else.
std::optional<SetupOptions> ParseSetupOptions(std::span<const std::string> arguments, std::string* error);

}  // namespace dh3
