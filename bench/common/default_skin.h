// The default skin for the benchmarks under Wine, read from the stored blob the build makes
// (VODED_DEFAULT_SKIN_BLOB: a 4-byte count, then the package).
#pragma once

#include <cstdint>
#include <cstdio>

#include "Vuvadiddata.h"

namespace voded::bench {

// Loads the default skin into Data; false, said on standard output, when the blob is
// missing or empty.
inline bool LoadDefaultSkin(TSkinData& Data) {
  TMemoryStream blob;
  try {
    blob.LoadFromFile(VODED_DEFAULT_SKIN_BLOB);
  } catch (const Exception&) {
    blob.Clear();
  }
  if (blob.Size() <= 4) {
    std::printf("no default skin blob: nothing measured\n");
    return false;
  }
  TMemoryStream package;
  package.WriteBuffer(static_cast<const char*>(blob.Memory()) + 4,
                      static_cast<int32_t>(blob.Size() - 4));
  package.SetPosition(0);
  Data.LoadFromStream(&package);
  return true;
}

}  // namespace voded::bench
