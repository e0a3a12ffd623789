/*
 * Builds the MDI test harness from plain Win32 windows. A frame class forwards its messages to
 * DefFrameProcA along with the MDI client it finds among its children, and a child class reports
 * each message to gChildSpy before DefMDIChildProcA. StartMdi must run first, since it sets Data,
 * Frame and Client, which NewChild, ActiveChild and the pixel checks then use. The corner checks
 * compare a painted non-client picture with frames cut from the skin's border bitmaps.
 */
#include "mdi_support.h"

namespace managertest {

namespace {

LRESULT CALLBACK FrameProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // The client is looked up on each message instead of being stored, so messages that arrive
  // before the client exists pass a null client.
  HWND client = FindWindowExA(Window, nullptr, "MDIClient", nullptr);
  return DefFrameProcA(Window, client, Msg, WParam, LParam);
}

LRESULT CALLBACK ChildProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (gChildSpy) gChildSpy(Window, Msg, WParam, LParam);
  return DefMDIChildProcA(Window, Msg, WParam, LParam);
}

const char* Register(const char* Name, WNDPROC Proc, int Background) {
  WNDCLASSA wc{};
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // System colour brushes are given as the colour index plus one.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(Background + 1));
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = Name;
  RegisterClassA(&wc);
  return Name;
}

COLORREF BitmapPixel(TBitmap* Bitmap, int X, int Y) {
  return GetPixel(Bitmap->Canvas()->Handle(), X, Y);
}

}  // namespace

const char* MdiFrameClass() {
  // The function-local static registers the class only on the first call; later calls return the
  // same name.
  static const char* name = Register("VodedMdiManagerFrame", FrameProc, COLOR_APPWORKSPACE);
  return name;
}

const char* MdiChildClass() {
  static const char* name = Register("VodedMdiManagerChild", ChildProc, COLOR_WINDOW);
  return name;
}

HMENU MakeFrameMenu(bool WithWindowMenu) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 1001, "&New");
  AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(file), "&File");
  if (WithWindowMenu) {
    HMENU window = CreatePopupMenu();
    AppendMenuA(window, MF_STRING, 1002, "&Tile");
    AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(window), "&Window");
  }
  return bar;
}

void MdiTest::TearDown() {
  gChildSpy = nullptr;
  if (Frame && IsWindow(Frame)) DestroyWindow(Frame);
  Pump();
  ManagerTest::TearDown();
}

void MdiTest::StartMdi(const std::function<void(TSkinData*)>& Configure, bool WithWindowMenu,
                       DWORD ClientStyle, const std::function<void()>& Loaded) {
  // xcMainMenu is included before Configure runs, so Configure can still exclude it.
  Data = StartSkinData(Holder.get(), sfMainform, true, [&](TSkinData* D) {
    D->SkinControls.Include(xcMainMenu);
    if (Configure) Configure(D);
  });
  if (Loaded) Loaded();
  HMENU menu = MakeFrameMenu(WithWindowMenu);
  Frame = CreateWindowExA(0, MdiFrameClass(), "Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40,
                          30, 720, 540, nullptr, menu, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(Frame, nullptr);
  CLIENTCREATESTRUCT ccs{};
  // With the Window menu it is the bar's second popup (index 1), where the client lists its
  // children; their command ids start at 50000.
  ccs.hWindowMenu = WithWindowMenu ? GetSubMenu(menu, 1) : nullptr;
  ccs.idFirstChild = 50000;
  Client = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                           WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE | ClientStyle, 0, 0, 0, 0, Frame,
                           nullptr, GetModuleHandleA(nullptr), &ccs);
  ASSERT_NE(Client, nullptr);
  ShowWindow(Frame, SW_SHOW);
  SetForegroundWindow(Frame);
  // Being a void function, it returns at the first failed ASSERT, leaving later members unset.
  ASSERT_TRUE(PumpUntil([&] {
    TVuvAdidForm* skin = FrameSkin();
    return skin && skin->FState == fsSkinned;
  })) << "the frame was not skinned";
}

