// The floating-point environment of the listener thread, which converts decimal text.
#pragma once

namespace voded {

// Clears the pending exception flags and masks all exceptions, leaving the rounding mode
// as it is. x87 (32-bit x86): also a 64-bit significand. x64: the SSE control register.
void SetupThreadFpu();

}  // namespace voded
