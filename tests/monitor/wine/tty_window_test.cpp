// The terminal text window, driven by messages to a real window and checked through its
// state, its text and its pixels printed into a memory DIB.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "gdi_counter.h"
#include "memory_dib.h"
#include "test_support.h"
#include "tty_window.h"

namespace voded {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGreen = RGB(0, 128, 0);

// A memory DIB the window prints itself into, read as 8 x 8 text cells.
class Picture : public test::MemoryDib {
 public:
  using MemoryDib::MemoryDib;
  // Pixels of the text cell at column `column` of row `row` equal to `colour`.
  int CountInCell(int column, int row, COLORREF colour) const {
    int n = 0;
    for (int y = row * 8; y < row * 8 + 8 && y < Height(); ++y) {
      for (int x = column * 8; x < column * 8 + 8 && x < Width(); ++x) n += At(x, y) == colour;
    }
    return n;
  }
  bool Inked(int column, int row) const { return CountInCell(column, row, kBlack) > 0; }
  // The pixels of one row of cells, for comparing rows of two pictures.
  std::vector<COLORREF> Row(int row, int columns) const {
    std::vector<COLORREF> pixels;
    for (int y = row * 8; y < row * 8 + 8; ++y) {
      for (int x = 0; x < columns * 8; ++x) pixels.push_back(At(x, y));
    }
    return pixels;
  }
};

// A visible terminal window of 20 x 10 cells; its last row never counts as fitting, so
// nine rows show.
class TtyWindowTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 80;
  static constexpr int kRows = 9;

  TtyWindowTest() { window_ = Create(sizeof(LONG_PTR)); }
  ~TtyWindowTest() override {
    if (IsWindow(window_)) DestroyWindow(window_);
    SetTtyDocumentOpener(nullptr);
  }

  // A window of the registered class, or with `extra_bytes` of extra storage a class of
  // its own named `class_name`.
  static HWND Create(int extra_bytes, const char* class_name = kTtyClassName) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (extra_bytes == static_cast<int>(sizeof(LONG_PTR))) {
      EXPECT_NE(RegisterTtyWindowClass(instance), 0);
      class_name = kTtyClassName;
    } else {
      WNDCLASSA wc{};
      wc.lpfnWndProc = TTY_ControlWndProc;
      wc.cbWndExtra = extra_bytes;
      wc.hInstance = instance;
      wc.lpszClassName = class_name;
      RegisterClassA(&wc);
    }
    // Shown without activation: an active window would get the focus and its scroll bars.
    HWND window = CreateWindowExA(WS_EX_NOACTIVATE, class_name, "tty", WS_POPUP, 20, 20, kWidth,
                                  kHeight, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    return window;
  }

  void Append(const std::string& text, HWND window = nullptr) {
    SendMessageA(window ? window : window_, WM_TTY_APPEND, text.size(),
                 reinterpret_cast<LPARAM>(text.data()));
  }
  TtyStatus Status() const {
    TtyStatus s;
    EXPECT_TRUE(TtyGetStatus(window_, &s));
    return s;
  }
  std::string Text() const {
    std::string text(Status().length, '?');
    text.resize(TtyCopyText(window_, text.data(), text.size()));
    return text;
  }
  void Print(const Picture& picture, HWND window = nullptr) const {
    SendMessageA(window ? window : window_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(picture.Dc()),
                 PRF_CLIENT);
    GdiFlush();
  }
  void Tick() { SendMessageA(window_, WM_TIMER, 0, 0); }
  void Scroll(UINT message, int request, int position = 0) {
    SendMessageA(window_, message, MAKEWPARAM(request, position), 0);
  }
  // The focus messages go straight to the window: activating a window under Wine without a
  // window manager makes its destruction wait 2 s.
  void Focus() {
    SendMessageA(window_, WM_SETFOCUS, 0, 0);
    ASSERT_TRUE(Status().focused);
  }
  // Appends lines "L0" .. "L<n-1>", each sent on its own.
  void AppendLines(int n, int first = 0) {
    for (int i = first; i < first + n; ++i) {
      Append((i == 0 ? "L" : "\nL") + std::to_string(i));
    }
  }

  HWND window_ = nullptr;
};

