// The media player's control skin: the panel laid over the player, its buttons from the skin's
// [Buttons] strip with the player's glyphs, presses handed on to the player, the panel kept
// on the player's bounds and visibility and gone with it, and the player's look given back.
#include <gtest/gtest.h>
#include <windows.h>

#include <mmsystem.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlSkins.h"
#include "MPlayer.h"
#include "MessageRecorder.h"
#include "SkinMP.h"
#include "Vuvadidform.h"
#include "control_test_support.h"
#include "media_files.h"
#include "message_pump.h"

namespace {

using B = TMPBtnType;
using ctltest::ButtonFrameColour;
using voded::test::MemoryDib;

constexpr COLORREF Face = RGB(90, 60, 120);  // the skin's button face
constexpr COLORREF Olive = RGB(128, 128, 0);

const TButtonSet AllButtons{B::btPlay, B::btPause, B::btStop,   B::btNext, B::btPrev,
                            B::btStep, B::btBack,  B::btRecord, B::btEject};

// A glyph resource of the program as the resource itself holds it.
struct TGlyphPixels {
  int Width = 0, Height = 0;
  std::vector<COLORREF> Pixels;
  COLORREF At(int X, int Y) const { return Pixels[static_cast<size_t>(Y * Width + X)]; }
};
TGlyphPixels ReadGlyph(const char* Name) {
  TGlyphPixels g;
  HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), Name);
  if (!bitmap) return g;
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  g.Width = info.bmWidth;
  g.Height = info.bmHeight;
  for (int y = 0; y < g.Height; ++y)
    for (int x = 0; x < g.Width; ++x) g.Pixels.push_back(GetPixel(dc, x, y));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return g;
}

