// A monitor window on a scripted status link, and pictures of what it paints.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "form_monitor.h"

namespace voded::test {

// Stands in for the listener: tests set the snapshot and read the requests sent.
class ScriptedLink : public MonitorLink {
 public:
  void SetStatusWindow(HWND window) override { window_ = window; }
  StatusSnapshot Snapshot() override { return snapshot_; }
  void SendStatusRequest(const char* own, const char* remote) override {
    requests_.push_back({own, remote});
  }

  HWND window_ = nullptr;
  StatusSnapshot snapshot_;
  struct Request {
    std::string own, remote;
  };
  std::vector<Request> requests_;
};

// A 32-bit top-down DIB section selected into a memory DC.
class MemoryPicture {
 public:
  MemoryPicture(int width, int height);
  ~MemoryPicture();
  MemoryPicture(const MemoryPicture&) = delete;
  MemoryPicture& operator=(const MemoryPicture&) = delete;

  HDC Dc() const { return dc_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // 0x00RRGGBB.
  std::uint32_t At(int x, int y) const { return bits_[y * width_ + x] & 0xFFFFFF; }
  void Fill(COLORREF colour);
  // Pixels of `rect` that are not `colour`.
  int CountOther(const RECT& rect, COLORREF colour) const;
  // Pixels of `rect` close to `colour` (each channel within `tolerance`).
  int CountNear(const RECT& rect, COLORREF colour, int tolerance) const;

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};

inline std::uint32_t Rgb32(COLORREF c) {
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// The client area of `form` as WM_PRINT paints it, windowed children included.
std::unique_ptr<MemoryPicture> PrintClient(TCustomForm* form);

// Handles every message waiting now.
void Pump();

// The bounds of a control in its form's client coordinates.
RECT FormRect(TControl* control);

}  // namespace voded::test
