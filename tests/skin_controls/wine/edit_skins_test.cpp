// Edits and combo boxes: frames and drop-down buttons from the skin, states driven by real
// messages. Expected pixels come from the test skin's own strips and colours.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControlSkins.h"
#include "GdiHandles.h"
#include "Messages.h"
#include "SkinMessages.h"
#include "SkinRanges.h"
#include "SkinEdits.h"
#include "StdCtrls.h"
#include "control_test_support.h"
#include "gdi_counter.h"
#include "memory_dib.h"

namespace {

using voded::test::MemoryDib;

constexpr COLORREF Shadow = RGB(10, 140, 70);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Magenta = RGB(255, 0, 255);
constexpr int Frames = 4;

// Fills a strip of Frames frames of W x H, each frame solid in its colour; Hole > 0 leaves a
// magenta centre that far inside the frame's edge.
void PaintStrip(TBitmap& Strip, int W, int H, const COLORREF (&Colours)[Frames], int Hole = 0) {
  Strip.SetPixelFormat(pf24bit);
  Strip.SetSize(W * Frames, H);
  HDC dc = Strip.Canvas()->Handle();
  for (int f = 0; f < Frames; ++f) {
    const RECT r{f * W, 0, (f + 1) * W, H};
    TOwnedBrush brush(CreateSolidBrush(Colours[f]));
    FillRect(dc, &r, brush.Get());
    if (Hole > 0) {
      const RECT hole{f * W + Hole, Hole, (f + 1) * W - Hole, H - Hole};
      TOwnedBrush key(CreateSolidBrush(Magenta));
      FillRect(dc, &hole, key.Get());
    }
  }
}

constexpr COLORREF ButtonColours[Frames] = {RGB(200, 30, 30), RGB(30, 200, 30), RGB(30, 30, 200),
                                            RGB(200, 200, 30)};
constexpr COLORREF EdgeColours[Frames] = {RGB(120, 60, 10), RGB(60, 120, 10), RGB(10, 60, 120),
                                          RGB(120, 120, 60)};

// The colour of frame Frame (from 1) of a strip, read from the strip at the frame's corner.
COLORREF StripColour(TBitmap* Strip, int Frame) {
  const int w = Strip->Width() / Frames;
  return GetPixel(Strip->Canvas()->Handle(), (Frame - 1) * w, 0);
}

// Pixels where two pictures of the same size differ.
int Differences(const MemoryDib& A, const MemoryDib& B) {
  int n = 0;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x) n += A.At(x, y) != B.At(x, y);
  return n;
}

class EditSkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = ctltest::MakeHostForm();
    data = std::make_unique<TSkinData>(nullptr);
    data->Colors[csButtonShadow] = static_cast<TColor>(Shadow);
    data->Empty = 0;
  }

  template <class T>
  T* Add(int W, int H) {
    auto* control = new T(form.get());
    control->SetParent(form.get());
    control->SetBounds(10, 10, W, H);
    control->HandleNeeded();
    return control;
  }
  template <class TSkin>
  TSkin* Skin(TControl* Control) {
    auto* skin = new TSkin(Control);
    skin->Init(&link, data.get(), nullptr, false);
    return skin;
  }
  static SIZE WindowSize(HWND Window) {
    RECT r{};
    GetWindowRect(Window, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
  }

  ctltest::TFakeFormLink link;
  std::unique_ptr<TForm> form;
  std::unique_ptr<TSkinData> data;
};

// --- Edits --------------------------------------------------------------------------------------

