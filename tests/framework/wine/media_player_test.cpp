// The media player: its row of buttons (widths, clicks through real mouse messages and what
// they run), its device (files that open and files that do not, positions, notices, playing)
// and its form description.
#include <gtest/gtest.h>
#include <windows.h>

#include <mmsystem.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Forms.h"
#include "MPlayer.h"
#include "TypInfo.h"
#include "gdi_counter.h"
#include "media_files.h"
#include "memory_dib.h"
#include "message_pump.h"

namespace {

using B = TMPBtnType;

using voded::test::TempFile;
using voded::test::TextBytes;
using voded::test::WaveBytes;

std::vector<std::uint8_t> Prefix(std::vector<std::uint8_t> Bytes, std::size_t Size) {
  Bytes.resize(Size);
  return Bytes;
}

// What the player's events and the application's exception sink saw.
struct Events {
  std::vector<TMPBtnType> Clicks;
  std::vector<TMPBtnType> PostClicks;
  std::vector<TMPNotifyValues> Notices;
  std::vector<std::string> Errors;
  bool RunDefault = false;
  void Click(TObject*, TMPBtnType Button, bool& DoDefault) {
    Clicks.push_back(Button);
    DoDefault = RunDefault;
  }
  void PostClick(TObject*, TMPBtnType Button) { PostClicks.push_back(Button); }
  void Notify(TObject* Sender) {
    Notices.push_back(static_cast<TMediaPlayer*>(Sender)->NotifyValue());
  }
  void Exception(TObject*, ::Exception* E) { Errors.push_back(E->Message()); }
};

class MediaPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm>(nullptr);
    form_->SetBounds(0, 0, 400, 200);
    player_ = new TMediaPlayer(form_.get());
    player_->SetParent(form_.get());
    player_->SetBounds(10, 10, 253, 30);
    player_->OnClick = MakeMethod<&Events::Click>(&events_);
    player_->OnPostClick = MakeMethod<&Events::PostClick>(&events_);
    player_->OnNotify = MakeMethod<&Events::Notify>(&events_);
    savedSink_ = Application->OnException;
    Application->OnException = MakeMethod<&Events::Exception>(&events_);
    ShowWindow(form_->Handle(), SW_SHOWNOACTIVATE);
  }
  void TearDown() override {
    Application->OnException = savedSink_;
    form_.reset();
  }

  // Centre of the Index-th visible button, from the width the row is shared in.
  POINT ButtonCentre(int Index, int Count) const {
    const int w = player_->ClientWidth() / Count;
    return POINT{Index * w + w / 2, player_->ClientHeight() / 2};
  }
  void Mouse(UINT Msg, POINT P) {
    SendMessageA(player_->Handle(), Msg, Msg == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                 MAKELPARAM(P.x, P.y));
  }
  void ClickAt(POINT P) {
    Mouse(WM_LBUTTONDOWN, P);
    Mouse(WM_LBUTTONUP, P);
  }

  std::unique_ptr<TForm> form_;
  TMediaPlayer* player_ = nullptr;
  Events events_;
  TExceptionEvent savedSink_;
};

// --- the buttons -----------------------------------------------------------------------------

struct WidthCase {
  const char* Name;
  TButtonSet Visible;
  int Width;
  int ButtonWidth;  // Width div the number of visible buttons
};