// A window's place on the screen, as text for readable failures.
std::string WindowRectText(HWND Window) {
  RECT r{};
  GetWindowRect(Window, &r);
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// What the player's events and the application's exception sink saw.
struct Events {
  std::vector<TMPBtnType> Clicks;
  std::vector<TMPNotifyValues> Notices;
  std::vector<std::string> Errors;
  bool RunDefault = false;
  void Click(TObject*, TMPBtnType Button, bool& DoDefault) {
    Clicks.push_back(Button);
    DoDefault = RunDefault;
  }
  void Notify(TObject* Sender) {
    Notices.push_back(static_cast<TMediaPlayer*>(Sender)->NotifyValue());
  }
  void Exception(TObject*, ::Exception* E) { Errors.push_back(E->Message()); }
};

// The form skin's part for the panel: it owns the windows a control skin adds.
class TOwningLink : public ctltest::TFakeFormLink {
 public:
  TComponent* FormComponent() override { return &Owner; }
  TComponent Owner{nullptr};
};

class MediaSkinTest : public ctltest::TControlSkinFixture {
 protected:
  void SetUp() override {
    TControlSkinFixture::SetUp();
    ctltest::MakeButtonStrip(*data);
    data->Colors[csButtonFace] = static_cast<TColor>(Face);
    savedSink_ = Application->OnException;
    Application->OnException = MakeMethod<&Events::Exception>(&events_);
  }
  void TearDown() override {
    form.reset();  // the players and their skins, while the links they report to still exist
    Application->OnException = savedSink_;
    TControlSkinFixture::TearDown();
  }

  TMediaPlayer* Player(int W, int H, TButtonSet Visible = AllButtons,
                       TButtonSet Enabled = AllButtons, TButtonSet Colored = AllButtons) {
    auto* player = Make<TMediaPlayer>(W, H, [&](TMediaPlayer* p) {
      p->SetAutoEnable(false);
      p->SetVisibleButtons(Visible);
      p->SetEnabledButtons(Enabled);
      p->SetColoredButtons(Colored);
      p->OnClick = MakeMethod<&Events::Click>(&events_);
      p->OnNotify = MakeMethod<&Events::Notify>(&events_);
    });
    return player;
  }
  TSkinMP* SkinOf(TMediaPlayer* Player) {
    auto* skin = new TSkinMP(Player);
    skin->Init(&owning_, data.get(), nullptr, false);
    // Shown once, as on the screen before anyone can click it: the panel lays out its
    // buttons as it paints.
    if (skin->FPlayer) Paint(skin->FPlayer);
    return skin;
  }
  static void Mouse(HWND Window, UINT Msg, int X, int Y) {
    SendMessageA(Window, Msg, Msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(X, Y));
  }
  static std::unique_ptr<MemoryDib> Paint(TWinControl* Control) {
    auto dib = std::make_unique<MemoryDib>(Control->Width(), Control->Height());
    ctltest::PaintInto(Control->Handle(), *dib);
    return dib;
  }
  COLORREF Frame(int N) { return ButtonFrameColour(*data, N); }

  TOwningLink owning_;
  Events events_;
  TExceptionEvent savedSink_;
};

// --- widths ----------------------------------------------------------------------------------

struct WidthCase {
  const char* Name;
  TButtonSet Visible;
  int Width;
  int ButtonWidth;  // Width div the number of visible buttons
};

// Each visible button takes Width div count pixels, its first column the frame's left edge;
// the columns the division leaves over, and a panel with no visible button, stay face-coloured.
TEST_F(MediaSkinTest, ButtonWidthsShareThePanelAndLeaveTheRestFaceColoured) {
  // Frame 1 with a left edge of its own colour, kept by a one-pixel left margin.
  constexpr COLORREF edge = RGB(250, 250, 250);
  TBitmap* strip = data->Buttons->Bitmap.get();
  for (int y = 0; y < strip->Height(); ++y) SetPixel(strip->Canvas()->Handle(), 0, y, edge);
  data->Buttons->Margins = RECT{1, 0, 0, 0};
  const COLORREF edgeSeen = GetPixel(strip->Canvas()->Handle(), 0, 4);
  const COLORREF fill = GetPixel(strip->Canvas()->Handle(), 4, 4);

  const WidthCase cases[] = {
      {"three on 100", {B::btPlay, B::btStop, B::btEject}, 100, 33},
      {"nine on 253", AllButtons, 253, 28},
      {"two on 101", {B::btPause, B::btRecord}, 101, 50},
      {"one on 40", {B::btNext}, 40, 40},
      {"none", {}, 60, 0},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMediaPlayer* player = Player(c.Width, 30, c.Visible);
    TSkinMP* skin = SkinOf(player);
    ASSERT_NE(skin->FPlayer, nullptr);
    auto dib = Paint(skin->FPlayer);
    const int count = c.ButtonWidth ? c.Width / c.ButtonWidth : 0;
    for (int x = 0; x < c.Width; ++x) {
      const COLORREF want = x >= count * c.ButtonWidth ? Face
                            : x % c.ButtonWidth == 0   ? edgeSeen
                                                       : fill;
      ASSERT_EQ(dib->At(x, 1), want) << "column " << x;
      ASSERT_EQ(dib->At(x, 28), want) << "column " << x;
    }
    delete player;
  }
}

// --- frames and glyphs -----------------------------------------------------------------------

struct LookCase {
  const char* Name;
  bool Enabled, Colored, Pressed;
  int Frame;          // of [Buttons]
  const char* Glyph;  // resource of the glyph drawn
  int Shift;          // the glyph's offset right and down
};

// One button in each of its states: the frame of [Buttons] behind it and the glyph kind on it,
// centred, one pixel down and right while pressed; olive pixels of the glyph show the frame.
TEST_F(MediaSkinTest, FrameAndGlyphFollowTheButtonsState) {
  const LookCase cases[] = {
      {"coloured", true, true, false, 1, "CL_MPPAUSE", 0},
      {"enabled", true, false, false, 1, "EN_MPPAUSE", 0},
      {"pressed", true, true, true, 2, "CL_MPPAUSE", 1},
      {"disabled", false, true, false, 3, "DI_MPPAUSE", 0},
      {"disabled while pressed", false, false, true, 3, "DI_MPPAUSE", 0},
  };
  constexpr int w = 40, h = 30;
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TGlyphPixels glyph = ReadGlyph(c.Glyph);
    ASSERT_GT(glyph.Width, 0) << "resource " << c.Glyph;
    TButtonSet enabled = AllButtons, colored = AllButtons;
    if (!c.Enabled) enabled.Exclude(B::btPause);
    if (!c.Colored) colored.Exclude(B::btPause);
    TMediaPlayer* player = Player(3 * w, h, {B::btPlay, B::btPause, B::btStop}, enabled, colored);
    TSkinMP* skin = SkinOf(player);
    const HWND panel = skin->FPlayer->Handle();
    if (c.Pressed) Mouse(panel, WM_LBUTTONDOWN, w + w / 2, h / 2);
    auto dib = Paint(skin->FPlayer);
    if (c.Pressed) Mouse(panel, WM_LBUTTONUP, w + w / 2, h / 2);

    const COLORREF frame = Frame(c.Frame);
    EXPECT_EQ(dib->At(w + 1, 1), frame);
    EXPECT_EQ(dib->At(2 * w - 2, h - 2), frame);
    EXPECT_EQ(dib->At(1, 1), Frame(1)) << "its neighbour stays normal";
    const int left = w + (w - glyph.Width) / 2 + c.Shift;
    const int top = (h - glyph.Height) / 2 + c.Shift;
    int wrong = 0;
    for (int y = 0; y < glyph.Height; ++y)
      for (int x = 0; x < glyph.Width; ++x) {
        const COLORREF want = glyph.At(x, y) == Olive ? frame : glyph.At(x, y);
        wrong += dib->At(left + x, top + y) != want;
      }
    EXPECT_EQ(wrong, 0) << "pixels of the glyph's box unlike the glyph over the frame";
    delete player;
  }
}

