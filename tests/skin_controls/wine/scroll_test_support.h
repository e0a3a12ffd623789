// Shared pieces of the scroll bar skin tests: a skin whose every scroll bar frame is a solid,
// distinct colour, and what the system reports of a bar.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "SkinScrollbar.h"
#include "control_test_support.h"
#include "memory_dib.h"
#include "message_pump.h"

namespace ctltest {

constexpr int ScrollCell = 8;  // width of a track or thumb frame

inline std::unique_ptr<TDataSkinObject> SolidObject(const char* Name, int FrameWidth, int Height,
                                                    const std::vector<COLORREF>& Colours) {
  auto o = std::make_unique<TDataSkinObject>(Name);
  PaintSolidStrip(*o->Bitmap, FrameWidth, Height, Colours);
  o->FrameCount = static_cast<int>(Colours.size());
  return o;
}

// One solid, distinct colour per frame of every scroll bar object; arrows and thicknesses of
// the system's arrow size.
inline void MakeScrollSkin(TSkinData& Data) {
  const int a = GetSystemMetrics(SM_CXHSCROLL);
  std::vector<COLORREF> arrows;
  for (int f = 0; f < ScrollFrameCount; ++f)
    arrows.push_back(RGB(10 + f * 10, 200 - f * 7, (f * 53) % 256));
  Data.Scrollbar = SolidObject("Scrollbar", a, a, arrows);
  Data.HorzScroll =
      SolidObject("HorzScroll", ScrollCell, a,
                  {RGB(250, 240, 1), RGB(250, 240, 2), RGB(250, 240, 3), RGB(250, 240, 4)});
  Data.VertScroll =
      SolidObject("VertScroll", a, ScrollCell,
                  {RGB(1, 240, 250), RGB(2, 240, 250), RGB(3, 240, 250), RGB(4, 240, 250)});
  Data.HorzScrollThumb = SolidObject("HorzScrollThumb", ScrollCell, a,
                                     {RGB(120, 1, 60), RGB(120, 2, 60), RGB(120, 3, 60)});
  Data.VertScrollThumb = SolidObject("VertScrollThumb", a, ScrollCell,
                                     {RGB(60, 1, 120), RGB(60, 2, 120), RGB(60, 3, 120)});
  Data.Colors[csButtonFace] = static_cast<TColor>(RGB(211, 212, 213));
  Data.Colors[csButtonShadow] = static_cast<TColor>(RGB(91, 92, 93));
  Data.Empty = 0;
}

// The colour of Frame (from 1) as the object's own bitmap holds it.
inline COLORREF FrameColour(TDataSkinObject* Object, int Frame) {
  const int w = Object->Bitmap->Width() / Object->FrameCount;
  return GetPixel(Object->Bitmap->Canvas()->Handle(), (Frame - 1) * w + w / 2,
                  Object->Bitmap->Height() / 2);
}

// What the system reports of a window's bar.
inline SCROLLBARINFO BarInfo(HWND Window, LONG Id) {
  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  GetScrollBarInfo(Window, Id, &info);
  return info;
}

// The overlays under Parent.
inline int OverlayCount(HWND Parent) {
  int n = 0;
  for (HWND h = FindWindowExA(Parent, nullptr, "TWScrollbar", nullptr); h;
       h = FindWindowExA(Parent, h, "TWScrollbar", nullptr))
    ++n;
  return n;
}

// A shown host form and the scroll skin above; presses left over are let go afterwards.
class TScrollSkinFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    form = MakeHostForm();
    form->SetBounds(0, 0, 400, 300);
    ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
    data = std::make_unique<TSkinData>(nullptr);
    MakeScrollSkin(*data);
  }
  void TearDown() override {
    ReleaseCapture();
    voded::test::PumpMessages();
  }

  // The overlay painted into a DIB of its own size.
  static std::unique_ptr<voded::test::MemoryDib> Picture(TWScrollbar* Bar) {
    RECT r{};
    GetClientRect(Bar->Handle(), &r);
    auto dib = std::make_unique<voded::test::MemoryDib>(r.right, r.bottom);
    dib->Fill(RGB(0, 0, 0));
    SendMessageA(Bar->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dib->Dc()), 0);
    return dib;
  }

  TFakeFormLink link;
  std::unique_ptr<TForm> form;
  std::unique_ptr<TSkinData> data;
};

namespace detail {
inline bool GuardFired = false;
inline HWND GuardTarget = nullptr;
inline void CALLBACK Guard(HWND, UINT, UINT_PTR, DWORD) {
  GuardFired = true;
  ReleaseCapture();
  PostMessageA(GuardTarget, WM_LBUTTONUP, 0, 0);
}
}  // namespace detail

// Press runs with Queue posted first; a timer lets the button go after the shared hang bound
// should the press never end (the system's tracking runs inside it). False when the timer had
// to.
inline bool GuardedPress(HWND Target, const std::function<void()>& Queue,
                         const std::function<void()>& Press) {
  detail::GuardFired = false;
  detail::GuardTarget = Target;
  const UINT_PTR guard = SetTimer(nullptr, 0, voded::test::kHangBoundMs, &detail::Guard);
  if (Queue) Queue();
  Press();
  KillTimer(nullptr, guard);
  return !detail::GuardFired;
}

}  // namespace ctltest