HWND MdiTest::NewChild(const char* Title, int X, int Y, int W, int H, DWORD Style) {
  HWND child = CreateMDIWindowA(MdiChildClass(), Title, WS_VISIBLE | Style, X, Y, W, H, Client,
                                GetModuleHandleA(nullptr), 0);
  EXPECT_NE(child, nullptr);
  EXPECT_TRUE(PumpUntil([&] {
    TVuvAdidForm* skin = SkinOf(child);
    return skin && skin->FState == fsSkinned;
  })) << Title
      << " was not skinned";
  return child;
}

std::unique_ptr<voded::test::MemoryDib> MdiTest::PaintFrame(HWND Window) const {
  RECT wr{};
  GetWindowRect(Window, &wr);
  // The DIB covers the whole window rectangle, and RGB(1, 2, 3) marks pixels the skin did not
  // paint.
  auto dib = std::make_unique<voded::test::MemoryDib>(wr.right - wr.left, wr.bottom - wr.top);
  dib->Fill(RGB(1, 2, 3));
  if (TVuvAdidForm* skin = SkinOf(Window)) skin->UpdateNc(dib->Dc());
  return dib;
}

int MdiTest::LeftCornerMismatches(const voded::test::MemoryDib& Dib, int Frame) const {
  TDataSkinBorder* left = Data->BorderLeft.get();
  // The left border bitmap holds its frames side by side. For example, width 20 with FrameCount 2
  // gives w = 10, so frame 2 is read from x = 10.
  const int w = left->Bitmap->Width() / left->FrameCount;
  // Only the top margin rows are compared, cut to the DIB's height.
  const int rows = std::min<int>(left->Margins.top, Dib.Height());
  int mismatches = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < w && x < Dib.Width(); ++x)
      mismatches += Dib.At(x, y) != BitmapPixel(left->Bitmap.get(), (Frame - 1) * w + x, y);
  return mismatches;
}

int MdiTest::LeftCornerFrame(const voded::test::MemoryDib& Dib) const {
  // Frame 1 is tried first, so a picture matching both frames reports 1.
  for (int frame = 1; frame <= 2; ++frame)
    if (LeftCornerMismatches(Dib, frame) == 0) return frame;
  return 0;
}

int MdiTest::TopCornerFrame(const voded::test::MemoryDib& Dib) const {
  TDataSkinBorder* top = Data->BorderTop.get();
  // The top border stacks its frames vertically, so frame 2 starts at y = h.
  const int h = top->Bitmap->Height() / top->FrameCount;
  const int columns = std::min<int>(top->Margins.left, Dib.Width());
  const int rows = std::min<int>(h, Dib.Height());
  for (int frame = 1; frame <= 2; ++frame) {
    int mismatches = 0;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x)
        mismatches += Dib.At(x, y) != BitmapPixel(top->Bitmap.get(), x, (frame - 1) * h + y);
    if (mismatches == 0) return frame;
  }
  return 0;
}

SIZE MdiTest::FrameExtra(HWND Window) {
  RECT wr{}, cr{};
  GetWindowRect(Window, &wr);
  GetClientRect(Window, &cr);
  // The client rectangle starts at 0, 0, so its right and bottom edges are its width and height.
  return SIZE{(wr.right - wr.left) - cr.right, (wr.bottom - wr.top) - cr.bottom};
}

SIZE MdiTest::StandardExtra(HWND Window) {
  RECT r{0, 0, 100, 100};
  // bMenu is FALSE, so a menu bar is not counted in the standard frame.
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrA(Window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(Window, GWL_EXSTYLE)));
  return SIZE{(r.right - r.left) - 100, (r.bottom - r.top) - 100};
}

bool MdiTest::HasRegion(HWND Window) {
  HRGN probe = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn returns ERROR when no region is set; the probe region only receives a copy and is
  // always deleted.
  const bool has = GetWindowRgn(Window, probe) != ERROR;
  DeleteObject(probe);
  return has;
}

HWND MdiTest::ActiveChild(BOOL* Maximised) const {
  // If Maximised is not null, WM_MDIGETACTIVE writes into it whether the active child is
  // maximised.
  return reinterpret_cast<HWND>(
      SendMessageA(Client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(Maximised)));
}

}  // namespace managertest
