// The form skin's place in front of its window: which messages it keeps and which reach the
// window's own procedure (window level) and the form's WindowProc (framework level), the
// engine's private messages, CN_NOTIFY sharing a number with one of them, and letting go.
#include <gtest/gtest.h>

#include <vector>

#include "MessageRecorder.h"
#include "SkinMessages.h"
#include "SubclassChain.h"
#include "form_skin_fixture.h"

using namespace formtest;

namespace {

// One recorded message, keeping just enough for Count to match by number alone or by number and
// lParam.
struct TSeen {
  UINT Msg;
  LPARAM LParam;
};

// Notes every message that reaches the window's procedure below the form skin.
class TWindowSpy {
 public:
  // The property is set before the procedure is swapped so that Proc, being static, can find the
  // spy from the handle. FOld keeps the replaced procedure for CallWindowProcA.
  explicit TWindowSpy(HWND Window) : FWindow(Window) {
    SetPropA(Window, "VodedWindowSpy", this);
    FOld = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  // Only the property is removed, and only while the window still exists, because WM_NCDESTROY has
  // already removed it otherwise.
  ~TWindowSpy() {
    if (IsWindow(FWindow)) RemovePropA(FWindow, "VodedWindowSpy");
  }
  TWindowSpy(const TWindowSpy&) = delete;
  TWindowSpy& operator=(const TWindowSpy&) = delete;
  int Count(UINT Msg) const {
    int n = 0;
    for (const TSeen& s : Seen) n += s.Msg == Msg;
    return n;
  }
  WNDPROC Old() const { return FOld; }
  std::vector<TSeen> Seen;

 private:
  // Each message is recorded before it is forwarded, so the count shows arrival at this level
  // whatever the old procedure then does.
  static LRESULT CALLBACK Proc(HWND W, UINT M, WPARAM WP, LPARAM LP) {
    auto* self = static_cast<TWindowSpy*>(GetPropA(W, "VodedWindowSpy"));
    if (!self) return DefWindowProcA(W, M, WP, LP);
    self->Seen.push_back({M, LP});
    // The old procedure is read before the property goes on WM_NCDESTROY, so that last message is
    // still forwarded through it.
    WNDPROC old = self->FOld;
    if (M == WM_NCDESTROY) RemovePropA(W, "VodedWindowSpy");
    return CallWindowProcA(old, W, M, WP, LP);
  }
  HWND FWindow;
  WNDPROC FOld = nullptr;
};

// Notes every message that reaches a control's WindowProc, with its lParam. It stands in the
// chain the way the skins do: whoever subclassed after it still calls it once it is gone, so
// it leaves as a pass-through instead of putting back what it found.
class TWindowProcNotes {
 public:
  // Proc is hooked into the control's WindowProc chain through TControlSubclass, and FLink.CallOld
  // passes each message on after it is noted.
  explicit TWindowProcNotes(TControl* Control)
      : FLink(Control, MakeMethod<&TWindowProcNotes::Proc>(this)) {}
  TWindowProcNotes(const TWindowProcNotes&) = delete;
  TWindowProcNotes& operator=(const TWindowProcNotes&) = delete;
  // Matching on lParam as well tells a signed engine message (lParam SkinSignature) from the same
  // number carrying other data.
  int Count(UINT Msg, LPARAM LParam) const {
    int n = 0;
    for (const TSeen& s : Seen) n += s.Msg == Msg && s.LParam == LParam;
    return n;
  }
  int Count(UINT Msg) const {
    int n = 0;
    for (const TSeen& s : Seen) n += s.Msg == Msg;
    return n;
  }
  std::vector<TSeen> Seen;
  std::function<void(TMessage&)> Before;