TEST_F(TtyWindowTest, TwoLinesAndTheCaret) {
  ASSERT_TRUE(IsWindow(window_));
  Append("a\nb");
  EXPECT_EQ(Text(), std::string("a\0b", 3));
  TtyStatus s = Status();
  EXPECT_TRUE(s.end_reached);
  EXPECT_EQ(s.caret_x, 8);
  EXPECT_EQ(s.caret_y, 8);

  Picture picture(kWidth, kHeight);
  Print(picture);
  EXPECT_TRUE(picture.Inked(0, 0));
  EXPECT_TRUE(picture.Inked(0, 1));
  EXPECT_FALSE(picture.Inked(1, 0));
  EXPECT_FALSE(picture.Inked(1, 1));
  EXPECT_FALSE(picture.Inked(0, 2));
  EXPECT_EQ(picture.At(kWidth - 1, kHeight - 1), kWhite);

  Append("\n");
  s = Status();
  EXPECT_EQ(s.caret_x, 0);
  EXPECT_EQ(s.caret_y, 16);
}

TEST_F(TtyWindowTest, CaretBlinksGreenOnlyWithTheFocus) {
  Append("ab");
  Picture picture(kWidth, kHeight);
  Tick();  // unfocused: the caret cell is drawn in the background colour
  EXPECT_TRUE(Status().caret_shown);
  Print(picture);
  EXPECT_EQ(picture.CountInCell(2, 0, kWhite), 64);

  Tick();
  EXPECT_FALSE(Status().caret_shown);
  Focus();
  Tick();
  EXPECT_TRUE(Status().caret_shown);
  Print(picture);
  EXPECT_EQ(picture.CountInCell(2, 0, kGreen), 64);
  EXPECT_TRUE(picture.Inked(1, 0));
  Tick();
  Print(picture);
  EXPECT_EQ(picture.CountInCell(2, 0, kWhite), 64);
}

TEST_F(TtyWindowTest, CrLfEqualsLf) {
  const char* inputs[] = {"x\ny\n", "x\r\ny\r\n", "x\r\r\ny\n\r"};
  std::vector<std::string> texts;
  for (const char* input : inputs) {
    SendMessageA(window_, WM_TTY_CLEAR, 0, 0);
    Append(input);
    texts.push_back(Text());
  }
  for (const auto& text : texts) EXPECT_EQ(text, std::string("x\0y\0", 4));
}

TEST_F(TtyWindowTest, FollowsTheEndOfTheText) {
  AppendLines(30);
  const TtyStatus s = Status();
  EXPECT_TRUE(s.end_reached);
  EXPECT_GT(s.top, 0u);
  EXPECT_LT(s.caret_y / 8, kRows);

  // The last row in view is the newest line, drawn as in a window that holds only it.
  HWND reference = Create(sizeof(LONG_PTR));
  Append("L29", reference);
  Picture shown(kWidth, kHeight), alone(kWidth, kHeight);
  Print(shown);
  Print(alone, reference);
  EXPECT_EQ(shown.Row(s.caret_y / 8, 20), alone.Row(0, 20));
  DestroyWindow(reference);
}

TEST_F(TtyWindowTest, ScrollingPausesFollowingThenTheViewJumpsBack) {
  // The pause is timed on TickCount2ms; this clock stands still unless the test moves it.
  test::FakeTickCount2ms clock(1000);
  AppendLines(30);
  const std::uint32_t following_top = Status().top;
  Scroll(WM_VSCROLL, SB_LINEUP);
  TtyStatus s = Status();
  EXPECT_TRUE(s.following_paused);
  EXPECT_EQ(s.pause_deadline, 1000u + 2500u) << "about 5 s in 2 ms units";
  EXPECT_LT(s.top, following_top);
  const std::uint32_t scrolled_top = s.top;

  AppendLines(5, 30);
  s = Status();
  EXPECT_EQ(s.top, scrolled_top) << "new text does not move the view while paused";
  EXPECT_FALSE(s.end_reached);
  Tick();
  EXPECT_TRUE(Status().following_paused);

  // Following resumes only once the clock has passed the deadline.
  clock.Set(1000 + 2500);
  Tick();
  EXPECT_TRUE(Status().following_paused) << "at the deadline, not yet past it";
  EXPECT_EQ(Status().top, scrolled_top);
  clock.Set(1000 + 2501);
  Tick();
  s = Status();
  EXPECT_FALSE(s.following_paused);
  EXPECT_EQ(s.pause_deadline, 0u);
  EXPECT_TRUE(s.end_reached);
  EXPECT_GT(s.top, following_top);
  std::string text = Text();
  EXPECT_EQ(text.substr(text.size() - 3), "L34");
}

