#pragma once
// The PC's colour numbers and the ANSI ones: the PC counts black, blue, green, cyan, red, magenta,
// brown, light grey; ANSI (SGR 30-37, 40-47) black, red, green, yellow, blue, magenta, cyan, white.
// The swap is its own inverse, so one table turns either into the other.

namespace dh3 {

inline constexpr int kPcAnsiHueSwap[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The ANSI hue (0-7) of a PC colour's low three bits.
constexpr int AnsiHueOf(int pcColor) {
    return kPcAnsiHueSwap[pcColor & 7];
}
// The PC colour (0-7) of an ANSI hue.
constexpr int PcColorOf(int ansiHue) {
    return kPcAnsiHueSwap[ansiHue & 7];
}

}  // namespace dh3
