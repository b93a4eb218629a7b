// The node configuration DH3<node>.CFG: its text applied to a fresh session, as the door reads it
// at its start.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "door/door_session.h"
#include "door/node_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dh3;
    ResetDoorSession();
    ApplyNodeConfig(std::string_view(reinterpret_cast<const char*>(data), size), Door());
    return 0;
}