 private:
  // Before runs between noting and forwarding, so a test can read state while the message is still
  // on its way, or throw out of the chain.
  void Proc(TMessage& M) {
    Seen.push_back({M.Msg, M.LParam});
    if (Before) Before(M);
    FLink.CallOld(M);
  }
  TControlSubclass FLink;  // last: leaves before the notes go
};

class FormMessages : public TSkinnedFormTest {};

TEST_F(FormMessages, EachMessageReachesTheLevelsTheSkinLeavesItTo) {
  // The spy and the notes go in before Skin(), so the skin sits in front of both and decides which
  // messages reach them.
  TWindowSpy window(Handle());
  TWindowProcNotes framework(Form);
  Skin();
  struct TCase {
    const char* Name;
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    int AtWindow, AtFramework;
  };
  const TCase cases[] = {
      {"frame paint, done by the skin", WM_NCPAINT, 1, 0, 0, 0},
      {"activation look, done by the skin", WM_NCACTIVATE, TRUE, 0, 0, 0},
      {"skin query, answered by the skin", CN_SkinQuery, 0, 0, 0, 0},
      {"signed frame paint, framework level", CN_SkinPaintNC, 0, SkinSignature, 1, 0},
      {"signed form query, framework level", CN_SkinFormQuery, 0, SkinSignature, 1, 0},
      {"signed after-skin goes on", CN_SkinAfterSkin, 0, SkinSignature, 1, 1},
      {"size, once to each", WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200), 1, 1},
      {"background, passed on first", WM_ERASEBKGND, 0, 0, 1, 1},
      {"an application message", WM_APP + 5, 1, 2, 1, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    window.Seen.clear();
    framework.Seen.clear();
    // WM_ERASEBKGND needs a real device context in wParam, so that row gets the window's DC and
    // releases it right after the send; every other row sends its own wParam.
    HDC dc = c.Msg == WM_ERASEBKGND ? GetDC(Handle()) : nullptr;
    SendMessageA(Handle(), c.Msg, dc ? reinterpret_cast<WPARAM>(dc) : c.WParam, c.LParam);
    if (dc) ReleaseDC(Handle(), dc);
    EXPECT_EQ(window.Count(c.Msg), c.AtWindow);
    EXPECT_EQ(framework.Count(c.Msg), c.AtFramework);
  }
  Pump();  // the after-skin message that the skin query posted
  // Only one is expected: the copy sent by the after-skin row was cleared with the logs at the
  // next row, so this count covers the posted copy alone.
  EXPECT_EQ(framework.Count(CN_SkinAfterSkin, SkinSignature), 1);
}

TEST_F(FormMessages, SignedFamilyAnswersWithTheSignatureOnly) {
  Skin();
  struct TCase {
    UINT Msg;
    LPARAM LParam;
    LRESULT Answer;
  };
  const TCase cases[] = {
      {CN_SkinFormQuery, SkinSignature, SkinSignature},
      {CN_SkinFormQuery, 5, 1},
      {CN_SkinPaintNC, SkinSignature, SkinSignature},
      {CN_SkinPaintNC, 7, 0},
      {CN_SkinQuery, 0, 1},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(SendMessageA(Handle(), c.Msg, 0, c.LParam), c.Answer)
        << "message " << c.Msg << " lParam " << c.LParam;
}

TEST_F(FormMessages, AfterSkinAndTheNotifyReflectionShareANumberAndBothArrive) {
  // With the numbers equal, the checks below show the skin tells the two apart by lParam, taking
  // the signed one and leaving a foreign lParam alone.
  static_assert(CN_SkinAfterSkin == CN_NOTIFY);
  auto* panel = new TPanel(Form);
  panel->SetParent(Form);
  panel->SetBounds(10, 10, 100, 40);
  TWindowProcNotes formNotes(Form);
  TWindowProcNotes panelNotes(panel);
  Skin();
  // Skinning announced itself to the form, signed.
  EXPECT_EQ(formNotes.Count(CN_SkinAfterSkin, SkinSignature), 1);

  // A child's notification is still reflected to the child with its own NMHDR.
  NMHDR header{panel->Handle(), 77, NM_CLICK};
  // The NMHDR names the panel's handle, so the framework reflects it to the panel as CN_NOTIFY
  // with the same pointer, and Count matches it by that lParam.
  SendMessageA(Handle(), WM_NOTIFY, 77, reinterpret_cast<LPARAM>(&header));
  EXPECT_EQ(panelNotes.Count(CN_NOTIFY, reinterpret_cast<LPARAM>(&header)), 1);

  // The same number with a foreign lParam reaches the form untouched.
  formNotes.Seen.clear();
  SendMessageA(Handle(), CN_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
  EXPECT_EQ(formNotes.Count(CN_NOTIFY, reinterpret_cast<LPARAM>(&header)), 1);
}

TEST_F(FormMessages, NotesThatLeaveUnderTheSkinLeaveTheSkinInPlace) {
  {
    // These notes sit below the skin and are destroyed while the skin is still above them. Because
    // they leave as a pass-through, the skin keeps getting messages, and notes added later still
    // see them.
    TWindowProcNotes notes(Form);
    Skin();
  }
  // The framework level still answers: the notes did not cut the skin out of the chain.
  EXPECT_EQ(SendMessageA(Handle(), CN_SkinFormQuery, 0, SkinSignature), SkinSignature);
  TWindowProcNotes after(Form);
  SendMessageA(Handle(), WM_APP + 3, 0, 4);
  EXPECT_EQ(after.Count(WM_APP + 3, 4), 1);
}

// Takes exceptions that reach the framework's window procedure boundary (instead of a
// message box) and counts them.
class TExceptionNotes {
 public:
  // The previous handler is saved before being replaced; the destructor puts it back.
  TExceptionNotes() {
    FSaved = Application->OnException;
    Application->OnException = MakeMethod<&TExceptionNotes::Caught>(this);
  }
  ~TExceptionNotes() { Application->OnException = FSaved; }
  TExceptionNotes(const TExceptionNotes&) = delete;
  TExceptionNotes& operator=(const TExceptionNotes&) = delete;
  int Count = 0;

 private:
  void Caught(TObject*, Exception*) { ++Count; }
  TExceptionEvent FSaved;
};

TEST_F(FormMessages, FramePaintingIsOffOnlyWhileTheMenuChangeRuns) {
  Skin();
  TExceptionNotes exceptions;
  TWindowProcNotes notes(Form);
  // The handler returns in one round and throws in the other. Both rounds need NcPaintEnabled at 0
  // inside the handler and back at 1 afterwards, so the value is restored even when an exception
  // passes. The final count of 1 shows that only the throwing round reached OnException.
  for (bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "handler throws" : "handler returns");
    // -1 means Before never saw CM_MENUCHANGED, and that fails the check for 0.
    int during = -1;
    notes.Before = [&](TMessage& M) {
      if (M.Msg != CM_MENUCHANGED) return;
      during = Data->NcPaintEnabled;
      if (throws) throw Exception("menu change failed");
    };
    SendMessageA(Handle(), CM_MENUCHANGED, 0, 0);
    EXPECT_EQ(during, 0);
    EXPECT_EQ(Data->NcPaintEnabled, 1);
  }
  notes.Before = nullptr;
  EXPECT_EQ(exceptions.Count, 1);
}

TEST_F(FormMessages, CaptionChangeRepaintsTheFrameWithoutRunningOtherMessages) {
  Skin();
  // If WM_SETTEXT's handling pumped the queue, this posted message would be used up and the
  // PeekMessageA below would find nothing.
  PostMessageA(Handle(), WM_APP + 9, 0, 0);
  SkinForm->FWindowWidth = -1;  // set again by the next frame paint
  SetWindowTextA(Handle(), "Another caption");
  RECT wr{};
  GetWindowRect(Handle(), &wr);
  // The frame paint stores the window's full width, so a match with GetWindowRect shows a repaint
  // took place inside SetWindowTextA.
  EXPECT_EQ(SkinForm->FWindowWidth, wr.right - wr.left) << "the frame was not repainted";
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, Handle(), WM_APP + 9, WM_APP + 9, PM_REMOVE))
      << "the posted message ran inside WM_SETTEXT";
  char text[64] = {};
  GetWindowTextA(Handle(), text, sizeof text);
  EXPECT_STREQ(text, "Another caption");
}

TEST_F(FormMessages, ActivationChangesRepaintTheFrameAndAreNeverRefused) {
  Skin();
  for (WPARAM active : {FALSE, TRUE}) {
    // The width is reset each round, so a positive value shows that this WM_NCACTIVATE painted the
    // frame; TRUE is expected for wParam FALSE and TRUE alike.
    SkinForm->FWindowWidth = -1;
    EXPECT_EQ(SendMessageA(Handle(), WM_NCACTIVATE, active, 0), TRUE);
    EXPECT_EQ(SkinForm->FActive, active ? 1 : 0);
    EXPECT_GT(SkinForm->FWindowWidth, 0);
  }
}

TEST_F(FormMessages, BeforeActivationNothingPaintsAndDeactivationStillWorks) {
  auto* skin = new TVuvAdidForm(Form);
  skin->FHandle = Handle();
  skin->InitTform(Data.get(), Form);  // CN_SkinActive not yet handled
  ASSERT_EQ(skin->FState, fsCreated);
  // Without CN_SkinActive the skin answers WM_NCPAINT with 0, while a deactivation still returns
  // TRUE.
  EXPECT_EQ(SendMessageA(Handle(), WM_NCPAINT, 1, 0), 0);
  EXPECT_EQ(SendMessageA(Handle(), WM_NCACTIVATE, FALSE, 0), TRUE);

  HWND other = CreateBareWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 100, "other");
  SetForegroundWindow(other);
  SetActiveWindow(other);
  Pump();
  // Activation has to reach the other window, so a skin that was never activated does not keep the
  // form active.
  EXPECT_EQ(GetActiveWindow(), other);
  DestroyWindow(other);
}

