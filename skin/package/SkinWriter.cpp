/*
 * Lays out an unpacked skin package and packs it. BuildSkinPackage writes the version word, the
 * length of the CR LF name list, that list, one size word per member, and then the member bytes in
 * the same member order. PackSkinPackage passes that buffer to LzhCompress.
 */
#include "Lzh.h"
#include "Skinread.h"

namespace {

// Stores value little-endian in out[at] to out[at + 3]; out must already hold those four bytes.
void PutInt32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
}

}  // namespace

std::vector<std::uint8_t> BuildSkinPackage(std::int32_t Version,
                                           const std::vector<TSkinMember>& Members) {
  const std::int32_t offset = TSkinReader::NamesOffset(Version);
  if (offset < 0) throw EConvertError("unknown skin package version " + IntToStr(Version));
  String names;
  for (const TSkinMember& m : Members) names += m.Name + "\r\n";

  // The header starts as zeros up to NamesOffset, so any header bytes the two words below do not
  // cover stay zero and the names begin at that offset.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(offset), 0);
  PutInt32(out, 0, static_cast<std::uint32_t>(Version));
  PutInt32(out, 4, static_cast<std::uint32_t>(names.size()));
  out.insert(out.end(), names.begin(), names.end());
  for (const TSkinMember& m : Members) {
    out.resize(out.size() + 4);
    // The size word is written over the four bytes just added; a 3-byte member gives 03 00 00 00.
    PutInt32(out, out.size() - 4, static_cast<std::uint32_t>(m.Data.size()));
  }
  for (const TSkinMember& m : Members) out.insert(out.end(), m.Data.begin(), m.Data.end());
  return out;
}

std::vector<std::uint8_t> PackSkinPackage(std::int32_t Version,
                                          const std::vector<TSkinMember>& Members) {
  return LzhCompress(BuildSkinPackage(Version, Members));
}