TEST_F(TtyWindowTest, EachScrollMovesThePauseDeadline) {
  test::FakeTickCount2ms clock(50);
  AppendLines(30);
  Scroll(WM_VSCROLL, SB_LINEUP);
  EXPECT_EQ(Status().pause_deadline, 50u + 2500u);
  clock.Set(2000);
  Scroll(WM_HSCROLL, SB_LINERIGHT);
  EXPECT_EQ(Status().pause_deadline, 2000u + 2500u);
  clock.Set(2551);  // past the first deadline, not the second
  Tick();
  EXPECT_TRUE(Status().following_paused);
  clock.Set(4501);
  Tick();
  EXPECT_FALSE(Status().following_paused);
}

TEST_F(TtyWindowTest, DropsTheOldestTenthAndKeepsShowingTheEnd) {
  // 1817 lines of 9 bytes reach 16353 bytes, just below the drop.
  std::string block;
  for (int i = 0; i < 1817; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "%sL%07d", i == 0 ? "" : "\n", i);
    block += line;
  }
  Append(block);
  EXPECT_EQ(Status().length, 16353u - 1);  // the last line has no terminator yet
  Append("\nL-newest");
  const TtyStatus s = Status();
  // 1638 + 9 bytes reach into line 183, whose end (1655) is where the cut falls.
  EXPECT_EQ(s.length, 16352u - 1655 + 9);
  const std::string text = Text();
  EXPECT_EQ(text[0], '\0');
  EXPECT_EQ(text.substr(text.size() - 8), "L-newest");
  EXPECT_TRUE(s.end_reached);
  EXPECT_LT(s.caret_y / 8, kRows);
  Picture picture(kWidth, kHeight);
  Print(picture);
  EXPECT_TRUE(picture.Inked(0, s.caret_y / 8));
}

std::vector<std::string> g_opened;
bool NoteOpened(HWND, const char* path, int show) {
  g_opened.push_back(path);
  return show == SW_SHOWNORMAL;
}

TEST_F(TtyWindowTest, F1SavesTheTextWithCrLfAndOpensIt) {
  g_opened.clear();
  SetTtyDocumentOpener(NoteOpened);
  SendMessageA(window_, WM_KEYDOWN, VK_F1, 0);
  EXPECT_TRUE(g_opened.empty()) << "an empty window saves nothing";

  Append("first\nsecond\r\n\nlast");
  Append("x", nullptr);
  SendMessageA(window_, WM_KEYDOWN, VK_F1, 0);
  ASSERT_EQ(g_opened.size(), 1u);
  const std::string path = g_opened[0];
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  EXPECT_EQ(path.rfind(temp, 0), 0u) << path;
  EXPECT_EQ(path.substr(path.size() - 4), ".TXT");
  EXPECT_EQ(path.find("\\\\"), std::string::npos) << path;
  EXPECT_EQ(test::ReadText(path), "first\r\nsecond\r\n\r\nlastx");
  DeleteFileA(path.c_str());
}

TEST_F(TtyWindowTest, WheelNotchesScrollOneLine) {
  const struct {
    int delta;
    int lines;  // + down, - up
  } cases[] = {{60, 0}, {-60, 0}, {120, -1}, {240, -1}, {-120, +1}, {-480, +1}};
  for (const auto& c : cases) {
    SendMessageA(window_, WM_TTY_CLEAR, 0, 0);
    Append("a\nb\nc\nd");
    Scroll(WM_VSCROLL, SB_THUMBPOSITION, 3);  // top at the second line end (3)
    ASSERT_EQ(Status().top, 3u);
    SendMessageA(window_, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)), 0);
    const std::uint32_t expected = c.lines < 0 ? 1u : c.lines > 0 ? 5u : 3u;
    EXPECT_EQ(Status().top, expected) << "delta " << c.delta;
  }
}

TEST_F(TtyWindowTest, VerticalAndHorizontalRequests) {
  Append("ab\ncd\nef\ngh");  // line ends at 2, 5, 8
  const struct {
    UINT message;
    int request, position;
    std::uint32_t top;
    int offset;
  } steps[] = {
      {WM_VSCROLL, SB_LINEDOWN, 0, 2, 0},      {WM_VSCROLL, SB_PAGEDOWN, 0, 5, 0},
      {WM_VSCROLL, SB_LINEDOWN, 0, 8, 0},      {WM_VSCROLL, SB_LINEDOWN, 0, 8, 0},
      {WM_VSCROLL, SB_LINEUP, 0, 5, 0},        {WM_VSCROLL, SB_THUMBTRACK, 0, 2, 0},
      {WM_VSCROLL, SB_THUMBPOSITION, 9, 2, 0},  // no line end after 9: not moved
      {WM_VSCROLL, SB_PAGEUP, 0, 0, 0},        {WM_VSCROLL, SB_LINEUP, 0, 0, 0},
      {WM_HSCROLL, SB_LINELEFT, 0, 0, 0},      {WM_HSCROLL, SB_LINERIGHT, 0, 0, 8},
      {WM_HSCROLL, SB_PAGERIGHT, 0, 0, 16},    {WM_HSCROLL, SB_PAGELEFT, 0, 0, 8},
      {WM_HSCROLL, SB_THUMBTRACK, 40, 0, 320}, {WM_HSCROLL, SB_THUMBPOSITION, 0, 0, 0},
  };
  int i = 0;
  for (const auto& step : steps) {
    Scroll(step.message, step.request, step.position);
    const TtyStatus s = Status();
    EXPECT_EQ(s.top, step.top) << "step " << i;
    EXPECT_EQ(s.horizontal_offset, step.offset) << "step " << i;
    EXPECT_TRUE(s.following_paused);
    ++i;
  }
}