TEST_F(FormMessages, UnskinningGivesEverythingBack) {
  // Everything the skin may change is captured before Skin(): procedure, WindowProc, style,
  // colour, client size, window size and the client origin.
  LONG_PTR procBefore = GetWindowLongPtrA(Handle(), GWLP_WNDPROC);
  TWndMethod windowProcBefore = Form->WindowProc;
  LONG styleBefore = GetWindowLongA(Handle(), GWL_STYLE);
  TColor colourBefore = Form->Color();
  RECT clientBefore{};
  GetClientRect(Handle(), &clientBefore);
  POINT originBefore{0, 0};
  ClientToScreen(Handle(), &originBefore);
  RECT windowBefore{};
  GetWindowRect(Handle(), &windowBefore);

  Skin();
  ASSERT_NE(GetWindowLongPtrA(Handle(), GWLP_WNDPROC), procBefore);
  EXPECT_EQ(Form->Color(), Data->Colors[csButtonFace]);
  SendMessageA(Handle(), WM_NCPAINT, 1, 0);  // takes WS_SYSMENU off while skinned
  EXPECT_EQ(GetWindowLongA(Handle(), GWL_STYLE) & WS_SYSMENU, 0);

  SkinForm->UnSubclass();
  TVuvAdidForm::RePaint(Handle());
  EXPECT_EQ(GetWindowLongPtrA(Handle(), GWLP_WNDPROC), procBefore);
  EXPECT_TRUE(Form->WindowProc == windowProcBefore);
  EXPECT_EQ(GetWindowLongA(Handle(), GWL_STYLE), styleBefore);
  EXPECT_EQ(Form->Color(), colourBefore);
  RECT client{}, window{};
  GetClientRect(Handle(), &client);
  GetWindowRect(Handle(), &window);
  EXPECT_TRUE(EqualRect(&client, &clientBefore));
  EXPECT_EQ(window.right - window.left, windowBefore.right - windowBefore.left);
  EXPECT_EQ(window.bottom - window.top, windowBefore.bottom - windowBefore.top);
  POINT origin{0, 0};
  ClientToScreen(Handle(), &origin);
  // The client origin minus the window corner is the frame's left and top thickness. Equal offsets
  // mean the frame has its old sizes back.
  EXPECT_EQ(origin.x - window.left, originBefore.x - windowBefore.left);
  EXPECT_EQ(origin.y - window.top, originBefore.y - windowBefore.top);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn returns ERROR when the window has no region.
  EXPECT_EQ(GetWindowRgn(Handle(), region), ERROR) << "the region is gone";
  DeleteObject(region);
}

