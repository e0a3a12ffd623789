// One picture of every member, scaled up on a grid with numbered cells.
#pragma once

#include <vector>

#include "BmpCodec.h"

namespace art {

BmpCodec::Image ContactSheet(const std::vector<BmpCodec::Image>& pictures, int scale);

// An empty window put together from the frame pieces and caption buttons as
// the engine places them, active above inactive; magenta shows the backdrop.
BmpCodec::Image WindowPreview(const BmpCodec::Image& left, const BmpCodec::Image& top,
                              const BmpCodec::Image& right, const BmpCodec::Image& bottom,
                              const std::vector<const BmpCodec::Image*>& buttons, int scale);

}  // namespace art
