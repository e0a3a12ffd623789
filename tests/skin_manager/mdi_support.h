// MDI programs for the skin manager's tests, made of plain Win32 windows: a frame window with
// a menu and an MDI client, children created through the client, and the pixels that the
// skin's own frame pieces say a painted frame must show.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SkinManager.h"
#include "manager_fixture.h"
#include "memory_dib.h"

namespace managertest {

// Called by every MDI child's procedure before the system's MDI child handling; empty when
// the test wants nothing of it.
inline std::function<void(HWND, UINT, WPARAM, LPARAM)> gChildSpy;

const char* MdiFrameClass();
const char* MdiChildClass();

// A bar with "&File" (one item) and "&Window" (one item) entries; without Window only File.
HMENU MakeFrameMenu(bool WithWindowMenu = true);

class MdiTest : public ManagerTest {
 public:
  void TearDown() override;
  // Starts a component (frame skinned, Configure before it loads) and shows a frame with an
  // MDI client; returns once the frame is skinned.
  // Loaded runs once the component has loaded, before any window exists.
  void StartMdi(const std::function<void(TSkinData*)>& Configure = {}, bool WithWindowMenu = true,
                DWORD ClientStyle = WS_HSCROLL | WS_VSCROLL,
                const std::function<void()>& Loaded = {});
  // A visible child through the client, returned once its form skin is skinned.
  HWND NewChild(const char* Title, int X = 10, int Y = 10, int W = 220, int H = 160,
                DWORD Style = 0);
  TVuvAdidForm* SkinOf(HWND Window) const { return SkinManager->FindSkinForm(Window); }
  TVuvAdidForm* FrameSkin() const { return SkinOf(Frame); }
  // Frame, painted by its form skin into a DIB of the window's size.
  std::unique_ptr<voded::test::MemoryDib> PaintFrame(HWND Window) const;
  // Pixels of the left border's top margin (copied one to one from the skin's frame piece)
  // that differ from frame Frame (1 active, 2 inactive) of the skin's left border.
  int LeftCornerMismatches(const voded::test::MemoryDib& Dib, int Frame) const;
  // The skin's left border look of a child: 1 or 2 when the top margin matches that frame,
  // 0 when it matches neither.
  int LeftCornerFrame(const voded::test::MemoryDib& Dib) const;
  // The same for the left margin of the title strip (the skin's top border, frames stacked).
  int TopCornerFrame(const voded::test::MemoryDib& Dib) const;
  // Window size minus client size.
  static SIZE FrameExtra(HWND Window);
  // The system's frame around a client area for Window's style.
  static SIZE StandardExtra(HWND Window);
  static bool HasRegion(HWND Window);
  HWND ActiveChild(BOOL* Maximised = nullptr) const;

  TSkinData* Data = nullptr;
  HWND Frame = nullptr;
  HWND Client = nullptr;
};

}  // namespace managertest
