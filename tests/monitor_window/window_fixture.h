// A monitor window on a scripted status link, and pictures of what it paints.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "form_monitor.h"
#include "memory_dib.h"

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

inline std::uint32_t Rgb32(COLORREF c) {
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// The shared memory DIB, read as 0x00RRGGBB values.
class MemoryPicture {
 public:
  MemoryPicture(int width, int height) : dib_(width, height) {}

  HDC Dc() const { return dib_.Dc(); }
  int Width() const { return dib_.Width(); }
  int Height() const { return dib_.Height(); }
  // 0x00RRGGBB.
  std::uint32_t At(int x, int y) const { return Rgb32(dib_.At(x, y)); }
  void Fill(COLORREF colour) { dib_.Fill(colour); }
  // Pixels of `rect` that are not `colour`.
  int CountOther(const RECT& rect, COLORREF colour) const;
  // Pixels of `rect` close to `colour` (each channel within `tolerance`).
  int CountNear(const RECT& rect, COLORREF colour, int tolerance) const;

 private:
  MemoryDib dib_;
};

// The client area of `form` as WM_PRINT paints it, windowed children included.
std::unique_ptr<MemoryPicture> PrintClient(TCustomForm* form);

// The bounds of a control in its form's client coordinates.
RECT FormRect(TControl* control);

}  // namespace voded::test