// Each button is Width div count pixels wide: its raised edge's dark outer line is its last
// column; the columns the division leaves over stay face-coloured, top to bottom.
TEST_F(MediaPlayerTest, ButtonWidthsFollowVisibleButtons) {
  const WidthCase cases[] = {
      {"three on 100", {B::btPlay, B::btStop, B::btEject}, 100, 33},
      {"two on 100", {B::btPause, B::btRecord}, 100, 50},
      {"all nine on 253",
       {B::btPlay, B::btPause, B::btStop, B::btNext, B::btPrev, B::btStep, B::btBack, B::btRecord,
        B::btEject},
       253,
       28},
      {"one on 40", {B::btBack}, 40, 40},
      {"none on 60", {}, 60, 0},
  };
  const COLORREF face = GetSysColor(COLOR_BTNFACE), dark = GetSysColor(COLOR_3DDKSHADOW);
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.Name);
    player_->SetVisibleButtons(c.Visible);
    player_->SetBounds(10, 10, c.Width, 30);
    voded::test::MemoryDib dib(c.Width, 30);
    dib.Fill(RGB(255, 0, 255));
    dib.PrintClient(player_->Handle());
    int count = 0;
    for (int b = 0; b < MPButtonCount; ++b) count += c.Visible.Contains(static_cast<TMPBtnType>(b));
    for (int i = 0; i < count; ++i) {
      const int last = (i + 1) * c.ButtonWidth - 1;
      EXPECT_EQ(dib.At(last, 15), dark) << "last column of button " << i;
      EXPECT_NE(dib.At(last - 1, 15), dark) << "inside button " << i;
    }
    for (int x = count * c.ButtonWidth; x < c.Width; ++x)
      EXPECT_EQ(dib.Count(RECT{x, 0, x + 1, 30}, face), 30) << "left-over column " << x;
  }
}

struct ClickCase {
  const char* Name;
  TButtonSet Visible;
  int Index;  // among the visible buttons
  TMPBtnType Expected;
};

