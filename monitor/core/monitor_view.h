// What the monitor window shows, apart from the window itself: where it is placed, which
// picture stands for a status, the texts of its labels and the controller name it keeps.
// Platform-neutral, so the rules are tested natively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace voded {

// Saved left or top when the settings have none: far off any screen, so the window centres.
inline constexpr int kUnsetWindowEdge = 1000000;

// The window's left (or top) edge from the saved one: a negative edge becomes 0, and an edge
// that would push the window's `extent` past `screen_extent` centres it instead.
int PlaceWindowEdge(int saved, int extent, int screen_extent);

// Picture of the connector list: 1 (unplugged, crossed out) when unreachable, else 0.
int ConnectorPictureIndex(std::int32_t status);
// Picture of the status list for a status, or -1 (nothing drawn) when unreachable. The list
// holds IDLE, ERROR, BUSY, MESSAGE in that order; an unknown status shows IDLE.
int StatusPictureIndex(std::int32_t status);

// Offset that centres a picture of `picture` pixels in a box of `box` pixels (truncated
// towards zero, so a picture larger than its box hangs over both sides alike).
inline int CentredOffset(int box, int picture) {
  return (box - picture) / 2;
}

// Decimals of the axis labels ("%.5f") and of the spindle speed ("%.0f").
inline constexpr int kAxisDecimals = 5;
inline constexpr int kRpmDecimals = 0;
std::string AxisText(double value);
std::string RpmText(double value);
// `value` in fixed notation with `decimals` decimals ("%.*f").
std::string NumberText(double value, int decimals);
// `value` with `decimals` decimals, or with fewer, down to none, while `fits` refuses the
// text: a label too narrow for a number loses decimals, never its sign or leading digits.
std::string FittedNumberText(double value, int decimals,
                             const std::function<bool(const std::string&)>& fits);
// "CNC" for mode 1, "CAM" otherwise.
const char* ModeText(std::uint8_t mode);

// Buffers of the computer names: at most 126 characters and a terminator, with room to spare.
inline constexpr std::size_t kComputerNameBytes = 128;
// Characters of a typed name that requests go to and the settings keep.
inline constexpr std::size_t kRemoteNameChars = 15;

// Takes the first kRemoteNameChars characters of `typed` as the remote computer name. An
// empty text keeps the name as it was; returns whether it was taken.
bool TakeRemoteName(const char* typed, char (&remote)[kComputerNameBytes]);

}  // namespace voded