TEST_F(TtyWindowTest, ScrollBarsShowOnlyWithTheFocus) {
  Append("a\nb\nc");
  int low = -1, high = -1;
  GetScrollRange(window_, SB_VERT, &low, &high);
  EXPECT_EQ(high, 0);
  Focus();
  GetScrollRange(window_, SB_VERT, &low, &high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 5);
  GetScrollRange(window_, SB_HORZ, &low, &high);
  EXPECT_EQ(high, 2560);
  Append("\nd");
  GetScrollRange(window_, SB_VERT, &low, &high);
  EXPECT_EQ(high, 7);

  SendMessageA(window_, WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(Status().focused);
  GetScrollRange(window_, SB_VERT, &low, &high);
  EXPECT_EQ(high, 0);
  GetScrollRange(window_, SB_HORZ, &low, &high);
  EXPECT_EQ(high, 0);
}

TEST_F(TtyWindowTest, CaretIsKeptInViewHorizontally) {
  Append(std::string(40, 'w'));  // caret at x 320 in a 160-pixel window
  Tick();
  EXPECT_EQ(Status().horizontal_offset, 320 - 16);
  SendMessageA(window_, WM_TTY_CLEAR, 0, 0);
  Picture picture(kWidth, kHeight);
  Print(picture);  // paints end_reached again from the empty text
  SendMessageA(window_, WM_PAINT, reinterpret_cast<WPARAM>(picture.Dc()), 0);
  Append("v");
  Tick();
  EXPECT_EQ(Status().horizontal_offset, 0);
}

TEST_F(TtyWindowTest, BadAppendsAreIgnored) {
  SendMessageA(window_, WM_TTY_APPEND, 5, 0);
  SendMessageA(window_, WM_TTY_APPEND_OWNED, 5, 0);
  EXPECT_EQ(Status().length, 0u);
  // 3357 with count 0 only frees the text.
  char* owned = static_cast<char*>(std::malloc(4));
  std::memcpy(owned, "abc", 4);
  SendMessageA(window_, WM_TTY_APPEND_OWNED, 0, reinterpret_cast<LPARAM>(owned));
  EXPECT_EQ(Status().length, 0u);
}

TEST_F(TtyWindowTest, OwnedTextsPostedFromAnotherThread) {
  std::thread host([window = window_] {
    for (int i = 0; i < 3; ++i) {
      const char* piece = i < 2 ? "t\n" : "t";
      char* text = static_cast<char*>(std::malloc(3));
      std::memcpy(text, piece, std::strlen(piece) + 1);
      PostMessageA(window, WM_TTY_APPEND_OWNED, 2, reinterpret_cast<LPARAM>(text));
    }
  });
  host.join();
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_EQ(Text(), std::string("t\0t\0t", 5));
}

TEST_F(TtyWindowTest, TypedCharactersAndClear) {
  for (char c : std::string("ok!")) SendMessageA(window_, WM_CHAR, static_cast<BYTE>(c), 0);
  SendMessageA(window_, WM_CHAR, 0x100, 0);  // low byte 0: not queued
  EXPECT_EQ(Status().input_waiting, 3u);
  char typed[8];
  ASSERT_EQ(TtyTakeInput(window_, typed, sizeof typed), 3u);
  EXPECT_EQ(std::string(typed, 3), "ok!");

  Append("a\nb");
  SendMessageA(window_, WM_CHAR, 'z', 0);
  SendMessageA(window_, WM_TTY_CLEAR, 0, 0);
  const TtyStatus s = Status();
  EXPECT_EQ(s.length, 0u);
  EXPECT_EQ(s.top, 0u);
  EXPECT_EQ(s.input_waiting, 0u);
  EXPECT_FALSE(s.end_reached);
  Picture picture(kWidth, kHeight);
  Print(picture);
  EXPECT_FALSE(picture.Inked(0, 0));
}

TEST_F(TtyWindowTest, CloseDestroysTheWindow) {
  SendMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window_));
  TtyStatus s;
  EXPECT_FALSE(TtyGetStatus(window_, &s));
}