// A press and release on a button reach OnClick with that button, through the real mouse
// messages; invisible buttons take no room.
TEST_F(MediaPlayerTest, ClickReachesOnClickWithItsButton) {
  const ClickCase cases[] = {
      {"first of all", TButtonSet{}, 0, B::btPlay},
      {"fifth of all", TButtonSet{}, 4, B::btPrev},
      {"last of all", TButtonSet{}, 8, B::btEject},
      {"second of three", {B::btStop, B::btStep, B::btRecord}, 1, B::btStep},
      {"third of three", {B::btStop, B::btStep, B::btRecord}, 2, B::btRecord},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TButtonSet visible = c.Visible;
    if (visible.Empty())
      for (int b = 0; b < MPButtonCount; ++b) visible.Include(static_cast<TMPBtnType>(b));
    player_->SetVisibleButtons(visible);
    int count = 0;
    for (int b = 0; b < MPButtonCount; ++b) count += visible.Contains(static_cast<TMPBtnType>(b));
    events_.Clicks.clear();
    ClickAt(ButtonCentre(c.Index, count));
    ASSERT_EQ(events_.Clicks.size(), 1u);
    EXPECT_EQ(events_.Clicks[0], c.Expected);
    EXPECT_TRUE(events_.PostClicks.empty()) << "OnClick refused the default action";
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

// No click comes from a press released over another button, from a disabled button, from
// the columns left over at the right, or after the press was cancelled (WM_CANCELMODE); the
// mouse is let go each time.
TEST_F(MediaPlayerTest, PressesThatAreNotClicks) {
  player_->SetEnabledButtons(TButtonSet{B::btPlay, B::btPause, B::btStop, B::btNext, B::btPrev,
                                        B::btStep, B::btBack, B::btRecord});
  const int w = player_->ClientWidth() / MPButtonCount;

  Mouse(WM_LBUTTONDOWN, ButtonCentre(0, MPButtonCount));
  EXPECT_EQ(GetCapture(), player_->Handle()) << "a press holds the mouse";
  Mouse(WM_MOUSEMOVE, ButtonCentre(2, MPButtonCount));
  Mouse(WM_LBUTTONUP, ButtonCentre(2, MPButtonCount));
  EXPECT_EQ(GetCapture(), nullptr);

  ClickAt(ButtonCentre(8, MPButtonCount));  // btEject, disabled
  ClickAt(POINT{MPButtonCount * w, 15});    // the left-over column

  Mouse(WM_LBUTTONDOWN, ButtonCentre(1, MPButtonCount));
  SendMessageA(player_->Handle(), WM_CANCELMODE, 0, 0);
  EXPECT_EQ(GetCapture(), nullptr) << "cancelled";
  Mouse(WM_LBUTTONUP, ButtonCentre(1, MPButtonCount));

  EXPECT_TRUE(events_.Clicks.empty());
}

// --- the device ------------------------------------------------------------------------------

struct OpenFailureCase {
  const char* Name;
  std::vector<std::uint8_t> Bytes;  // the file's content; none: the file does not exist
  bool Exists;
};

// A file that is missing, or that is no media, gives EMCIDeviceError naming the file and the
// reason; the player stays closed and can say so.
TEST_F(MediaPlayerTest, FilesThatCannotBeOpenedGiveAClearError) {
  const OpenFailureCase cases[] = {
      {"missing", {}, false},
      {"text in a wave file", TextBytes("This is not a sound, only some text."), true},
      {"a wave header with nothing after it", Prefix(WaveBytes(0), 12), true},
  };
  for (const OpenFailureCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFile file("bad.wav", c.Bytes);
    if (!c.Exists) DeleteFileA(file.Path().c_str());
    player_->SetFileName(file.Path());
    try {
      player_->Open();
      ADD_FAILURE() << "opened";
    } catch (const EMCIDeviceError& e) {
      const std::string message = e.Message();
      EXPECT_EQ(message.rfind("Cannot open \"" + file.Path() + "\": ", 0), 0u) << message;
      EXPECT_GT(message.size(), file.Path().size() + 20) << "a reason follows: " << message;
    }
    EXPECT_NE(player_->Error(), 0u);
    EXPECT_FALSE(player_->Opened());
    EXPECT_EQ(player_->Mode(), mpNotReady);
  }
  player_->SetFileName("");
  EXPECT_THROW(player_->Open(), EMCIDeviceError) << "nothing to open";
  EXPECT_THROW(player_->Play(), EMCIDeviceError) << "nothing open";
}

// The wave file the test writes opens with the length its samples give, seeks, and a seek
// asked to notify calls OnNotify from the player's window.
TEST_F(MediaPlayerTest, WaveFileOpensSeeksAndNotifies) {
  TempFile file("tone.wav", WaveBytes(400));
  player_->SetFileName(file.Path());
  player_->Open();
  ASSERT_TRUE(player_->Opened());
  EXPECT_EQ(player_->Length(), 400) << "milliseconds, 3200 samples at 8000 a second";
  EXPECT_EQ(player_->Mode(), mpStopped);
  EXPECT_TRUE(player_->EnabledButtons().Contains(B::btPlay)) << "AutoEnable when stopped";
  EXPECT_FALSE(player_->EnabledButtons().Contains(B::btStop));

  player_->SetPosition(250);
  ASSERT_TRUE(voded::test::PumpMessagesUntil([&] { return !events_.Notices.empty(); }));
  EXPECT_EQ(events_.Notices[0], nvSuccessful);
  EXPECT_EQ(player_->Position(), 250);

  player_->SetNotify(false);
  player_->SetPosition(100);
  EXPECT_EQ(player_->Position(), 100);
  voded::test::PumpMessages();
  EXPECT_EQ(events_.Notices.size(), 1u) << "Notify false held for that command";
  player_->Close();
  EXPECT_FALSE(player_->Opened());
}

// Clicked buttons run their command unless OnClick said no: Next goes to the end, Prev to the
// start, Step and Back move by Frames; OnPostClick follows. A command that fails reports
// EMCIDeviceError through the application.
TEST_F(MediaPlayerTest, ClickedButtonsRunTheirCommand) {
  events_.RunDefault = true;
  ClickAt(ButtonCentre(0, MPButtonCount));  // btPlay with nothing open
  ASSERT_EQ(events_.Errors.size(), 1u);
  EXPECT_NE(events_.Errors[0].find("no device is open"), std::string::npos) << events_.Errors[0];
  EXPECT_TRUE(events_.PostClicks.empty());

  TempFile file("steps.wav", WaveBytes(500));
  player_->SetFileName(file.Path());
  player_->Open();
  player_->SetFrames(120);
  struct Step {
    int Index;
    int Position;
  };
  const Step steps[] = {{3, 500}, {4, 0}, {5, 120}, {5, 240}, {6, 120}, {6, 0}, {6, 0}};
  for (const Step& s : steps) {
    ClickAt(ButtonCentre(s.Index, MPButtonCount));
    EXPECT_EQ(player_->Position(), s.Position) << "after button " << s.Index;
  }
  EXPECT_EQ(events_.PostClicks.size(), std::size(steps));
  EXPECT_EQ(events_.Errors.size(), 1u);
}

// Playing changes the mode and ends with a notice; on a machine with no sound device the
// player says so clearly instead (Wine would accept the command and fail later).
TEST_F(MediaPlayerTest, PlayChangesModeAndNotifiesOrSaysThereIsNoSoundDevice) {
  TempFile file("play.wav", WaveBytes(300));
  player_->SetFileName(file.Path());
  player_->Open();
  if (waveOutGetNumDevs() == 0) {
    try {
      player_->Play();
      ADD_FAILURE() << "played without a sound device";
    } catch (const EMCIDeviceError& e) {
      EXPECT_EQ(e.Message(), "Cannot play \"" + file.Path() + "\": there is no sound device");
    }
    EXPECT_EQ(player_->Mode(), mpStopped);
    return;
  }
  player_->Play();
  const TMPModes started = player_->Mode();
  EXPECT_TRUE(started == mpPlaying || !events_.Notices.empty()) << started;
  ASSERT_TRUE(voded::test::PumpMessagesUntil([&] { return !events_.Notices.empty(); }));
  EXPECT_EQ(events_.Notices[0], nvSuccessful);
  EXPECT_EQ(player_->Mode(), mpStopped);
}

// --- form descriptions and resources ---------------------------------------------------------

TEST(MediaPlayerForm, ReadsItsPropertiesFromAFormDescription) {
  RegisterFrameworkClasses();
  auto form = std::make_unique<TForm>(nullptr);
  form->ReadFormText(R"(object F: TForm
  object MediaPlayer1: TMediaPlayer
    Left = 8
    Top = 8
    Width = 120
    Height = 30
    VisibleButtons = [btPlay, btStop, btEject]
    EnabledButtons = [btPlay]
    ColoredButtons = []
    AutoRewind = False
    DeviceType = dtWaveAudio
    FileName = 'tone.wav'
  end
end)");
  auto* player = dynamic_cast<TMediaPlayer*>(form->FindComponent("MediaPlayer1"));
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->VisibleButtons(), (TButtonSet{B::btPlay, B::btStop, B::btEject}));
  EXPECT_EQ(GetSetProp(player, "VisibleButtons"), "[btPlay,btStop,btEject]");
  EXPECT_EQ(GetSetProp(player, "EnabledButtons"), "[btPlay]");
  EXPECT_EQ(GetSetProp(player, "ColoredButtons"), "[]");
  EXPECT_FALSE(player->AutoRewind());
  EXPECT_EQ(player->DeviceType(), dtWaveAudio);
  EXPECT_EQ(player->FileName(), "tone.wav");
  EXPECT_EQ(player->Width(), 120);
}

// The glyphs are the program's own bitmap resources, olive where the face shows; the player
// draws the coloured one of an enabled button, and a player made, painted and freed keeps no
// GDI object.
TEST(MediaPlayerGlyphs, ComeFromTheProgramsResourcesAndLeakNothing) {
  HBITMAP play = LoadBitmapA(GetModuleHandleA(nullptr), "CL_MPPLAY");
  ASSERT_NE(play, nullptr) << "resource CL_MPPLAY";
  BITMAP info{};
  GetObjectA(play, sizeof info, &info);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, play);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(128, 128, 0));
  const COLORREF ink = GetPixel(dc, info.bmWidth / 2, info.bmHeight / 2);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(play);
  EXPECT_NE(ink, RGB(128, 128, 0)) << "the glyph's centre is drawn";

  voded::test::GdiLeakScope scope;
  {
    auto form = std::make_unique<TForm>(nullptr);
    auto* player = new TMediaPlayer(form.get());
    player->SetParent(form.get());
    player->SetVisibleButtons(TButtonSet{B::btPlay});
    player->SetBounds(0, 0, 40, 30);
    voded::test::MemoryDib dib(40, 30);
    dib.PrintClient(player->Handle());
    // The glyph is centred in the one button: its middle pixel is the glyph's.
    EXPECT_EQ(dib.At(20, 15), ink);
  }
  EXPECT_TRUE(scope.NothingGrew());
}

}  // namespace