// --- presses ---------------------------------------------------------------------------------

struct PressCase {
  const char* Name;
  int Down;  // button column
  POINT Up;  // where the button comes up, in the panel's coordinates
  bool Click;
  bool Cancelled = false;  // the system ends the press (WM_CANCELMODE) before any release
};

// The press always reaches the player; the release only over the button pressed, so that a
// click is a click of the player's own. The panel holds the mouse until the release, wherever
// it happens; released anywhere else, or taken away by the system, the player's press is
// cancelled: nothing holds the mouse, and neither the player nor the panel shows a button
// still pressed.
TEST_F(MediaSkinTest, PressAndReleaseReachThePlayerOnlyOverTheSameButton) {
  constexpr int w = 33, h = 30;
  const PressCase cases[] = {
      {"same button", 1, {w + w / 2, h / 2}, true},
      {"released over another", 0, {2 * w + w / 2, h / 2}, false},
      {"released over the one before", 2, {w + w / 2, h / 2}, false},
      {"released right of the panel", 2, {3 * w + 40, h / 2}, false},
      {"released left of the panel", 0, {-5, h / 2}, false},
      {"released below the same button", 1, {w + w / 2, h + 20}, false},
      {"taken away by the system", 1, {}, false, true},
  };
  const TMPBtnType buttons[] = {B::btPlay, B::btStop, B::btEject};
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.Name);
    events_ = Events{};
    TMediaPlayer* player = Player(3 * w + 1, h, {B::btPlay, B::btStop, B::btEject});
    TMessageRecorder recorder;
    TWindowProcSpy spy(player, recorder, "player");
    TSkinMP* skin = SkinOf(player);
    const HWND panel = skin->FPlayer->Handle();
    auto before = Paint(player);

    Mouse(panel, WM_LBUTTONDOWN, c.Down * w + w / 2, h / 2);
    EXPECT_EQ(GetCapture(), panel) << "the release must come to the panel wherever it happens";
    if (c.Cancelled)
      SendMessageA(panel, WM_CANCELMODE, 0, 0);
    else
      Mouse(panel, WM_LBUTTONUP, c.Up.x, c.Up.y);

    int downs = 0, ups = 0;
    for (const TMsgEntry& e : recorder.Entries) {
      downs += e.Msg == WM_LBUTTONDOWN;
      ups += e.Msg == WM_LBUTTONUP;
    }
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, c.Click ? 1 : 0);
    ASSERT_EQ(events_.Clicks.size(), c.Click ? 1u : 0u);
    if (c.Click) {
      EXPECT_EQ(events_.Clicks[0], buttons[c.Down]);
    }
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(ctltest::SamePixels(*before, *Paint(player)))
        << "the player's own look shows a button still pressed";
    EXPECT_EQ(Paint(skin->FPlayer)->At(c.Down * w + 1, 1), Frame(1)) << "the panel's look";
    skin->Unsubclass();
    delete skin;
    spy.Restore();
    delete player;
  }
}

// --- place, size, visibility, lifetime -------------------------------------------------------