bool OpenNothing(HWND, const char* path, int) {
  return DeleteFileA(path) != FALSE;
}

TEST_F(TtyWindowTest, LeavesNoGdiObjectsBehind) {
  SetTtyDocumentOpener(OpenNothing);
  const auto cycle = [this] {
    HWND window = Create(sizeof(LONG_PTR));
    for (int i = 0; i < 20; ++i) Append("line " + std::to_string(i) + "\n", window);
    SendMessageA(window, WM_SETFOCUS, 0, 0);
    SendMessageA(window, WM_TIMER, 0, 0);
    SendMessageA(window, WM_VSCROLL, SB_LINEUP, 0);
    Picture picture(kWidth, kHeight);
    Print(picture, window);
    SendMessageA(window, WM_KEYDOWN, VK_F1, 0);
    SendMessageA(window, WM_TTY_CLEAR, 0, 0);
    UpdateWindow(window);
    DestroyWindow(window);
  };
  cycle();  // the first window makes what the process keeps
  const voded::test::GdiLeakScope scope;
  for (int i = 0; i < 3; ++i) cycle();
  EXPECT_TRUE(scope.NothingGrew());
}

// Hosts may register the class with as little as 4 bytes of extra storage (or none), too
// little for a pointer: the window keeps its state elsewhere and works all the same.
TEST_F(TtyWindowTest, ClassesWithLessThanAPointerOfExtraStorageWorkAlike) {
  SetTtyDocumentOpener(NoteOpened);
  Append("ab\ncd\n");
  const TtyStatus wide = Status();
  Picture reference(kWidth, kHeight);
  Print(reference);
  for (int extra : {4, 0}) {
    SCOPED_TRACE(extra);
    HWND small = Create(extra, extra == 4 ? "voded_tty_4" : "voded_tty_0");
    ASSERT_TRUE(IsWindow(small));
    Append("ab\ncd\n", small);
    TtyStatus s;
    ASSERT_TRUE(TtyGetStatus(small, &s));
    EXPECT_EQ(s.length, wide.length);
    EXPECT_EQ(s.caret_x, wide.caret_x);
    EXPECT_EQ(s.caret_y, wide.caret_y);
    EXPECT_TRUE(s.end_reached);
    char text[16] = {};
    EXPECT_EQ(std::string(text, TtyCopyText(small, text, sizeof text)), std::string("ab\0cd\0", 6));
    Picture picture(kWidth, kHeight);
    Print(picture, small);
    EXPECT_EQ(picture.Row(0, 20), reference.Row(0, 20));
    EXPECT_EQ(picture.Row(1, 20), reference.Row(1, 20));

    // Owned texts are taken and freed, typed characters queued, F1 saves.
    char* owned = static_cast<char*>(std::malloc(2));
    std::memcpy(owned, "x", 2);
    SendMessageA(small, WM_TTY_APPEND_OWNED, 1, reinterpret_cast<LPARAM>(owned));
    SendMessageA(small, WM_CHAR, 'q', 0);
    ASSERT_TRUE(TtyGetStatus(small, &s));
    EXPECT_EQ(s.length, wide.length + 1);
    EXPECT_EQ(s.input_waiting, 1u);
    g_opened.clear();
    SendMessageA(small, WM_KEYDOWN, VK_F1, 0);
    ASSERT_EQ(g_opened.size(), 1u);
    EXPECT_EQ(test::ReadText(g_opened[0]), "ab\r\ncd\r\nx");
    DeleteFileA(g_opened[0].c_str());
    SendMessageA(small, WM_TTY_CLEAR, 0, 0);
    ASSERT_TRUE(TtyGetStatus(small, &s));
    EXPECT_EQ(s.length, 0u);

    SendMessageA(small, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(small));
    EXPECT_FALSE(TtyGetStatus(small, &s));
  }
}

TEST(TtyWindowClass, RegistrationIsRepeatable) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  const ATOM first = RegisterTtyWindowClass(instance);
  ASSERT_NE(first, 0);
  EXPECT_EQ(RegisterTtyWindowClass(instance), first);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  ASSERT_TRUE(GetClassInfoExA(instance, "ZO2004TTY_CLASS", &wc));
  EXPECT_GE(wc.cbWndExtra, 4);
  EXPECT_EQ(wc.lpfnWndProc, &TTY_ControlWndProc);
}

}  // namespace
}  // namespace voded