// The sunken border becomes flat: shadow on the outside, then the inner rings. WM_PAINT
// draws two white rings; WM_PRINT one ring in the DC's own brush.
TEST_F(EditSkinTest, EditBorderComesFromTheSkinEnabledAndDisabled) {
  constexpr COLORREF DcBrush = RGB(1, 2, 3);
  struct TCase {
    const char* Name;
    bool Enabled;
    bool Print;
    COLORREF Rings[3];
  };
  const TCase cases[] = {
      {"enabled, painted", true, false, {Shadow, White, White}},
      {"disabled, painted", false, false, {Shadow, White, White}},
      {"enabled, printed", true, true, {Shadow, DcBrush, 0}},
      {"disabled, printed", false, true, {Shadow, DcBrush, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* edit = Add<TEdit>(100, 24);
    edit->SetText("text");
    Skin<TSkinEdit>(edit);
    const HWND w = edit->Handle();
    EnableWindow(w, c.Enabled);
    const SIZE size = WindowSize(w);
    MemoryDib dib(size.cx, size.cy);
    dib.Fill(RGB(90, 90, 90));
    TOwnedBrush brush(CreateSolidBrush(DcBrush));
    HGDIOBJ old = SelectObject(dib.Dc(), brush.Get());
    if (c.Print)
      SendMessageA(w, WM_PRINT, reinterpret_cast<WPARAM>(dib.Dc()),
                   PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
    else
      SendMessageA(w, WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
    SelectObject(dib.Dc(), old);
    const int rings = c.Print ? 2 : 3;
    for (int i = 0; i < rings; ++i) {
      SCOPED_TRACE("ring " + std::to_string(i));
      EXPECT_EQ(dib.At(i, size.cy / 2), c.Rings[i]);
      EXPECT_EQ(dib.At(size.cx - 1 - i, size.cy / 2), c.Rings[i]);
      EXPECT_EQ(dib.At(size.cx / 2, i), c.Rings[i]);
      EXPECT_EQ(dib.At(size.cx / 2, size.cy - 1 - i), c.Rings[i]);
    }
    delete edit;
  }
}

TEST_F(EditSkinTest, EditWithoutBorderGetsNoFrame) {
  auto* edit = Add<TEdit>(100, 24);
  edit->SetBorderStyle(bsNone);
  Skin<TSkinEdit>(edit);
  MemoryDib dib(100, 24);
  dib.Fill(RGB(90, 90, 90));
  SendMessageA(edit->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
  const RECT all{0, 0, 100, 24};
  EXPECT_EQ(dib.Count(all, Shadow), 0);
}

// The owner's paint through the signed client-paint message reaches the edit's own painting.
TEST_F(EditSkinTest, SignedClientPaintIsAnsweredWithTheSignature) {
  auto* edit = Add<TEdit>(100, 24);
  Skin<TSkinEdit>(edit);
  MemoryDib dib(100, 24);
  dib.Fill(RGB(90, 90, 90));
  EXPECT_EQ(SendMessageA(edit->Handle(), CN_SkinPaintClient, reinterpret_cast<WPARAM>(dib.Dc()),
                         SkinSignature),
            SkinSignature);
  EXPECT_EQ(dib.At(50, 12), ColorToRGB(clWindow));  // the edit painted its background
}

// An up-down control inside the edit gets its own skin at the edit's first paint, once.
TEST_F(EditSkinTest, UpDownInsideTheEditGetsItsSkin) {
  data->SkinControls = TSkinControlTypes{xcEdit, xcSpin};
  auto* edit = Add<TEdit>(100, 24);
  auto* skin = Skin<TSkinEdit>(edit);
  const HWND spin = CreateWindowExA(0, "msctls_updown32", nullptr, WS_CHILD | WS_VISIBLE, 80, 0, 16,
                                    20, edit->Handle(), nullptr, nullptr, nullptr);
  ASSERT_NE(spin, nullptr);
  MemoryDib dib(100, 24);
  SendMessageA(edit->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
  auto* upDown = dynamic_cast<TSkinUpDown*>(skin->FUpDown);
  ASSERT_NE(upDown, nullptr);
  EXPECT_TRUE(upDown->FInEdit);
  EXPECT_EQ(upDown->FHandle, spin);
  SendMessageA(edit->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
  EXPECT_EQ(skin->FUpDown, upDown);
  EXPECT_EQ(SendMessageA(spin, CN_SkinQuery, 0, 0), 1);
  delete edit;
}

// --- Combo boxes --------------------------------------------------------------------------------

// The three ways a skin gives a combo box its look.
enum class TComboLook { PlainButton, Composite, Separate };

struct TLookCase {
  const char* Name;
  TComboLook Look;
};

class ComboSkinTest : public EditSkinTest {
 protected:
  void MakeLook(TComboLook Look) {
    data->ComboButton = std::make_unique<TDataSkinBorder>("ComboButton");
    TDataSkinBorder* button = data->ComboButton.get();
    button->FrameCount = Frames;
    switch (Look) {
      case TComboLook::PlainButton:
        PaintStrip(*button->Bitmap, 8, 8, ButtonColours);
        button->Style = 1;
        break;
      case TComboLook::Composite:
        PaintStrip(*button->Bitmap, 20, 16, ButtonColours, 3);
        button->Margins = RECT{3, 3, 3, 3};
        button->Style = 2;
        break;
      case TComboLook::Separate:
        PaintStrip(*button->Bitmap, 8, 8, ButtonColours);
        button->Style = 0;
        data->SunkEdge = std::make_unique<TDataSkinObject>("SunkEdge");
        PaintStrip(*data->SunkEdge->Bitmap, 8, 8, EdgeColours);
        data->SunkEdge->FrameCount = Frames;
        data->SunkEdge->Margins = RECT{2, 2, 2, 2};
        break;
    }
  }
  TComboBox* AddCombo(TComboBoxStyle Style = csDropDownList) {
    auto* combo = new TComboBox(form.get());
    combo->SetStyle(Style);
    combo->SetParent(form.get());
    combo->SetBounds(10, 10, 120, 22);
    combo->Items()->Add("one");
    combo->Items()->Add("two");
    combo->HandleNeeded();
    return combo;
  }
  std::unique_ptr<MemoryDib> Paint(HWND Combo) {
    const SIZE size = WindowSize(Combo);
    auto dib = std::make_unique<MemoryDib>(size.cx, size.cy);
    dib->Fill(RGB(90, 90, 90));
    SendMessageA(Combo, WM_PAINT, reinterpret_cast<WPARAM>(dib->Dc()), 0);
    return dib;
  }
  // Where the look shows its frame: a pixel of the button and its expected colour.
  struct TProbe {
    POINT At;
    COLORREF Colour;
  };
  std::vector<TProbe> Probes(TComboLook Look, HWND Combo, int Frame) {
    const SIZE size = WindowSize(Combo);
    const COLORREF button = StripColour(data->ComboButton->Bitmap.get(), Frame);
    switch (Look) {
      case TComboLook::PlainButton:  // an 8 x 8 face at the inner box's top right
        return {{{size.cx - 2 - 4, 2 + 4}, button}, {{0, size.cy / 2}, Shadow}};
      case TComboLook::Composite:
        return {{{1, size.cy / 2}, button}, {{size.cx - 2, 1}, button}};
      case TComboLook::Separate: {
        const int b = GetSystemMetrics(SM_CXHSCROLL);
        return {{{size.cx - (b + 2) / 2, size.cy / 2}, button},
                {{0, size.cy / 2}, StripColour(data->SunkEdge->Bitmap.get(), Frame)}};
      }
    }
    return {};
  }
};

class ComboLookTest : public ComboSkinTest, public ::testing::WithParamInterface<TLookCase> {};

TEST_P(ComboLookTest, EachStateShowsItsFrame) {
  const TComboLook look = GetParam().Look;
  MakeLook(look);
  // A point inside both the system's button and the skin's.
  auto overButton = [](HWND w) { return MAKELPARAM(WindowSize(w).cx - 6, 6); };
  struct TStateCase {
    const char* Name;
    std::function<void(HWND)> Drive;
    int Frame;
  };
  const std::vector<TStateCase> cases = {
      {"normal", [](HWND) {}, ComboFrameNormal},
      {"mouse over the button", [&](HWND w) { SendMessageA(w, WM_MOUSEMOVE, 0, overButton(w)); },
       ComboFrameHot},
      {"mouse over the text", [](HWND w) { SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)); },
       ComboFrameNormal},
      {"over the button, then left",
       [&](HWND w) {
         SendMessageA(w, WM_MOUSEMOVE, 0, overButton(w));
         SendMessageA(w, CM_MOUSELEAVE, 0, 0);
       },
       ComboFrameNormal},
      {"focused", [](HWND w) { SetFocus(w); }, ComboFrameHot},
      {"pressed", [&](HWND w) { SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, overButton(w)); },
       ComboFramePressed},
      {"disabled", [](HWND w) { EnableWindow(w, FALSE); }, ComboFrameDisabled},
  };
  for (const TStateCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TComboBox* combo = AddCombo();
    Skin<TSkinComBox>(combo);
    const HWND w = combo->Handle();
    Paint(w);  // the first paint learns where the button is
    c.Drive(w);
    auto dib = Paint(w);
    for (const TProbe& p : Probes(look, w, c.Frame)) {
      SCOPED_TRACE("at " + std::to_string(p.At.x) + "," + std::to_string(p.At.y));
      EXPECT_EQ(dib->At(p.At.x, p.At.y), p.Colour);
    }
    SendMessageA(w, CB_SHOWDROPDOWN, FALSE, 0);
    ReleaseCapture();
    SetFocus(nullptr);
    delete combo;
  }
}

// Skinned, then unskinned at run time: the system's look, the control's own procedure, and
// the GDI objects of before.
TEST_P(ComboLookTest, UnskinnedAtRunTimeLooksAsTheSystemDrawsIt) {
  MakeLook(GetParam().Look);
  TComboBox* twin = AddCombo(csDropDown);
  TComboBox* combo = AddCombo(csDropDown);
  const HWND w = combo->Handle();
  const TWndMethod ownProc = combo->WindowProc;
  const LONG_PTR ownWindowProc = GetWindowLongPtrA(w, GWLP_WNDPROC);
  const HWND edit = GetWindow(w, GW_CHILD);
  const LONG_PTR editProc = edit ? GetWindowLongPtrA(edit, GWLP_WNDPROC) : 0;
  // Once first, so that objects made once per process exist.
  auto* first = Skin<TSkinComBox>(combo);
  Paint(w);
  Paint(twin->Handle());
  first->Unsubclass();
  delete first;

  const voded::test::GdiLeakScope gdi;
  {
    const auto system = Paint(twin->Handle());
    auto* skin = Skin<TSkinComBox>(combo);
    EXPECT_GT(Differences(*Paint(w), *system), 0) << "the skin changed nothing";
    skin->Unsubclass();
    delete skin;
    EXPECT_EQ(Differences(*Paint(w), *system), 0);
  }
  EXPECT_TRUE(combo->WindowProc == ownProc);
  EXPECT_EQ(GetWindowLongPtrA(w, GWLP_WNDPROC), ownWindowProc);
  if (edit) {
    EXPECT_EQ(GetWindowLongPtrA(edit, GWLP_WNDPROC), editProc);
  }
  EXPECT_EQ(SendMessageA(w, CN_SkinQuery, 0, 0), 0);
  EXPECT_TRUE(gdi.NothingGrew());
}

INSTANTIATE_TEST_SUITE_P(Looks, ComboLookTest,
                         ::testing::Values(TLookCase{"PlainButton", TComboLook::PlainButton},
                                           TLookCase{"Composite", TComboLook::Composite},
                                           TLookCase{"Separate", TComboLook::Separate}),
                         [](const ::testing::TestParamInfo<TLookCase>& Info) {
                           return std::string(Info.param.Name);
                         });

// The composite's magenta edit area is left to the control: the centre is what it painted.
TEST_F(ComboSkinTest, CompositeLeavesTheEditAreaToTheControl) {
  MakeLook(TComboLook::Composite);
  TComboBox* twin = AddCombo();
  TComboBox* combo = AddCombo();
  Skin<TSkinComBox>(combo);
  const auto system = Paint(twin->Handle());
  const auto skinned = Paint(combo->Handle());
  const RECT all{0, 0, skinned->Width(), skinned->Height()};
  EXPECT_EQ(skinned->Count(all, Magenta), 0);
  EXPECT_EQ(skinned->At(10, skinned->Height() / 2), system->At(10, system->Height() / 2));
}

TEST_F(ComboSkinTest, DropDownListOpensAndCloses) {
  MakeLook(TComboLook::PlainButton);
  TComboBox* combo = AddCombo();
  auto* skin = Skin<TSkinComBox>(combo);
  int drops = 0, closes = 0;
  struct TCounter {
    int* N;
    void Count(TObject*) { ++*N; }
  } dropCounter{&drops}, closeCounter{&closes};
  combo->OnDropDown = MakeMethod<&TCounter::Count>(&dropCounter);
  combo->OnCloseUp = MakeMethod<&TCounter::Count>(&closeCounter);
  combo->SetDroppedDown(true);
  EXPECT_TRUE(combo->DroppedDown());
  EXPECT_TRUE(skin->FDropped);
  combo->SetDroppedDown(false);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_FALSE(skin->FDropped);
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(closes, 1);
}

// A framework combo box's drop-down list gets the skinned list bar (a simple combo box's list
// gets overlays instead); unskinning takes either off.
TEST_F(ComboSkinTest, DropDownListGetsItsScrollBarSkin) {
  MakeLook(TComboLook::PlainButton);
  struct TCase {
    const char* Name;
    TComboBoxStyle Style;
    bool Bar;
  };
  const TCase cases[] = {{"drop-down", csDropDown, true},
                         {"drop-down list", csDropDownList, true},
                         {"simple", csSimple, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TComboBox* combo = AddCombo(c.Style);
    auto* skin = Skin<TSkinComBox>(combo);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &info));
    EXPECT_EQ(skin->FDropListBar != nullptr, c.Bar);
    EXPECT_EQ(SendMessageA(info.hwndList, CN_SkinQuery, 0, 0), 1);
    skin->Unsubclass();
    delete skin;
    EXPECT_EQ(SendMessageA(info.hwndList, CN_SkinQuery, 0, 0), 0);
    delete combo;
  }
}

// The combo box's parts come from the platform with the record's real size; only a list that
// is a child window of the combo box's own counts as one (the desktop's children do not).
TEST_F(ComboSkinTest, ListWindowIsFoundAndJudgedByItsParent) {
  MakeLook(TComboLook::PlainButton);
  struct TCase {
    const char* Name;
    TComboBoxStyle Style;
    bool ListKept, ListIsChild;
  };
  const TCase cases[] = {{"simple", csSimple, true, true},
                         {"drop-down", csDropDown, false, false},
                         {"drop-down list", csDropDownList, false, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TComboBox* combo = AddCombo(c.Style);
    auto* skin = Skin<TSkinComBox>(combo);
    ASSERT_TRUE(skin->FHasComboInfo);
    EXPECT_EQ(skin->FComboInfo.cbSize, sizeof(COMBOBOXINFO));
    const HWND list = FindWindowExA(combo->Handle(), nullptr, "ComboLBox", nullptr);
    EXPECT_EQ(skin->FListHandle, c.ListKept ? list : nullptr);
    EXPECT_EQ(skin->FListIsChild, c.ListIsChild);
    delete combo;
  }
}

// An editable combo box's edit field is hooked: a press in it shows the pressed frame.
TEST_F(ComboSkinTest, PressInTheEditFieldShowsPressed) {
  MakeLook(TComboLook::PlainButton);
  TComboBox* combo = AddCombo(csDropDown);
  auto* skin = Skin<TSkinComBox>(combo);
  ASSERT_NE(skin->FChildHandle, nullptr);
  SendMessageA(skin->FChildHandle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  EXPECT_TRUE(skin->FState.Contains(scDown));
  auto dib = Paint(combo->Handle());
  const SIZE size = WindowSize(combo->Handle());
  EXPECT_EQ(dib->At(size.cx - 6, 6), StripColour(data->ComboButton->Bitmap.get(), 2));
  SendMessageA(skin->FChildHandle, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_FALSE(skin->FState.Contains(scDown));
  ReleaseCapture();
}

// A skin without the combo box's images leaves the system's look.
TEST_F(ComboSkinTest, SkinWithoutTheImagesLeavesTheSystemLook) {
  struct TCase {
    const char* Name;
    std::function<void()> Prepare;
  };
  const TCase cases[] = {
      {"no [ComboButton]", [] {}},
      {"empty [ComboButton]",
       [&] { data->ComboButton = std::make_unique<TDataSkinBorder>("ComboButton"); }},
      {"separate button without [SunkEdge]",
       [&] {
         MakeLook(TComboLook::PlainButton);
         data->ComboButton->Style = 0;
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    data->ComboButton.reset();
    data->SunkEdge.reset();
    c.Prepare();
    TComboBox* twin = AddCombo();
    TComboBox* combo = AddCombo();
    Skin<TSkinComBox>(combo);
    EXPECT_EQ(Differences(*Paint(combo->Handle()), *Paint(twin->Handle())), 0);
    delete twin;
    delete combo;
  }
}

// At any size an edit's skinned border stays on the edit, and a combo box of the widest size
// shows its look's frame at its left end (the button lies at the far right); an edit tall
// enough shows its rings there.
TEST_F(ComboSkinTest, AnySizePaints) {
  const SIZE sizes[] = {{0, 0}, {1, 1}, {32767, 2}, {32767, 30}};
  constexpr int DibW = 64, DibH = 48;
  for (TComboLook look : {TComboLook::PlainButton, TComboLook::Composite, TComboLook::Separate}) {
    MakeLook(look);
    for (const SIZE& s : sizes) {
      SCOPED_TRACE(std::to_string(static_cast<int>(look)) + ": " + std::to_string(s.cx) + " x " +
                   std::to_string(s.cy));
      TComboBox* combo = AddCombo();
      auto* edit = Add<TEdit>(s.cx, s.cy);
      combo->SetBounds(0, 0, s.cx, s.cy);
      Skin<TSkinComBox>(combo);
      Skin<TSkinEdit>(edit);
      MemoryDib dib(DibW, DibH);
      dib.Fill(ctltest::Untouched);
      SendMessageA(edit->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
      const SIZE editSize = WindowSize(edit->Handle());
      EXPECT_EQ(ctltest::PaintedPixels(dib, editSize.cx, editSize.cy).Outside, 0) << "edit";
      if (s.cx > 1000 && s.cy >= 30) {
        const COLORREF rings[] = {Shadow, White, White};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(dib.At(i, s.cy / 2), rings[i]) << "edit ring " << i;
      }
      SendMessageA(edit->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(dib.Dc()), PRF_NONCLIENT);
      dib.Fill(ctltest::Untouched);
      SendMessageA(combo->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
      if (s.cx > 1000) {
        // The probe of the look at the combo box's left end.
        for (const TProbe& probe : Probes(look, combo->Handle(), 1))
          if (probe.At.x < DibW / 2) {
            EXPECT_EQ(dib.At(probe.At.x, probe.At.y), probe.Colour);
          }
      }
      delete combo;
      delete edit;
    }
  }
}

// The kinds discovery hands out come with these painters.
TEST_F(EditSkinTest, DiscoveryMakesEditPainters) {
  auto* edit = new TEdit(form.get());
  auto* combo = new TComboBox(form.get());
  EXPECT_EQ(CreateControlSkin(TControlSkinKind::Edit, edit)->ClassName(), "TSkinEdit");
  EXPECT_EQ(CreateControlSkin(TControlSkinKind::ComBox, combo)->ClassName(), "TSkinComBox");
  delete edit;
  delete combo;
}

// Skinned, then unskinned at run time, an edit prints as its never-skinned twin.
TEST_F(EditSkinTest, UnskinnedEditPrintsAsTheSystemDrawsIt) {
  auto* twin = Add<TEdit>(100, 24);
  auto* edit = Add<TEdit>(100, 24);
  const HWND w = edit->Handle();
  const TWndMethod ownProc = edit->WindowProc;
  const LONG_PTR ownWindowProc = GetWindowLongPtrA(w, GWLP_WNDPROC);
  auto print = [](HWND Window) {
    const SIZE size = WindowSize(Window);
    auto dib = std::make_unique<MemoryDib>(size.cx, size.cy);
    dib->Fill(RGB(90, 90, 90));
    SendMessageA(Window, WM_PRINT, reinterpret_cast<WPARAM>(dib->Dc()),
                 PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
    return dib;
  };
  auto* first = Skin<TSkinEdit>(edit);
  print(w);
  print(twin->Handle());
  first->Unsubclass();
  delete first;

  const voded::test::GdiLeakScope gdi;
  {
    auto* skin = Skin<TSkinEdit>(edit);
    EXPECT_EQ(print(w)->At(0, 12), Shadow);
    skin->Unsubclass();
    delete skin;
    EXPECT_EQ(Differences(*print(w), *print(twin->Handle())), 0);
  }
  EXPECT_TRUE(edit->WindowProc == ownProc);
  EXPECT_EQ(GetWindowLongPtrA(w, GWLP_WNDPROC), ownWindowProc);
  EXPECT_EQ(SendMessageA(w, CN_SkinQuery, 0, 0), 0);
  EXPECT_TRUE(gdi.NothingGrew());
}

}  // namespace
