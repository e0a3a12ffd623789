// LZHUF codec: LZSS over a 4096-byte ring with an adaptive Huffman code for
// literals and lengths and a fixed prefix code for positions. Stored skins
// are decoded with it, so the bit stream is fixed to the last bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "Classes.h"
#include "SysUtils.h"

VODED_EXCEPTION(ElzhException, Exception)

class TLZH : public TObject {
  VODED_DECLARE_CLASS(TLZH, TObject)

 public:
  // Block procedures: move up to `count` bytes and report how many moved.
  // A read that moves 0 bytes ends the input.
  using TReadProc =
      std::function<void(std::uint8_t* buffer, std::uint16_t count, std::uint16_t& actual)>;
  using TWriteProc =
      std::function<void(const std::uint8_t* buffer, std::uint16_t count, std::uint16_t& actual)>;

  static constexpr int N = 4096;
  static constexpr int F = 60;
  static constexpr int THRESHOLD = 2;
  static constexpr int NIL = N;
  static constexpr int N_CHAR = 256 - THRESHOLD + F;
  static constexpr int T = N_CHAR * 2 - 1;
  static constexpr int R = T - 1;
  static constexpr unsigned MAX_FREQ = 0x8000;

  // Callers refuse a stated unpacked length above this: the length word of
  // a package is untrusted and would otherwise size the output.
  static constexpr std::uint32_t MaxUnpackedLength = 64u << 20;

  TLZH();
  ~TLZH() override;
  TLZH(const TLZH&) = delete;
  TLZH& operator=(const TLZH&) = delete;

  // Packs everything `read` delivers; `bytesPacked` receives the input size.
  // Writes code bits only, not the length word.
  void LZHPack(std::uint32_t& bytesPacked, const TReadProc& read, const TWriteProc& write);
  // Decodes until exactly `length` bytes have been written. Input that ends
  // early decodes as if zero bits followed.
  void LZHUnpack(std::uint32_t length, const TReadProc& read, const TWriteProc& write);

  // Streams of GetBlockStream and PutBlockStream; not owned.
  TStream* InputStream = nullptr;
  TStream* OutputStream = nullptr;
  // Reads min(count, bytes left) from InputStream at its position.
  void GetBlockStream(std::uint8_t* buffer, std::uint16_t count, std::uint16_t& actual);
  // Writes count bytes to OutputStream.
  void PutBlockStream(const std::uint8_t* buffer, std::uint16_t count, std::uint16_t& actual);
  TReadProc StreamReader() {
    return [this](std::uint8_t* b, std::uint16_t n, std::uint16_t& a) { GetBlockStream(b, n, a); };
  }
  TWriteProc StreamWriter() {
    return [this](const std::uint8_t* b, std::uint16_t n, std::uint16_t& a) {
      PutBlockStream(b, n, a);
    };
  }

  // Whole-buffer forms of the two, code bits only.
  static std::vector<std::uint8_t> PackBytes(std::span<const std::uint8_t> input);
  static std::vector<std::uint8_t> UnpackBytes(std::span<const std::uint8_t> code,
                                               std::uint32_t length);

 private:
  struct State;
  struct BitInput;

  void InitLZH();
  void EndLZH() noexcept;

  void InitTree();
  template <bool kMatch, bool kRepeat>
  void InsertNode(int r);
  void InsertString(int r, bool coded, bool repeat, int distance);
  void ReplaceNode(std::size_t p, int r);
  void DeleteNode(int p);
  void StartHuff();
  void reconst();
  void update(int symbol, const std::uint16_t* path);
  void UpdateFrom(std::size_t c);
  void UpdateSwapped(std::size_t c, unsigned k);
  void UpdateRebuilt(int symbol);
  void CodeBelow(std::size_t x);
  int Promote(int c, unsigned k);
  void BuildTop();
  void WalkTop(int from, int depth, unsigned code, std::uint16_t* down);
  void Unstamp(int x);
  void RetopSwap(int c, int l);
  void EncodeChar(unsigned c);
  void EncodePosition(unsigned c);
  void EncodeEnd();
  int DecodeChar(BitInput& in);
  int DecodePosition(BitInput& in);
  // l bits of c, right-aligned, l at most 32.
  void PutBits(int l, std::uint32_t c);
  // Tops the bit buffer up to at least 56 bits (zeros past the end of the input).
  void FillBits(BitInput& in);
  BitInput FillBytes(BitInput in);

  int ReadByte();
  void FlushOutput();
  void FlushWindow(std::uint8_t*& out);

  std::unique_ptr<State> FState;
  const TReadProc* FRead = nullptr;
  const TWriteProc* FWrite = nullptr;
};

// The packed form used by package files and packed INI files: a 4-byte
// little-endian unpacked length, then the code.
std::vector<std::uint8_t> LzhCompress(std::span<const std::uint8_t> input);
// The same between streams, both used from position 0.
void LzhCompressStream(TStream* Source, TStream* Dest);
// Unpacks Source (length word and code, from position 0) into Dest. A source
// shorter than the length word unpacks to nothing; a stated length above
// `limit` raises ElzhException before anything is written.
void LzhDecompressStream(TStream* Source, TStream* Dest,
                         std::uint32_t limit = TLZH::MaxUnpackedLength);
// Throws ElzhException when the stream is shorter than its length word or
// states a length above `limit`.
std::vector<std::uint8_t> LzhDecompress(std::span<const std::uint8_t> packed,
                                        std::uint32_t limit = TLZH::MaxUnpackedLength);
