// A new skin loaded into a running component reaches the forms it skins the way an application
// sees it: the component's update request, the manager's update on its timer, then the event.
// What the frame shows afterwards is read from the new skin's own pieces.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "Classes.h"
#include "ComCtrls.h"
#include "StdCtrls.h"
#include "manager_fixture.h"
#include "memory_dib.h"
#include "skin_test_support.h"

using namespace managertest;

namespace {

// A skin with plain frame pieces of its own sizes (left 6, right 5, title 20, bottom 3), each a
// strip of an active and an inactive frame.
skintest::TTestSkin OtherFrameSkin() {
  using skintest::StripBmp;
  return skintest::TTestSkin{
      "[TitlebarSkin]\r\nSkinName=other\r\n"
      "[Personality]\r\nLeft=l.bmp\r\nLeftFrame=2\r\nRight=r.bmp\r\nRightFrame=2\r\n"
      "Top=t.bmp\r\nTopFrame=2\r\nBottom=b.bmp\r\nBottomFrame=2\r\n"
      "[Colours]\r\nButtonFace=10 20 30\r\n",
      {{"l.bmp", StripBmp(12, 50, 2)},
       {"r.bmp", StripBmp(10, 50, 2)},
       {"t.bmp", StripBmp(60, 40, 2)},
       {"b.bmp", StripBmp(60, 6, 2)}}};
}

struct TEvents {
  int Changed = 0, AfterSkin = 0;
  void SkinChanged(TObject*) { ++Changed; }
  void AfterSkinForm(TObject*, HWND, const String&) { ++AfterSkin; }
};

TEST_F(ManagerTest, ANewSkinReachesTheSkinnedFormThroughTheUpdate) {
  TSkinData* data = StartSkinData(Holder.get());
  std::unique_ptr<TForm> form = ShowForm();
  ASSERT_TRUE(PumpUntil([&] {
    TVuvAdidForm* skin = SkinManager->FindSkinForm(form->Handle());
    return skin && skin->FState == fsSkinned;
  }));
  TVuvAdidForm* skin = SkinManager->FindSkinForm(form->Handle());
  RECT client{};
  GetClientRect(form->Handle(), &client);
  const HRGN regionBefore = skin->FRegion;
  TEvents events;
  data->OnSkinChanged = MakeMethod<&TEvents::SkinChanged>(&events);
  data->OnAfterSkinForm = MakeMethod<&TEvents::AfterSkinForm>(&events);

  TMemoryStream package;
  skintest::SetBytes(&package, OtherFrameSkin().Package());
  data->LoadFromStream(&package);
  ASSERT_EQ(data->Empty, 0);
  EXPECT_EQ(events.Changed, 0) << "the update runs on the manager's timer, not inside the load";
  ASSERT_TRUE(PumpUntil([&] { return events.Changed == 1; }));
  Pump();

  ASSERT_EQ(SkinManager->FindSkinForm(form->Handle()), skin) << "the same form skin, updated";
  EXPECT_EQ(skin->FState, fsSkinned);
  EXPECT_EQ(events.AfterSkin, 1);
  EXPECT_EQ(form->Color(), RGB(10, 20, 30));
  EXPECT_NE(skin->FRegion, regionBefore) << "a skin change cuts a new region";
  // The client keeps its size; the frame around it is the new pieces' (12 / 2 on the left,
  // 10 / 2 on the right, 40 / 2 on top, 6 / 2 at the bottom).
  RECT clientAfter{}, window{};
  GetClientRect(form->Handle(), &clientAfter);
  GetWindowRect(form->Handle(), &window);
  EXPECT_EQ(clientAfter.right, client.right);
  EXPECT_EQ(clientAfter.bottom, client.bottom);
  const int w = window.right - window.left, h = window.bottom - window.top;
  EXPECT_EQ(w, client.right + 6 + 5);
  EXPECT_EQ(h, client.bottom + 20 + 3);
  // What the frame shows: each border in the middle of its side is its piece's active frame.
  ASSERT_EQ(GetForegroundWindow(), form->Handle());
  voded::test::MemoryDib shown(w, h);
  SendMessageA(form->Handle(), WM_NCPAINT, 1, 0);
  HDC dc = GetWindowDC(form->Handle());
  BitBlt(shown.Dc(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
  ReleaseDC(form->Handle(), dc);
  const COLORREF active = ColorToRGB(skintest::FrameColor(1));
  const struct {
    const char* Side;
    POINT At;
  } sides[] = {{"left", {2, h / 2}},
               {"right", {w - 3, h / 2}},
               {"bottom", {w / 2, h - 2}},
               {"top", {w / 3, 10}}};
  for (const auto& s : sides) EXPECT_EQ(shown.At(s.At.x, s.At.y), active) << s.Side;
  data->OnSkinChanged = nullptr;
  data->OnAfterSkinForm = nullptr;
}

// A skin whose [Buttons] picture is a strip of five solid frames (normal, pressed, ..., the
// hot look fourth).
skintest::TTestSkin ButtonFramesSkin() {
  return skintest::TTestSkin{
      "[TitlebarSkin]\r\nSkinName=buttons\r\n"
      "[Buttons]\r\nBitmap=buttons.bmp\r\n",
      {{"buttons.bmp", skintest::StripBmp(50, 10, 5)}}};
}

// A tool bar of a skinned form takes up the new skin's button frames when the component loads
// it: the hot button shows the new strip's fourth frame.
TEST_F(ManagerTest, ANewSkinReachesTheToolBarThroughTheUpdate) {
  TSkinData* data = StartSkinData(Holder.get());
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(100, 100, 320, 240);
  auto* bar = new TToolBar(form.get());
  bar->SetParent(form.get());
  auto* button = new TToolButton(form.get());
  button->SetCaption("one");
  button->SetParent(bar);
  form->Show();
  SetForegroundWindow(form->Handle());
  ASSERT_TRUE(PumpUntil([&] {
    TVuvAdidForm* skin = SkinManager->FindSkinForm(form->Handle());
    return skin && skin->FState == fsSkinned;
  }));
  TEvents events;
  data->OnSkinChanged = MakeMethod<&TEvents::SkinChanged>(&events);
  TMemoryStream package;
  skintest::SetBytes(&package, ButtonFramesSkin().Package());
  data->LoadFromStream(&package);
  ASSERT_EQ(data->Empty, 0);
  ASSERT_TRUE(PumpUntil([&] { return events.Changed == 1; }));
  Pump();

  const RECT r = button->BoundsRect();
  SendMessageA(bar->Handle(), WM_MOUSEMOVE, 0,
               MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  voded::test::MemoryDib dib(bar->ClientWidth(), bar->ClientHeight());
  dib.Fill(RGB(1, 2, 3));
  dib.PrintClient(bar->Handle());
  const COLORREF hot = ColorToRGB(skintest::FrameColor(4));
  EXPECT_EQ(dib.At(r.left + 1, r.top + 1), hot);
  EXPECT_EQ(dib.At(r.right - 2, r.bottom - 2), hot);
  SendMessageA(bar->Handle(), WM_MOUSELEAVE, 0, 0);
  data->OnSkinChanged = nullptr;
}

// OtherFrameSkin with the face colour Face and a track bar thumb of five solid frames (the
// skin draws the second). With the face kept from the skin before, the form's colour does not
// change, so nothing but the control skins' own update repaints the controls.
skintest::TTestSkin ThumbSkin(TColor Face) {
  skintest::TTestSkin skin = OtherFrameSkin();
  const COLORREF face = ColorToRGB(Face);
  const std::string colours = "[Colours]\r\nButtonFace=10 20 30\r\n";
  const size_t at = skin.Ini.find(colours);
  skin.Ini.replace(at, colours.size(),
                   "[Colours]\r\nButtonFace=" + std::to_string(GetRValue(face)) + " " +
                       std::to_string(GetGValue(face)) + " " + std::to_string(GetBValue(face)) +
                       "\r\n");
  skin.Ini += "[Trackbar.ThumbHorz]\r\nImage=thumb.bmp\r\nFrame=5\r\n";
  skin.Files["thumb.bmp"] = skintest::StripBmp(40, 14, 5);
  return skin;
}

// The pixel the window shows on the screen at the thumb's centre.
COLORREF ShownThumbCentre(HWND Bar) {
  RECT thumb{}, client{};
  SendMessageA(Bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  GetClientRect(Bar, &client);
  voded::test::MemoryDib shown(client.right, client.bottom);
  HDC dc = GetDC(Bar);
  BitBlt(shown.Dc(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  ReleaseDC(Bar, dc);
  return shown.At((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
}

// The update repaints the form and its skinned controls without moving the focus: the track
// bar shows the new skin's thumb while the edit keeps the focus.
TEST_F(ManagerTest, ANewSkinRepaintsTheControlsAndLeavesTheFocusWhereItWas) {
  TSkinData* data = StartSkinData(Holder.get());
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(100, 100, 320, 240);
  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  auto* bar = new TTrackBar(form.get());
  bar->SetParent(form.get());
  bar->SetBounds(10, 60, 160, 45);
  form->Show();
  SetForegroundWindow(form->Handle());
  ASSERT_TRUE(PumpUntil([&] {
    TVuvAdidForm* skin = SkinManager->FindSkinForm(form->Handle());
    return skin && skin->FState == fsSkinned;
  }));
  SetFocus(edit->Handle());
  Pump();
  ASSERT_EQ(GetFocus(), edit->Handle());
  const COLORREF newThumb = ColorToRGB(skintest::FrameColor(2));
  ASSERT_NE(ShownThumbCentre(bar->Handle()), newThumb) << "the default skin's thumb differs";
  TEvents events;
  data->OnSkinChanged = MakeMethod<&TEvents::SkinChanged>(&events);
  TMemoryStream package;
  const TColor face = data->Colors[csButtonFace];
  skintest::SetBytes(&package, ThumbSkin(face).Package());
  data->LoadFromStream(&package);
  ASSERT_EQ(data->Empty, 0);
  ASSERT_TRUE(PumpUntil([&] { return events.Changed == 1; }));
  Pump();
  ASSERT_EQ(ColorToRGB(data->Colors[csButtonFace]), ColorToRGB(face));
  EXPECT_EQ(GetFocus(), edit->Handle());
  EXPECT_EQ(ShownThumbCentre(bar->Handle()), newThumb);
  data->OnSkinChanged = nullptr;
}

}  // namespace
