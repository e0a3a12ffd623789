// The system's open-file dialog, a real dialog no one here wrote, under the skin manager: its
// file list switched to Details view by a click on the dialog's own tool bar button shows the
// skin's header and scroll bars. The skin's header and scroll bar pictures are replaced by
// solid frames of distinct colours, so the expected pixels come from the skin's own frames.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinMessages.h"
#include "hang_bound.h"
#include "manager_fixture.h"
#include "memory_dib.h"

namespace managertest {
namespace {

using voded::test::MemoryDib;

constexpr const char* Title = "Manager test file dialog";
constexpr int DetailsButton = 0xA004;  // the dialog's "Details" tool bar button

// An object of Frames solid frames, each FrameW x FrameH in its colour.
std::unique_ptr<TDataSkinObject> Solid(const char* Name, int FrameW, int FrameH,
                                       const std::vector<COLORREF>& Colours) {
  auto o = std::make_unique<TDataSkinObject>(Name);
  o->Bitmap->SetPixelFormat(pf24bit);
  o->Bitmap->SetSize(FrameW * static_cast<int>(Colours.size()), FrameH);
  HDC dc = o->Bitmap->Canvas()->Handle();
  for (size_t f = 0; f < Colours.size(); ++f) {
    const RECT r{static_cast<int>(f) * FrameW, 0, static_cast<int>(f + 1) * FrameW, FrameH};
    HBRUSH brush = CreateSolidBrush(Colours[f]);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  o->FrameCount = static_cast<int>(Colours.size());
  return o;
}

const std::vector<COLORREF> HeaderColours = {RGB(240, 10, 10), RGB(10, 240, 10), RGB(10, 10, 240),
                                             RGB(240, 240, 10), RGB(10, 240, 240)};
const std::vector<COLORREF> VertTrack = {RGB(1, 240, 250), RGB(2, 240, 250), RGB(3, 240, 250),
                                         RGB(4, 240, 250)};
const std::vector<COLORREF> HorzTrack = {RGB(250, 240, 1), RGB(250, 240, 2), RGB(250, 240, 3),
                                         RGB(250, 240, 4)};
const std::vector<COLORREF> VertThumb = {RGB(60, 1, 120), RGB(60, 2, 120), RGB(60, 3, 120)};
const std::vector<COLORREF> HorzThumb = {RGB(120, 1, 60), RGB(120, 2, 60), RGB(120, 3, 60)};
std::vector<COLORREF> ArrowColours() {
  std::vector<COLORREF> arrows;
  for (int f = 0; f < 16; ++f) arrows.push_back(RGB(10 + f * 10, 200 - f * 7, 77));
  return arrows;
}

void SolidHeaderAndBars(TSkinData* Data) {
  const int a = GetSystemMetrics(SM_CXHSCROLL);
  Data->Headerbar = Solid("Headerbar", 10, 20, HeaderColours);
  Data->Headerbar->Margins = RECT{0, 0, 0, 0};
  Data->Scrollbar = Solid("Scrollbar", a, a, ArrowColours());
  Data->HorzScroll = Solid("HorzScroll", 8, a, HorzTrack);
  Data->VertScroll = Solid("VertScroll", a, 8, VertTrack);
  Data->HorzScrollThumb = Solid("HorzScrollThumb", 8, a, HorzThumb);
  Data->VertScrollThumb = Solid("VertScrollThumb", a, 8, VertThumb);
}

// What a window paints into a DIB of its size given to WM_PAINT.
std::unique_ptr<MemoryDib> Picture(HWND Window) {
  RECT r{};
  GetClientRect(Window, &r);
  auto dib = std::make_unique<MemoryDib>(r.right, r.bottom);
  dib->Fill(RGB(1, 2, 3));
  SendMessageA(Window, WM_PAINT, reinterpret_cast<WPARAM>(dib->Dc()), 0);
  return dib;
}

int CountOf(const MemoryDib& Dib, const std::vector<COLORREF>& Colours) {
  int n = 0;
  for (COLORREF c : Colours) n += Dib.Count(RECT{0, 0, Dib.Width(), Dib.Height()}, c);
  return n;
}

// A folder of enough files for the list to need its vertical bar in Details view.
struct TFolder {
  std::string Path;
  std::vector<std::string> Files;
  TFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    Path = std::string(temp) + "voded file dialog " + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(Path.c_str(), nullptr);
    for (int i = 0; i < 80; ++i) {
      Files.push_back(Path + "\\part " + std::to_string(1000 + i) + ".txt");
      HANDLE f = CreateFileA(Files.back().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
      if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
    }
  }
  ~TFolder() {
    for (const std::string& file : Files) DeleteFileA(file.c_str());
    RemoveDirectoryA(Path.c_str());
  }
};

// What the dialog showed, gathered on a thread timer inside its modal loop.
struct TWatch {
  static inline int Step = 0;
  static inline DWORD Started = 0;
  static inline HWND Dialog = nullptr, List = nullptr, Header = nullptr;
  static inline bool Skinned = false, Clicked = false, TimedOut = false;
  static inline std::string Missing;
  static inline std::unique_ptr<MemoryDib> HeaderPicture;
  struct TBar {
    bool Vertical;
    RECT Overlay, Native;
    std::unique_ptr<MemoryDib> Picture;
  };
  static inline std::vector<TBar> Bars;

  static bool IsSkinned(HWND Window) { return SendMessageA(Window, CN_SkinQuery, 0, 0) == 1; }
  // The visible scroll bar overlays over the list (siblings of it).
  static std::vector<HWND> Overlays() {
    std::vector<HWND> found;
    const HWND parent = GetParent(List);
    for (HWND h = FindWindowExA(parent, nullptr, "TWScrollbar", nullptr); h;
         h = FindWindowExA(parent, h, "TWScrollbar", nullptr))
      if (IsWindowVisible(h)) found.push_back(h);
    return found;
  }
  static void Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (GetTickCount() - Started > voded::test::kHangBoundMs) {
      TimedOut = true;
      if (Dialog) PostMessageA(Dialog, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    switch (Step) {
      case 0: {  // the dialog is up and skinned: click its Details button
        Dialog = FindWindowA("#32770", Title);
        TVuvAdidForm* skin = Dialog && SkinManager ? SkinManager->FindSkinForm(Dialog) : nullptr;
        if (!skin || skin->FState != fsSkinned) return;
        Skinned = true;
        // Of the dialog's tool bars (the places bar is one), the one with the Details button.
        HWND bar = nullptr;
        LRESULT index = -1;
        for (HWND b = FindWindowExA(Dialog, nullptr, TOOLBARCLASSNAMEA, nullptr); b && index < 0;
             b = FindWindowExA(Dialog, b, TOOLBARCLASSNAMEA, nullptr)) {
          bar = b;
          index = SendMessageA(b, TB_COMMANDTOINDEX, DetailsButton, 0);
        }
        RECT r{};
        if (index < 0 || !SendMessageA(bar, TB_GETITEMRECT, static_cast<WPARAM>(index),
                                       reinterpret_cast<LPARAM>(&r))) {
          Missing = "the dialog's Details button";
          PostMessageA(Dialog, WM_COMMAND, IDCANCEL, 0);
          Step = 3;
          return;
        }
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(bar, WM_LBUTTONUP, 0, at);
        Clicked = true;
        Step = 1;
        return;
      }
      case 1: {  // Details view with its header, both skinned, and the bars' overlays shown
        const HWND view = FindWindowExA(Dialog, nullptr, "SHELLDLL_DefView", nullptr);
        List = view ? FindWindowExA(view, nullptr, WC_LISTVIEWA, nullptr) : nullptr;
        if (!List) return;
        if ((GetWindowLongPtrA(List, GWL_STYLE) & LVS_TYPEMASK) != LVS_REPORT) return;
        Header = reinterpret_cast<HWND>(SendMessageA(List, LVM_GETHEADER, 0, 0));
        if (!Header || !IsWindowVisible(Header) || !IsSkinned(Header) || !IsSkinned(List)) return;
        if ((GetWindowLongPtrA(List, GWL_STYLE) & WS_VSCROLL) == 0) return;
        if (Overlays().empty()) return;
        Step = 2;  // one more turn of the loop, for the paints after the change
        return;
      }
      case 2: {
        HeaderPicture = Picture(Header);
        for (HWND overlay : Overlays()) {
          TBar bar{};
          GetWindowRect(overlay, &bar.Overlay);
          bar.Vertical =
              bar.Overlay.bottom - bar.Overlay.top > bar.Overlay.right - bar.Overlay.left;
          SCROLLBARINFO info{};
          info.cbSize = sizeof info;
          GetScrollBarInfo(List, bar.Vertical ? OBJID_VSCROLL : OBJID_HSCROLL, &info);
          bar.Native = info.rcScrollBar;
          bar.Picture = Picture(overlay);
          Bars.push_back(std::move(bar));
        }
        PostMessageA(Dialog, WM_COMMAND, IDCANCEL, 0);
        Step = 3;
        return;
      }
      default:
        return;
    }
  }
};

TEST_F(ManagerTest, OpenFileDialogDetailsViewShowsTheSkinsHeaderAndScrollBars) {
  StartSkinData(Holder.get(), sfMainform, true, &SolidHeaderAndBars);
  const TFolder folder;
  char file[MAX_PATH] = {};
  OPENFILENAMEA open{};
  open.lStructSize = sizeof open;
  open.lpstrFilter = "Text files\0*.txt\0";
  open.lpstrFile = file;
  open.nMaxFile = MAX_PATH;
  open.lpstrInitialDir = folder.Path.c_str();
  open.lpstrTitle = Title;
  open.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
  TWatch::Started = GetTickCount();
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, &TWatch::Tick);
  GetOpenFileNameA(&open);
  KillTimer(nullptr, timer);
  Pump();

  ASSERT_FALSE(TWatch::TimedOut) << "step " << TWatch::Step << " never finished";
  ASSERT_TRUE(TWatch::Missing.empty()) << "not found: " << TWatch::Missing;
  EXPECT_TRUE(TWatch::Skinned);
  EXPECT_TRUE(TWatch::Clicked);
  ASSERT_TRUE(TWatch::HeaderPicture);

  // The header: its items and the strip after them from [Headerbar] (frame 1, or 2 under the
  // mouse), only the captions in other colours.
  const MemoryDib& header = *TWatch::HeaderPicture;
  const int area = header.Width() * header.Height();
  const int framed = CountOf(header, {HeaderColours[0], HeaderColours[1]});
  EXPECT_GT(framed * 10, area * 7) << framed << " of " << area;
  EXPECT_GT(CountOf(header, {HeaderColours[0]}), 0);

  // The vertical bar: an overlay lying exactly over the system's bar, painted from the skin's
  // track, thumb and arrow frames.
  bool vertical = false;
  for (const TWatch::TBar& bar : TWatch::Bars) {
    SCOPED_TRACE(bar.Vertical ? "vertical" : "horizontal");
    vertical = vertical || bar.Vertical;
    EXPECT_TRUE(EqualRect(&bar.Overlay, &bar.Native));
    const MemoryDib& p = *bar.Picture;
    const int all = p.Width() * p.Height();
    const int track = CountOf(p, bar.Vertical ? VertTrack : HorzTrack);
    const int thumb = CountOf(p, bar.Vertical ? VertThumb : HorzThumb);
    const int arrows = CountOf(p, ArrowColours());
    EXPECT_GT(track, 0);
    EXPECT_GT(thumb, 0);
    EXPECT_GT(arrows, 0);
    EXPECT_GT((track + thumb + arrows) * 10, all * 9)
        << track << "+" << thumb << "+" << arrows << " of " << all;
  }
  EXPECT_TRUE(vertical) << "no vertical bar overlay";
  TWatch::HeaderPicture.reset();
  TWatch::Bars.clear();
}

}  // namespace
}  // namespace managertest
