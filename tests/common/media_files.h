// Media files the media player tests write for themselves: a short wave file of their own
// making, and files that only pretend to be media.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace voded::test {

// A temporary file removed at the end of the test.
class TempFile {
 public:
  TempFile(const char* Name, const std::vector<std::uint8_t>& Bytes) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    path_ = std::string(dir) + "voded_mp_" + std::to_string(GetCurrentProcessId()) + "_" + Name;
    FILE* f = std::fopen(path_.c_str(), "wb");
    if (f) {
      std::fwrite(Bytes.data(), 1, Bytes.size(), f);
      std::fclose(f);
    }
  }
  ~TempFile() { DeleteFileA(path_.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// A RIFF WAVE file of 8-bit mono PCM: a square wave of Milliseconds at 8000 samples a second.
inline std::vector<std::uint8_t> WaveBytes(int Milliseconds) {
  const std::uint32_t rate = 8000, samples = rate * static_cast<std::uint32_t>(Milliseconds) / 1000;
  std::vector<std::uint8_t> b;
  auto text = [&](const char* s) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(s[i]));
  };
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  text("RIFF");
  u32(36 + samples);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);     // PCM
  u16(1);     // mono
  u32(rate);  // samples a second
  u32(rate);  // bytes a second
  u16(1);     // block size
  u16(8);     // bits a sample
  text("data");
  u32(samples);
  for (std::uint32_t i = 0; i < samples; ++i) b.push_back((i / 10) % 2 ? 200 : 56);
  return b;
}

inline std::vector<std::uint8_t> TextBytes(const char* Text) {
  return std::vector<std::uint8_t>(Text, Text + std::strlen(Text));
}

}  // namespace voded::test
