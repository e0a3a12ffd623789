// TMemo.Lines on a memo with a window: each change edits only the line it touches, in place,
// and the user's caret and view stay where they were.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Forms.h"
#include "MessageRecorder.h"
#include "StdCtrls.h"

namespace {

struct TMemoCase {
  const char* Name;
  bool WordWrap;
  bool ReadOnly;
};

const TMemoCase kMemos[] = {
    {"plain", false, false},
    {"wrapping", true, false},
    {"read-only", false, true},
};

struct MemoLinesTest : testing::Test {
  // Each call replaces form, so the previous form and the memo it owns are freed; WordWrap,
  // ReadOnly and the scroll bar are set before SetParent, and the form is shown without taking
  // activation.
  TMemo* MakeMemo(const TMemoCase& Case) {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    auto* memo = new TMemo(form.get());
    memo->SetBounds(4, 4, 200, 90);
    memo->SetScrollBars(ssVertical);
    memo->SetWordWrap(Case.WordWrap);
    memo->SetReadOnly(Case.ReadOnly);
    memo->SetParent(form.get());
    ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
    return memo;
  }
  std::unique_ptr<TForm> form;
};

// Reads the edit window itself, not TMemo, so the result is what the control really holds; the
// buffer has one extra byte for the terminating NUL that WM_GETTEXT writes, which the resize drops
// (for "a\r\nb", n is 4 and the buffer 5).
std::string WindowText(HWND Window) {
  const int n = static_cast<int>(SendMessageA(Window, WM_GETTEXTLENGTH, 0, 0));
  std::string text(static_cast<size_t>(n) + 1, '\0');
  SendMessageA(Window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(n));
  return text;
}

// Copies Lines through Count and Get so they compare as one vector against the hand-written lines.
std::vector<std::string> LinesOf(TStrings* Lines) {
  std::vector<std::string> lines;
  for (int i = 0; i < Lines->Count(); ++i) lines.push_back(Lines->Get(i));
  return lines;
}

// EM_GETSEL fills character offsets of the selection's start and end; a plain caret has both
// equal.
std::pair<DWORD, DWORD> Selection(HWND Memo) {
  DWORD start = 0, end = 0;
  SendMessageA(Memo, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

int FirstVisible(HWND Memo) {
  return static_cast<int>(SendMessageA(Memo, EM_GETFIRSTVISIBLELINE, 0, 0));
}

// How many recorded messages have the given message number.
long Count(const TMessageRecorder& Recorder, UINT Msg) {
  return static_cast<long>(std::count_if(Recorder.Entries.begin(), Recorder.Entries.end(),
                                         [Msg](const TMsgEntry& e) { return e.Msg == Msg; }));
}

// Each change from the same start, with the window's text and the lines it must leave
// (written out by hand).
TEST_F(MemoLinesTest, ChangesEditTheLineInPlace) {
  struct TChange {
    const char* Name;
    const char* Start;
    std::function<void(TStrings*)> Apply;
    const char* Text;
    std::vector<std::string> Lines;
  };
  // A final break ends the last line rather than starting an empty one: "a\r\nb\r\n" is lines a
  // and b, so Add("c") gives "a\r\nb\r\nc"; an empty last line therefore needs a trailing break,
  // as in "a\r\nb\r\n\r\n".
  const TChange changes[] = {
      {"add",
       "a\r\nb\r\nc",
       [](TStrings* l) { l->Add("d"); },
       "a\r\nb\r\nc\r\nd",
       {"a", "b", "c", "d"}},
      {"add after a final break",
       "a\r\nb\r\n",
       [](TStrings* l) { l->Add("c"); },
       "a\r\nb\r\nc",
       {"a", "b", "c"}},
      {"add an empty line",
       "a\r\nb",
       [](TStrings* l) { l->Add(""); },
       "a\r\nb\r\n\r\n",
       {"a", "b", ""}},
      {"add to an empty memo", "", [](TStrings* l) { l->Add("a"); }, "a", {"a"}},
      {"insert first",
       "a\r\nb\r\nc",
       [](TStrings* l) { l->Insert(0, "z"); },
       "z\r\na\r\nb\r\nc",
       {"z", "a", "b", "c"}},
      {"insert inside",
       "a\r\nb\r\nc",
       [](TStrings* l) { l->Insert(2, "z"); },
       "a\r\nb\r\nz\r\nc",
       {"a", "b", "z", "c"}},
      {"insert at the end",
       "a\r\nb",
       [](TStrings* l) { l->Insert(2, "z"); },
       "a\r\nb\r\nz",
       {"a", "b", "z"}},
      {"delete first", "a\r\nb\r\nc", [](TStrings* l) { l->Delete(0); }, "b\r\nc", {"b", "c"}},
      {"delete inside", "a\r\nb\r\nc", [](TStrings* l) { l->Delete(1); }, "a\r\nc", {"a", "c"}},
      {"delete last", "a\r\nb\r\nc", [](TStrings* l) { l->Delete(2); }, "a\r\nb", {"a", "b"}},
      {"delete last after an empty line",
       "a\r\n\r\nc",
       [](TStrings* l) { l->Delete(2); },
       "a\r\n\r\n",
       {"a", ""}},
      {"replace",
       "a\r\nb\r\nc",
       [](TStrings* l) { l->Put(1, "bee"); },
       "a\r\nbee\r\nc",
       {"a", "bee", "c"}},
      {"empty the last line", "a\r\nb", [](TStrings* l) { l->Put(1, ""); }, "a\r\n\r\n", {"a", ""}},
      {"move", "a\r\nb\r\nc", [](TStrings* l) { l->Move(0, 2); }, "b\r\nc\r\na", {"b", "c", "a"}},
  };
  // Every change runs on every memo kind, each time on a fresh memo whose start text is put
  // straight into the window.
  for (const TMemoCase& m : kMemos) {
    for (const TChange& c : changes) {
      SCOPED_TRACE(std::string(m.Name) + ": " + c.Name);
      TMemo* memo = MakeMemo(m);
      SetWindowTextA(memo->Handle(), c.Start);
      TMessageRecorder recorder;
      // The spy is installed only after the start text, so it records just the change's messages;
      // any WM_SETTEXT among them would mean the whole text was replaced.
      TWindowProcSpy spy(memo, recorder, "memo");
      c.Apply(memo->Lines());
      EXPECT_EQ(WindowText(memo->Handle()), c.Text);
      EXPECT_EQ(LinesOf(memo->Lines()), c.Lines);
      EXPECT_EQ(Count(recorder, WM_SETTEXT), 0) << "the whole text was sent again";
    }
  }
}

// The user scrolled down and put the caret into a line; lines added at the end, changed below
// the view or put above it leave the caret on the same text and the view on the same lines.
TEST_F(MemoLinesTest, CaretAndViewStayWhereTheUserLeftThem) {
  for (const TMemoCase& m : kMemos) {
    SCOPED_TRACE(m.Name);
    TMemo* memo = MakeMemo(m);
    std::string text;
    for (int i = 0; i < 40; ++i) text += (i ? "\r\n" : "") + ("line " + std::to_string(i));
    memo->SetText(text);
    const HWND w = memo->Handle();
    // Ten line-downs scroll the view, so first must be above zero for the later checks to mean
    // anything.
    for (int i = 0; i < 10; ++i) SendMessageA(w, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    const int first = FirstVisible(w);
    ASSERT_GT(first, 0);
    // A click in the memo's first visible line places the caret there.
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
    SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(20, 5));
    const auto caret = Selection(w);
    // The four characters at the caret are kept to check later that the caret sits on the same
    // text.
    const std::string atCaret = WindowText(w).substr(caret.first, 4);
    ASSERT_GE(static_cast<int>(SendMessageA(w, EM_LINEFROMCHAR, caret.first, 0)), first);

    TMessageRecorder recorder;
    TWindowProcSpy spy(memo, recorder, "memo");
    for (int i = 0; i < 5; ++i) memo->Lines()->Add("more " + std::to_string(i));
    // Five adds make 45 lines; the changed line is twenty below the first visible one.
    memo->Lines()->Put(first + 20, "changed below");
    EXPECT_EQ(Selection(w), caret);
    EXPECT_EQ(FirstVisible(w), first);

    memo->Lines()->Insert(0, "top");  // one line above: everything moves down by it
    memo->Lines()->Delete(1);         // and back up
    memo->Lines()->Insert(1, "new second");
    const DWORD shift =
        static_cast<DWORD>(std::string("top\r\n").size() + std::string("new second\r\n").size() -
                           std::string("line 0\r\n").size());
    EXPECT_EQ(Selection(w), std::make_pair(caret.first + shift, caret.second + shift));
    EXPECT_EQ(WindowText(w).substr(caret.first + shift, 4), atCaret);
    EXPECT_EQ(FirstVisible(w), first + 1);
    EXPECT_EQ(Count(recorder, WM_SETTEXT), 0);
    EXPECT_EQ(memo->Lines()->Count(), 46);
  }
}

}  // namespace
