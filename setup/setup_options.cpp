/*
 * Parses dh3init's arguments into SetupOptions in one pass. Help and version are searched for
 * first and win over everything. Each argument is then a value switch (stored through SlotOf, or
 * in the local node string), a mode switch set through SetMode, or --yes; anything else is an
 * error. After the loop the node number is copied in, --owner without a mode becomes kOwnerOnly,
 * and FitTogether refuses values given without their mode.
 */
#include "setup/setup_options.h"

#include <algorithm>
#include <string_view>

namespace dh3 {
namespace {

// Where the value of a switch that takes one goes ("--switch VALUE" or "--switch=VALUE").
std::optional<std::string>* SlotOf(std::string_view name, SetupOptions& options) {
    // Switches that take no value give nullptr, and so does --node, which the parser handles
    // itself so it can also set the mode.
    if (name == "--owner") return &options.Owner;
    if (name == "--bbstype") return &options.Node.BbsType;
    if (name == "--dropfile") return &options.Node.DropFile;
    if (name == "--bbsname") return &options.Node.BbsName;
    if (name == "--sysop") return &options.Node.Sysop;
    if (name == "--maxtime") return &options.Node.MaxTime;
    return nullptr;
}

// Exact match only, so "--help=x" does not count as help.
bool Asks(std::span<const std::string> arguments, std::string_view which) {
    return std::find(arguments.begin(), arguments.end(), which) != arguments.end();
}

// Sets the mode once; a second mode is an error.
bool SetMode(SetupOptions& options, SetupMode mode, std::string* error) {
    // kDialogue is the starting mode, so any other value means a mode switch came earlier; a
    // repeated --new-game is refused too.
    if (options.Mode != SetupMode::kDialogue) {
        *error = "--new-game, --draw-map and --node do not go together";
        return false;
    }
    options.Mode = mode;
    return true;
}

// Whether the values given belong to the mode chosen.
bool FitTogether(const SetupOptions& options, std::string* error) {
    const NodeOptions& node = options.Node;
    const bool nodeValues = node.BbsType || node.DropFile || node.BbsName || node.Sysop || node.MaxTime;
    if (options.Mode != SetupMode::kNode && nodeValues) {
        *error = "--bbstype, --dropfile, --bbsname, --sysop and --maxtime go with --node";
        return false;
    }
    // Only BbsType and DropFile are required; the other node values keep what the starting answers
    // hold.
    if (options.Mode == SetupMode::kNode && (!node.BbsType || !node.DropFile)) {
        *error = "--node needs --bbstype and --dropfile";
        return false;
    }
    // --yes is refused with every mode except kNewGame, including the plain dialogue.
    if (options.Yes && options.Mode != SetupMode::kNewGame) {
        *error = "--yes goes with --new-game";
        return false;
    }
    return true;
}

}  // namespace

std::optional<SetupOptions> ParseSetupOptions(std::span<const std::string> arguments, std::string* error) {
    SetupOptions options;
    if (Asks(arguments, "--help") || Asks(arguments, "-h")) {
        options.Mode = SetupMode::kHelp;
        return options;
    }
    if (Asks(arguments, "--version")) {
        options.Mode = SetupMode::kVersion;
        return options;
    }
    std::optional<std::string> node;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // For "--maxtime=30" the name is "--maxtime" and the value is "30". Without '=' the next
        // argument is taken as the value, even one that starts with "--".
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        std::optional<std::string>* slot = name == "--node" ? &node : SlotOf(name, options);
        if (slot != nullptr) {
            if (equals == std::string::npos && i + 1 >= arguments.size()) {
                *error = name + " needs a value";
                return std::nullopt;
            }
            *slot = equals == std::string::npos ? arguments[++i] : argument.substr(equals + 1);
            // Setting the mode here refuses a second --node, and --node together with --new-game
            // or --draw-map.
            if (name == "--node" && !SetMode(options, SetupMode::kNode, error)) return std::nullopt;
            continue;
        }
        bool known = true;
        // Mode switches and --yes are matched whole, so "--new-game=1" falls through to the
        // unknown-switch error.
        if (argument == "--new-game")
            known = SetMode(options, SetupMode::kNewGame, error);
        else if (argument == "--draw-map")
            known = SetMode(options, SetupMode::kDrawMap, error);
        else if (argument == "--yes")
            options.Yes = true;
        else {
            *error = "unknown switch " + argument;
            known = false;
        }
        if (!known) return std::nullopt;
    }
    if (node) options.Node.Node = *node;
    // --owner with no mode switch means the owner change alone.
    if (options.Mode == SetupMode::kDialogue && options.Owner) options.Mode = SetupMode::kOwnerOnly;
    if (!FitTogether(options, error)) return std::nullopt;
    return options;
}

}  // namespace dh3