// The panel covers the player, just above it, after every move, resize, change of visibility
// and change of order among its siblings.
TEST_F(MediaSkinTest, PanelFollowsThePlayersBoundsAndVisibility) {
  TMediaPlayer* player = Player(120, 30);
  TSkinMP* skin = SkinOf(player);
  TWMediaPlayer* panel = skin->FPlayer;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Parent(), player->Parent());
  EXPECT_EQ(panel->Tag(), data->DisableTag) << "discovery must leave the panel alone";
  const auto covered = [&] {
    EXPECT_EQ(WindowRectText(panel->Handle()), WindowRectText(player->Handle()));
    const bool shown = (GetWindowLongPtrA(player->Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
    EXPECT_EQ((GetWindowLongPtrA(panel->Handle(), GWL_STYLE) & WS_VISIBLE) != 0, shown);
    EXPECT_EQ(GetWindow(player->Handle(), GW_HWNDPREV), panel->Handle()) << "just above it";
    if (shown) {
      const POINT centre{player->Left() + player->Width() / 2,
                         player->Top() + player->Height() / 2};
      EXPECT_EQ(ChildWindowFromPointEx(form->Handle(), centre, CWP_SKIPINVISIBLE), panel->Handle());
    }
  };
  covered();
  const struct {
    const char* Name;
    void (*Change)(TMediaPlayer*);
  } changes[] = {
      {"moved", [](TMediaPlayer* p) { p->SetBounds(40, 50, 120, 30); }},
      {"resized", [](TMediaPlayer* p) { p->SetBounds(40, 50, 200, 44); }},
      {"hidden", [](TMediaPlayer* p) { p->SetVisible(false); }},
      {"moved while hidden", [](TMediaPlayer* p) { p->SetBounds(5, 6, 90, 25); }},
      {"shown", [](TMediaPlayer* p) { p->SetVisible(true); }},
      {"brought to the front", [](TMediaPlayer* p) { p->BringToFront(); }},
      {"sent to the back", [](TMediaPlayer* p) { p->SendToBack(); }},
      {"moved by the system",
       [](TMediaPlayer* p) {
         SetWindowPos(p->Handle(), nullptr, 70, 20, 150, 28, SWP_NOZORDER | SWP_NOACTIVATE);
       }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.Name);
    change.Change(player);
    covered();
  }
  // The buttons are laid out anew at the new width: nine on 150 are 16 wide.
  auto dib = Paint(panel);
  EXPECT_EQ(dib->At(9 * 16 + 1, 1), Face);
  EXPECT_EQ(dib->At(9 * 16 - 1, 1), Frame(1));
}

struct LifetimeCase {
  const char* Name;
  void (*End)(TMediaPlayer* Player, TSkinMP* Skin, TOwningLink& Link);
};

// The panel goes when the player is unskinned, when the player alone is destroyed, and when
// its owner (the form skin) frees it first; nothing is left behind and nothing is freed twice.
TEST_F(MediaSkinTest, PanelGoesWithTheSkinOrThePlayer) {
  const LifetimeCase cases[] = {
      {"unskinned",
       [](TMediaPlayer*, TSkinMP* Skin, TOwningLink&) {
         Skin->Unsubclass();
         delete Skin;
       }},
      {"player destroyed", [](TMediaPlayer* Player, TSkinMP*, TOwningLink&) { delete Player; }},
      {"player's window destroyed",
       [](TMediaPlayer* Player, TSkinMP*, TOwningLink&) {
         DestroyWindow(Player->Handle());  // the skin is marked and freed later
         delete Player;
       }},
      {"owner first",
       [](TMediaPlayer* Player, TSkinMP*, TOwningLink& Link) {
         Link.Owner.DestroyComponents();
         delete Player;
       }},
  };
  for (const LifetimeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMediaPlayer* player = Player(120, 30);
    TSkinMP* skin = SkinOf(player);
    ASSERT_NE(skin->FPlayer, nullptr);
    const HWND panel = skin->FPlayer->Handle();
    EXPECT_EQ(owning_.Owner.ComponentCount(), 1) << "the form skin owns the panel";
    c.End(player, skin, owning_);
    EXPECT_FALSE(IsWindow(panel));
    EXPECT_EQ(owning_.Owner.ComponentCount(), 0);
    if (std::string(c.Name) == "unskinned") delete player;
  }
}

// Unskinned at run time, the player is its own again: the panel is gone, the window at its
// place is the player's, its procedures are its own, its look is as before, and no GDI
// object stays behind.
TEST_F(MediaSkinTest, UnskinningGivesThePlayersOwnLookBack) {
  TMediaPlayer* player = Player(180, 30);
  const TWndMethod ownMethod = player->WindowProc;
  const LONG_PTR ownProc = GetWindowLongPtrA(player->Handle(), GWLP_WNDPROC);
  auto own = Paint(player);
  const POINT centre{player->Left() + 90, player->Top() + 15};
  const auto cycle = [&](bool Check) {
    TSkinMP* skin = SkinOf(player);
    auto skinned = Paint(skin->FPlayer);
    if (Check) {
      EXPECT_FALSE(ctltest::SamePixels(*own, *skinned)) << "the skin did not paint";
      EXPECT_EQ(ChildWindowFromPointEx(form->Handle(), centre, CWP_SKIPINVISIBLE),
                skin->FPlayer->Handle());
    }
    skin->Unsubclass();
    delete skin;
  };
  cycle(false);  // objects made once per process exist from here on
  const voded::test::GdiLeakScope gdi;
  cycle(true);
  EXPECT_TRUE(gdi.NothingGrew());
  EXPECT_TRUE(player->WindowProc == ownMethod);
  EXPECT_EQ(GetWindowLongPtrA(player->Handle(), GWLP_WNDPROC), ownProc);
  EXPECT_EQ(ChildWindowFromPointEx(form->Handle(), centre, CWP_SKIPINVISIBLE), player->Handle());
  EXPECT_TRUE(ctltest::SamePixels(*own, *Paint(player)));
}

// --- the device through the panel ------------------------------------------------------------

// A click on the panel's Play button plays the generated wave file: the mode changes and
// OnNotify follows. On a machine with no sound device the player says so clearly instead.
TEST_F(MediaSkinTest, PlayClickedOnThePanelPlaysOrSaysThereIsNoSoundDevice) {
  voded::test::TempFile file("skin_play.wav", voded::test::WaveBytes(300));
  TMediaPlayer* player = Player(9 * 28, 30);
  player->SetFileName(file.Path());
  player->Open();
  TSkinMP* skin = SkinOf(player);
  events_.RunDefault = true;
  const HWND panel = skin->FPlayer->Handle();
  Mouse(panel, WM_LBUTTONDOWN, 14, 15);
  Mouse(panel, WM_LBUTTONUP, 14, 15);
  ASSERT_EQ(events_.Clicks.size(), 1u);
  EXPECT_EQ(events_.Clicks[0], B::btPlay);
  if (waveOutGetNumDevs() == 0) {
    ASSERT_EQ(events_.Errors.size(), 1u);
    EXPECT_EQ(events_.Errors[0], "Cannot play \"" + file.Path() + "\": there is no sound device");
    EXPECT_EQ(player->Mode(), mpStopped);
    return;
  }
  EXPECT_TRUE(events_.Errors.empty());
  const TMPModes started = player->Mode();
  EXPECT_TRUE(started == mpPlaying || !events_.Notices.empty()) << started;
  ASSERT_TRUE(voded::test::PumpMessagesUntil([&] { return !events_.Notices.empty(); }));
  EXPECT_EQ(events_.Notices[0], nvSuccessful);
  EXPECT_EQ(player->Mode(), mpStopped);
}

// A file that is no media cannot be opened: a clear error names it; Play clicked on the panel
// afterwards reports that nothing is open, and nothing crashes or hangs.
TEST_F(MediaSkinTest, FileThatIsNoMediaGivesAClearError) {
  voded::test::TempFile file("skin_text.wav",
                             voded::test::TextBytes("Only text, though the name says wave."));
  TMediaPlayer* player = Player(9 * 28, 30);
  TSkinMP* skin = SkinOf(player);
  player->SetFileName(file.Path());
  try {
    player->Open();
    ADD_FAILURE() << "opened";
  } catch (const EMCIDeviceError& e) {
    EXPECT_EQ(e.Message().rfind("Cannot open \"" + file.Path() + "\": ", 0), 0u) << e.Message();
  }
  events_.RunDefault = true;
  const HWND panel = skin->FPlayer->Handle();
  Mouse(panel, WM_LBUTTONDOWN, 14, 15);
  Mouse(panel, WM_LBUTTONUP, 14, 15);
  ASSERT_EQ(events_.Errors.size(), 1u);
  EXPECT_NE(events_.Errors[0].find("no device is open"), std::string::npos) << events_.Errors[0];
  EXPECT_EQ(player->Mode(), mpNotReady);
}

// --- discovery -------------------------------------------------------------------------------

// A class the tables do not name, mapped by a Skin3rd line.
class TVideoDeck : public TMediaPlayer {
  VODED_DECLARE_CLASS(TVideoDeck, TMediaPlayer)
 public:
  using TMediaPlayer::TMediaPlayer;
};
VODED_CLASS(TVideoDeck)

// A form skin for Host from Data, its controls discovered (as on the form's activation).
std::unique_ptr<TVuvAdidForm> FormSkinOf(TForm* Host, TSkinData* Data) {
  auto skin = std::make_unique<TVuvAdidForm>(Host);
  skin->FSkinData = Data;
  skin->FForm = Host;
  skin->FHandle = Host->Handle();
  skin->InitControls(Host);
  return skin;
}

std::unique_ptr<TForm> HostForm() {
  auto host = std::make_unique<TForm>(nullptr);
  host->SetBounds(0, 0, 400, 200);
  host->HandleNeeded();
  return host;
}

// On a skinned form a media player gets TSkinMP (by its class, or a Skin3rd line for another
// class), its panel belongs to the form skin, and discovery run again skins no panel.
TEST_F(MediaSkinTest, DiscoveryGivesPlayersTheirSkinAndLeavesThePanelsAlone) {
  data->SkinControls = TSkinControlTypes{xcButton, xcPanel};
  data->Skin3rd()->Add("TVideoDeck=mediaplayer");
  auto host = HostForm();
  auto* player = new TMediaPlayer(host.get());
  player->SetParent(host.get());
  auto* deck = new TVideoDeck(host.get());
  deck->SetParent(host.get());
  deck->SetTop(60);
  auto formSkin = FormSkinOf(host.get(), data.get());
  formSkin->InitControls(host.get());

  std::vector<TSkinMP*> skins;
  for (int i = 0; i < formSkin->FControls->Count(); ++i) {
    auto* skin = static_cast<TSkinControl*>(formSkin->FControls->Get(i));
    EXPECT_EQ(dynamic_cast<TWMediaPlayer*>(skin->FControl), nullptr) << "a panel was skinned";
    if (auto* mp = dynamic_cast<TSkinMP*>(skin)) skins.push_back(mp);
  }
  EXPECT_EQ(formSkin->FControls->Count(), 2);
  ASSERT_EQ(skins.size(), 2u);
  EXPECT_EQ(skins[0]->FControl, player);
  EXPECT_EQ(skins[1]->FControl, deck);
  for (TSkinMP* skin : skins) {
    ASSERT_NE(skin->FPlayer, nullptr);
    EXPECT_EQ(skin->FPlayer->Owner(), formSkin.get());
  }
  formSkin->DeleteControls();
  EXPECT_EQ(formSkin->ComponentCount(), 0) << "unskinning frees the panels";
  formSkin.reset();
  host.reset();
}

// A skin change reaches the panel: it is painted anew from the changed skin.
TEST_F(MediaSkinTest, SkinChangeRepaintsThePanel) {
  auto host = HostForm();
  auto* player = new TMediaPlayer(host.get());
  player->SetParent(host.get());
  ShowWindow(host->Handle(), SW_SHOWNOACTIVATE);
  auto formSkin = FormSkinOf(host.get(), data.get());
  ASSERT_EQ(formSkin->FControls->Count(), 1);
  auto* skin = dynamic_cast<TSkinMP*>(static_cast<TSkinControl*>(formSkin->FControls->Get(0)));
  ASSERT_TRUE(skin && skin->FPlayer);
  const HWND panel = skin->FPlayer->Handle();
  UpdateWindow(host->Handle());
  RECT pending{};
  ASSERT_FALSE(GetUpdateRect(panel, &pending, FALSE));

  formSkin->SkinChange();
  EXPECT_TRUE(GetUpdateRect(panel, &pending, FALSE)) << "the panel keeps the old skin's look";
  formSkin->DeleteControls();
  formSkin.reset();
  host.reset();
}

}  // namespace