TEST_F(FormMessages, WithoutTheFrameMemberTheSystemKeepsTheFrame) {
  // The monitor's stored settings: controls skinned, frame and menus left to the system.
  Data->SkinControls = TSkinControlTypes{xcPanel, xcSpeedButton, xcEdit};
  TWndMethod windowProcBefore = Form->WindowProc;
  RECT windowBefore{}, clientBefore{};
  GetWindowRect(Handle(), &windowBefore);
  GetClientRect(Handle(), &clientBefore);
  TWindowSpy window(Handle());
  Skin();
  // With xcMainMenu missing from SkinControls the skin still reaches fsSkinned, but FSkinFrame is
  // 0. No framework-level procedure goes in, the sizes stay, and frame messages reach the window
  // level once each.
  EXPECT_EQ(SkinForm->FSkinFrame, 0);
  EXPECT_EQ(SkinForm->FState, fsSkinned);
  EXPECT_TRUE(Form->WindowProc == windowProcBefore) << "no framework-level procedure";
  EXPECT_EQ(Form->Color(), Data->Colors[csButtonFace]);
  RECT windowAfter{}, clientAfter{};
  GetWindowRect(Handle(), &windowAfter);
  GetClientRect(Handle(), &clientAfter);
  EXPECT_TRUE(EqualRect(&windowBefore, &windowAfter));
  EXPECT_TRUE(EqualRect(&clientBefore, &clientAfter));
  window.Seen.clear();
  SendMessageA(Handle(), WM_NCPAINT, 1, 0);
  SendMessageA(Handle(), WM_NCACTIVATE, TRUE, 0);
  EXPECT_EQ(window.Count(WM_NCPAINT), 1);
  EXPECT_EQ(window.Count(WM_NCACTIVATE), 1);
  EXPECT_EQ(SendMessageA(Handle(), CN_SkinQuery, 0, 0), 1);
}

