// One picture of every member, scaled up on a grid with numbered cells.
#pragma once

#include <vector>

#include "BmpCodec.h"

namespace art {

BmpCodec::Image ContactSheet(const std::vector<BmpCodec::Image>& pictures, int scale);

}  // namespace art
