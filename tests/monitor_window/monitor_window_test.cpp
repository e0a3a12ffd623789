#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "colour_family.h"
#include "gdi_counter.h"
#include "host_lookup.h"
#include "settings.h"
#include "window_fixture.h"

namespace voded::test {
namespace {

COLORREF RgbOf(std::uint32_t rgb) {
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

class MonitorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { DeleteFileA(SettingsFilePath()); }
  void TearDown() override {
    delete form_;
    DeleteFileA(SettingsFilePath());
  }

  TFormMonitor* Open() {
    // Not shown: under Wine without a window manager, destroying a shown window waits 2 s.
    form_ = new TFormMonitor(Application, link_);
    // Requests are counted from calls of the handler; one test lets the timer run.
    form_->Timer1->SetEnabled(false);
    Application->ProcessMessages();
    return form_;
  }
  // Closes the window as the user would; the form frees itself.
  void CloseByUser() {
    SendMessageA(form_->Handle(), WM_CLOSE, 0, 0);
    form_ = nullptr;
    Application->ProcessMessages();
  }
  void Publish(const StatusSnapshot& snapshot, WPARAM wparam = 1) {
    link_.snapshot_ = snapshot;
    PostMessageA(link_.window_, kWmStatusChanged, wparam, 0);
    Application->ProcessMessages();
  }
  void ToggleSetup() {
    form_->SpeedButtonSetup->SetDown(!form_->SpeedButtonSetup->Down());
    form_->SpeedButtonSetup->Click();
  }
  void Type(const char* text) { form_->EditRemoteComputerName->SetText(text); }
  void PressEnter() {
    PostMessageA(form_->EditRemoteComputerName->Handle(), WM_KEYDOWN, VK_RETURN, 0x001C0001);
    Application->ProcessMessages();
  }
  std::string Setting(const char* section, const char* key) {
    char text[256];
    ReadSetting(section, key, text, sizeof text, "<missing>");
    return text;
  }

  ScriptedLink link_;
  TFormMonitor* form_ = nullptr;
};

TEST_F(MonitorWindowTest, FirstStartIsCentredAndWatchesTheOwnComputer) {
  Open();
  EXPECT_EQ(link_.window_, form_->Handle());
  EXPECT_EQ(form_->Left(), (GetSystemMetrics(SM_CXFULLSCREEN) - form_->Width()) / 2);
  EXPECT_EQ(form_->Top(), (GetSystemMetrics(SM_CYFULLSCREEN) - form_->Height()) / 2);

  char own[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = sizeof own;
  ASSERT_TRUE(GetComputerNameA(own, &size));
  EXPECT_STREQ(form_->OwnComputerName(), own);
  EXPECT_STREQ(form_->RemoteComputerName(), own);
  EXPECT_EQ(form_->EditRemoteComputerName->Text(), own);
  EXPECT_EQ(form_->LabelVersion->Caption(), "RaZEVUdurera v1.0.1.35");

  // The timer asks every 100 ms.
  form_->Timer1->SetEnabled(true);
  const DWORD start = GetTickCount();
  while (link_.requests_.size() < 3 && GetTickCount() - start < 60000) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    Application->ProcessMessages();
  }
  EXPECT_EQ(form_->Timer1->Interval(), 100u);
  ASSERT_GE(link_.requests_.size(), 3u);
  EXPECT_EQ(link_.requests_[0].own, own);
  EXPECT_EQ(link_.requests_[0].remote, own);
}

TEST_F(MonitorWindowTest, SavedPositionsArePulledOntoTheScreen) {
  const int screen_w = GetSystemMetrics(SM_CXFULLSCREEN);
  const int screen_h = GetSystemMetrics(SM_CYFULLSCREEN);
  struct Case {
    int left, top;
    bool centre_left, centre_top;
    int expected_left, expected_top;
  } const cases[] = {
      {-50, 20, false, false, 0, 20},
      {40, -1, false, false, 40, 0},
      {screen_w - 10, 30, true, false, 0, 30},
      {12, screen_h, false, true, 12, 0},
  };
  for (const Case& c : cases) {
    WriteSettingInt("Window", "Left", c.left);
    WriteSettingInt("Window", "Top", c.top);
    Open();
    const int want_left = c.centre_left ? (screen_w - form_->Width()) / 2 : c.expected_left;
    const int want_top = c.centre_top ? (screen_h - form_->Height()) / 2 : c.expected_top;
    EXPECT_EQ(form_->Left(), want_left) << "saved " << c.left << "," << c.top;
    EXPECT_EQ(form_->Top(), want_top) << "saved " << c.left << "," << c.top;
    delete form_;
    form_ = nullptr;
  }
}

TEST_F(MonitorWindowTest, ClosingSavesPositionAndName) {
  WriteSettingsText("RemoteComputerName", "CNC7");
  WriteSettingInt("Window", "Left", 33);
  WriteSettingInt("Window", "Top", 44);
  Open();
  EXPECT_STREQ(form_->RemoteComputerName(), "CNC7");
  form_->SetBounds(50, 60, form_->Width(), form_->Height());
  CloseByUser();
  EXPECT_EQ(Setting("Window", "Left"), "50");
  EXPECT_EQ(Setting("Window", "Top"), "60");
  EXPECT_EQ(Setting("Settings", "RemoteComputerName"), "CNC7");
}

TEST_F(MonitorWindowTest, TwentyCharacterNameIsShownWholeButUsedAsFifteen) {
  Open();
  ToggleSetup();
  ASSERT_TRUE(form_->EditRemoteComputerName->Enabled());
  Type("ABCDEFGHIJKLMNOPQRST");
  PressEnter();

  EXPECT_FALSE(form_->EditRemoteComputerName->Enabled());
  EXPECT_FALSE(form_->SpeedButtonSetup->Down());
  EXPECT_EQ(form_->EditRemoteComputerName->Text(), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_STREQ(form_->RemoteComputerName(), "ABCDEFGHIJKLMNO");

  form_->Timer1->OnTimer()(form_->Timer1);
  ASSERT_EQ(link_.requests_.size(), 1u);
  EXPECT_EQ(link_.requests_[0].remote, "ABCDEFGHIJKLMNO");
  CloseByUser();
  EXPECT_EQ(Setting("Settings", "RemoteComputerName"), "ABCDEFGHIJKLMNO");
}

TEST_F(MonitorWindowTest, NoRequestsWhileTheNameIsEdited) {
  Open();
  ToggleSetup();
  form_->Timer1->OnTimer()(form_->Timer1);
  EXPECT_TRUE(link_.requests_.empty());
  Type("CNC2");
  ToggleSetup();  // the button raised again ends editing like Enter
  EXPECT_FALSE(form_->EditRemoteComputerName->Enabled());
  EXPECT_STREQ(form_->RemoteComputerName(), "CNC2");
  form_->Timer1->OnTimer()(form_->Timer1);
  ASSERT_EQ(link_.requests_.size(), 1u);
  EXPECT_EQ(link_.requests_[0].remote, "CNC2");
}

TEST_F(MonitorWindowTest, EmptyNameKeepsThePreviousOne) {
  WriteSettingsText("RemoteComputerName", "CNC7");
  Open();
  ToggleSetup();
  Type("");
  PressEnter();
  EXPECT_STREQ(form_->RemoteComputerName(), "CNC7");
  EXPECT_EQ(form_->EditRemoteComputerName->Text(), "");
}

TEST_F(MonitorWindowTest, LoopbackAddressBecomesItsHostName) {
  WinsockSession winsock;
  char host[128];
  ASSERT_TRUE(winsock.HostNameOfAddress("127.0.0.1", host, sizeof host));

  Open();
  ToggleSetup();
  Type("127.0.0.1");
  PressEnter();
  EXPECT_EQ(form_->EditRemoteComputerName->Text(), host);
  EXPECT_EQ(std::string(form_->RemoteComputerName()), std::string(host).substr(0, 15));
}

TEST_F(MonitorWindowTest, EnterWhileTheEditIsDisabledDoesNothing) {
  WriteSettingsText("RemoteComputerName", "CNC7");
  Open();
  ASSERT_FALSE(form_->EditRemoteComputerName->Enabled());
  Type("OTHER");
  PressEnter();
  // Sent straight to the handler too: a disabled edit gets no keys from the system.
  WORD key = VK_RETURN;
  form_->EditRemoteComputerName->OnKeyDown(form_->EditRemoteComputerName, key, TShiftState());
  EXPECT_EQ(key, VK_RETURN);
  EXPECT_STREQ(form_->RemoteComputerName(), "CNC7");
  EXPECT_FALSE(form_->SpeedButtonSetup->Down());
  EXPECT_FALSE(form_->EditRemoteComputerName->Enabled());
}

// Width of `text` in Tahoma bold of character height `pixels`, measured with plain GDI.
int TahomaBoldWidth(const std::string& text, int pixels) {
  HFONT font = CreateFontA(-pixels, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font);
  SIZE size{};
  GetTextExtentPoint32A(screen, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  DeleteObject(font);
  return size.cx;
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The caption a number label of `room` pixels shows for `value`: the most decimals, up to
// `decimals`, whose text fits at the designed 19 pixels (measured, not asked of the form).
std::string FittingText(double value, int decimals, int room) {
  while (decimals > 0 && TahomaBoldWidth(Fixed(value, decimals), 19) > room) --decimals;
  return Fixed(value, decimals);
}

// What the window paints for each status, read from WM_PRINT into a memory DIB.
class MonitorWindowPaintTest : public MonitorWindowTest {
 protected:
  // The box as it should look: the form's face with picture `index` centred, or bare.
  std::unique_ptr<MemoryPicture> Expected(TPaintBox* box, TImageList* pictures, int index) {
    auto picture = std::make_unique<MemoryPicture>(box->Width(), box->Height());
    picture->Fill(ColorToRGB(form_->Color()));
    if (index >= 0) {
      TCanvas canvas;
      canvas.SetHandle(picture->Dc());
      pictures->Draw(&canvas, (box->Width() - pictures->Width()) / 2,
                     (box->Height() - pictures->Height()) / 2, index);
      canvas.SetHandle(nullptr);
    }
    return picture;
  }
  // Pixels of the box in `printed` that differ from `expected`.
  static int Differences(const MemoryPicture& printed, TControl* box,
                         const MemoryPicture& expected) {
    const RECT r = FormRect(box);
    int n = 0;
    for (int y = 0; y < expected.Height(); ++y)
      for (int x = 0; x < expected.Width(); ++x)
        n += printed.At(r.left + x, r.top + y) != expected.At(x, y);
    return n;
  }
};

TEST_F(MonitorWindowPaintTest, EachStatusShowsItsPictures) {
  Open();
  struct Case {
    std::int32_t status;
    int connector, picture;
  } const cases[] = {{kStatusIdle, 0, 0},
                     {kStatusBusy, 0, 2},
                     {kStatusError, 0, 1},
                     {kStatusMessage, 0, 3},
                     {kStatusUnreachable, 1, -1}};
  for (const Case& c : cases) {
    StatusSnapshot s;
    s.status = c.status;
    s.mode = 1;
    Publish(s, 1);
    const auto printed = PrintClient(form_);
    EXPECT_EQ(Differences(
                  *printed, form_->PaintBoxVoDEDStatus,
                  *Expected(form_->PaintBoxVoDEDStatus, form_->ImageListVoDEDStatus, c.connector)),
              0)
        << "status " << c.status;
    EXPECT_EQ(Differences(*printed, form_->PaintBoxStatus,
                          *Expected(form_->PaintBoxStatus, form_->ImageListStatus, c.picture)),
              0)
        << "status " << c.status;
  }
}

// Told apart by colour alone, so pictures swapped in the list or in the index rule show.
TEST_F(MonitorWindowPaintTest, EachStatusShowsItsOwnColour) {
  Open();
  struct Case {
    std::int32_t status;
    ColourFamily family;
  } const cases[] = {{kStatusIdle, ColourFamily::kGreen},
                     {kStatusError, ColourFamily::kRed},
                     {kStatusBusy, ColourFamily::kOrange},
                     {kStatusMessage, ColourFamily::kYellow},
                     {kStatusIdle, ColourFamily::kGreen}};
  const RECT box = FormRect(form_->PaintBoxStatus);
  for (const Case& c : cases) {
    StatusSnapshot s;
    s.status = c.status;
    Publish(s, 1);
    const auto printed = PrintClient(form_);
    const auto counts = CountFamilies(box, [&](int x, int y) { return RgbOf(printed->At(x, y)); });
    // Most of the 64 x 24 picture is its colour; the word on it is black.
    EXPECT_EQ(MainFamily(counts, 64 * 24 / 3), c.family)
        << "status " << c.status << ": " << Describe(counts);
  }
  Publish(StatusSnapshot{}, 1);
  const auto printed = PrintClient(form_);
  const auto counts = CountFamilies(box, [&](int x, int y) { return RgbOf(printed->At(x, y)); });
  EXPECT_EQ(MainFamily(counts, 10), ColourFamily::kNone) << "unreachable: " << Describe(counts);
}

TEST_F(MonitorWindowPaintTest, BusyIsOrangeAndUnreachableIsCrossedOutInRed) {
  Open();
  StatusSnapshot busy;
  busy.status = kStatusBusy;
  Publish(busy, 2);
  auto printed = PrintClient(form_);
  const RECT status_box = FormRect(form_->PaintBoxStatus);
  const RECT connector_box = FormRect(form_->PaintBoxVoDEDStatus);
  EXPECT_GT(printed->CountNear(status_box, RGB(245, 150, 30), 40), 400)
      << printed->CountNear(status_box, RGB(245, 150, 30), 40);
  EXPECT_GT(printed->CountNear(connector_box, RGB(225, 115, 0), 40), 100);  // orange board
  EXPECT_EQ(printed->CountNear(connector_box, RGB(230, 25, 25), 30), 0);

  Publish(StatusSnapshot{}, 1);
  printed = PrintClient(form_);
  EXPECT_EQ(printed->CountOther(status_box, ColorToRGB(form_->Color())), 0);
  EXPECT_GT(printed->CountNear(connector_box, RGB(230, 25, 25), 30), 20);  // the red cross
  EXPECT_EQ(printed->CountNear(connector_box, RGB(225, 115, 0), 40), 0);
}

TEST_F(MonitorWindowPaintTest, UnreachableGreysTheNumbersAndHidesTheMode) {
  Open();
  StatusSnapshot live;
  live.status = kStatusIdle;
  live.mode = 1;
  live.x = 1.5;
  live.y = -2.25;
  live.z = 12;
  live.rpm = 12000.4;
  Publish(live, 1);
  // As many of the five decimals as the label holds (all of them in Tahoma; Wine's stand-in
  // face is wider).
  const int room = form_->LabelX->ClientWidth() - 1;
  EXPECT_EQ(form_->LabelX->Caption(), FittingText(1.5, 5, room));
  EXPECT_EQ(form_->LabelY->Caption(), FittingText(-2.25, 5, room));
  EXPECT_EQ(form_->LabelZ->Caption(), FittingText(12, 5, room));
  EXPECT_EQ(form_->LabelRPM->Caption(), "12000");
  EXPECT_EQ(form_->LabelMode->Caption(), "CNC");
  EXPECT_TRUE(form_->LabelMode->Visible());
  auto printed = PrintClient(form_);
  const COLORREF text = ColorToRGB(clWindowText);
  for (TLabel* label :
       {form_->LabelX, form_->LabelY, form_->LabelZ, form_->LabelRPM, form_->LabelMode}) {
    EXPECT_TRUE(label->Enabled()) << label->Name();
    EXPECT_GT(printed->CountNear(FormRect(label), text, 0), 20) << label->Name();
  }

  // The controller falls silent: the numbers stay but are greyed, the mode goes.
  StatusSnapshot silent = live;
  silent.status = kStatusUnreachable;
  Publish(silent, 1);
  printed = PrintClient(form_);
  for (TLabel* label : {form_->LabelX, form_->LabelY, form_->LabelZ, form_->LabelRPM}) {
    EXPECT_FALSE(label->Enabled()) << label->Name();
    EXPECT_EQ(printed->CountNear(FormRect(label), text, 0), 0) << label->Name();
    EXPECT_GT(printed->CountNear(FormRect(label), ColorToRGB(clBtnShadow), 0), 20) << label->Name();
  }
  EXPECT_EQ(form_->LabelX->Caption(), FittingText(1.5, 5, room));
  EXPECT_FALSE(form_->LabelMode->Visible());
  EXPECT_EQ(printed->CountOther(FormRect(form_->LabelMode), ColorToRGB(form_->Color())), 0);
  // The captions beside the numbers never change.
  EXPECT_TRUE(form_->Label1->Enabled());
  EXPECT_GT(printed->CountNear(FormRect(form_->Label1), text, 0), 10);

  StatusSnapshot cam = live;
  cam.mode = 0;
  Publish(cam, 0);
  EXPECT_EQ(form_->LabelMode->Caption(), "CAM");
  EXPECT_TRUE(form_->LabelMode->Visible());
  EXPECT_TRUE(form_->LabelX->Enabled());
}

// Leftmost column of `rect` holding a pixel of `ink`, or -1.
int FirstInkColumn(const MemoryPicture& picture, const RECT& rect, COLORREF ink) {
  for (int x = rect.left; x < rect.right; ++x)
    for (int y = rect.top; y < rect.bottom; ++y)
      if (picture.At(x, y) == Rgb32(ink)) return x;
  return -1;
}

// A CNC operator reads positions of hundreds and thousands of millimetres: a number wider
// than its label gives up decimals (as many as it must), never its sign or leading digits.
TEST_F(MonitorWindowPaintTest, NumbersTooWideForTheirLabelsKeepTheirLeadingDigits) {
  Open();
  const int designed = form_->LabelX->Font()->Height();
  ASSERT_EQ(designed, -19);
  const int room = form_->LabelX->ClientWidth() - 1;  // a greyed copy sits one pixel right
  for (double value : {1000.0, -999.5, 123456.789, -12345.678, 1.5}) {
    StatusSnapshot s;
    s.status = kStatusIdle;
    s.x = value;
    Publish(s, 1);
    const std::string shown = form_->LabelX->Caption();
    // The most decimals that fit at the designed size, found by measuring each candidate.
    EXPECT_EQ(shown, FittingText(value, 5, room)) << value;
    EXPECT_EQ(form_->LabelX->Font()->Height(), designed) << value << " fits without shrinking";
    EXPECT_LE(TahomaBoldWidth(shown, 19), room) << value;

    // Painted whole: the ink starts inside the label, clear of its left edge.
    const auto printed = PrintClient(form_);
    const RECT label = FormRect(form_->LabelX);
    const int first = FirstInkColumn(*printed, label, ColorToRGB(clWindowText));
    EXPECT_GT(first, label.left) << value << " is cut at the left";
  }
  EXPECT_EQ(form_->LabelX->Caption(), FittingText(1.5, 5, room));
}

TEST_F(MonitorWindowPaintTest, ANumberTooWideEvenWithoutDecimalsShrinksTheFont) {
  Open();
  const int designed = form_->LabelRPM->Font()->Height();
  const int room = form_->LabelRPM->ClientWidth() - 1;
  StatusSnapshot s;
  s.status = kStatusBusy;
  s.rpm = 1234567890123.0;
  Publish(s, 1);
  EXPECT_EQ(form_->LabelRPM->Caption(), "1234567890123");
  const int height = form_->LabelRPM->Font()->Height();
  ASSERT_LT(-height, -designed) << "the font shrank";
  EXPECT_LE(TahomaBoldWidth("1234567890123", -height), room);
  EXPECT_GT(TahomaBoldWidth("1234567890123", -height + 1), room) << "no smaller than needed";

  s.rpm = 12000;
  Publish(s, 0);
  EXPECT_EQ(form_->LabelRPM->Caption(), "12000");
  EXPECT_EQ(form_->LabelRPM->Font()->Height(), designed) << "back to the designed size";
}

TEST_F(MonitorWindowPaintTest, OpeningPaintingAndClosingLeavesNoGdiObject) {
  // The first window makes the objects kept for the process (stock fonts, cached masks).
  Open();
  PrintClient(form_);
  delete form_;
  form_ = nullptr;
  const voded::test::GdiLeakScope scope;
  for (int round = 0; round < 3; ++round) {
    Open();
    for (std::int32_t status : {kStatusBusy, kStatusUnreachable, kStatusMessage}) {
      StatusSnapshot s;
      s.status = status;
      Publish(s, 1);
      PrintClient(form_);
    }
    CloseByUser();
  }
  EXPECT_TRUE(scope.NothingGrew());
}

TEST_F(MonitorWindowPaintTest, StartsUnreachableWithGreyedZeros) {
  Open();
  EXPECT_EQ(form_->LabelX->Caption(), "0.00000");
  EXPECT_EQ(form_->LabelRPM->Caption(), "0");
  EXPECT_FALSE(form_->LabelX->Enabled());
  EXPECT_FALSE(form_->LabelMode->Visible());
  const auto printed = PrintClient(form_);
  EXPECT_EQ(printed->CountOther(FormRect(form_->PaintBoxStatus), ColorToRGB(form_->Color())), 0);
}

}  // namespace
}  // namespace voded::test