TEST(FormMessageNames, NamesAndParameters) {
  struct TCase {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    const char* Text;
  };
  const TCase cases[] = {
      {WM_NCPAINT, 1, 0, "WM_NCPAINT,0001,0000"},
      {WM_SIZE, 2, MAKELPARAM(640, 480), "WM_SIZE SIZE_MAXIMIZED (640,480),0002,1e00280"},
      {WM_SIZE, 9, MAKELPARAM(1, 2), "WM_SIZE  (1,2),0009,20001"},
      {WM_ACTIVATE, 1, 0, "WM_ACTIVATE avtive,0001,0000"},
      {WM_ACTIVATE, 0, 0, "WM_ACTIVATE  Deavtive,0000,0000"},
      {WM_NCACTIVATE, 0x100, 0, "WM_NCACTIVATE Deavtive,0100,0000"},
      {WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 12), 0, "WM_VSCROLL SB_THUMBTRACK Pos:12,c0005,0000"},
      {WM_PARENTNOTIFY, 2, 0x1234, "WM_PARENTNOTIFY WM_DESTROY 1234,0002,1234"},
      {WM_PARENTNOTIFY, 3, 0x1234, ""},
      {13571, 0, 1000, "CN_SkinActive,0000,03e8"},
      {WM_MOUSEMOVE, 0, 0, ""},
  };
  // The text starts as "stale", so rows that expect "" show MsgtoStr clearing it for messages it
  // does not name. lParam is written in hex, so MAKELPARAM(640, 480) gives 1e00280, with 480
  // (0x1e0) high and 640 (0x280) low.
  for (const TCase& c : cases) {
    String text = "stale";
    TVuvAdidForm::MsgtoStr(TMessage{c.Msg, c.WParam, c.LParam, 0}, text);
    EXPECT_EQ(text, c.Text);
  }
}

}  // namespace
