// The bound every test waits under for something that is to happen (a window, a reply, a
// menu opening): generous, so that only a hang reaches it on a loaded machine, never a measure
// of speed.
#pragma once

namespace voded::test {

inline constexpr unsigned long kHangBoundMs = 60000;

}  // namespace voded::test
