#include "door/door_arguments.h"

#include <cstdlib>

#include "common/text_helpers.h"

namespace dh3 {

bool IsDoorSwitch(const std::string& argument) {
    const std::string upper = UpperCase(argument);
    return upper == "/L" || upper == "/S" || upper == "/M" || argument == "?" || argument == "/?";
}

std::string NodeNameOfArguments(const std::string& firstArgument, const std::string& secondArgument) {
    if (!IsDoorSwitch(firstArgument)) return firstArgument;
    return secondArgument.empty() ? "1" : secondArgument;
}

int NodeOfArguments(const std::string& firstArgument, const std::string& secondArgument) {
    return std::atoi(NodeNameOfArguments(firstArgument, secondArgument).c_str());
}

}  // namespace dh3
