// Makes the skin manager known to the skin data components at start-up. Linked into every
// executable that uses the engine: an unreferenced object of a static library is dropped.
#include "SkinManager.h"

namespace {
const bool Registered = (RegisterSkinManager(), true);
}  // namespace
