#include "thread_fpu.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#elif defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
#include <float.h>
#else
#include <cfenv>
#endif

namespace voded {

void SetupThreadFpu() {
#if defined(__x86_64__) || defined(_M_X64)
  // SSE: flag bits 0-5 cleared, exception masks 7-12 set; rounding (13-14), DAZ and FTZ kept.
  constexpr unsigned kFlags = 0x003F;
  constexpr unsigned kMasks = 0x1F80;
  _mm_setcsr((_mm_getcsr() & ~kFlags) | kMasks);
#elif defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
  // x87: flags cleared, the six exceptions masked, 64-bit significand.
  _clearfp();
  _control87(_MCW_EM | _PC_64, _MCW_EM | _MCW_PC);
#else
  // Elsewhere exceptions do not trap by default; clearing the flags is what is left.
  std::feclearexcept(FE_ALL_EXCEPT);
#endif
}

}  // namespace voded
