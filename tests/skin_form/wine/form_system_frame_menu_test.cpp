// A skin that leaves the frame to the system (no title strip) leaves the window's main menu
// to the system as well: the menu stays on the window while it is skinned, and is still there
// after every way of unskinning it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Menus.h"
#include "form_skin_fixture.h"

using namespace formtest;

namespace {

// Left and right pieces, no title strip: the frame stays the system's.
skintest::TTestSkin SidesOnly() {
  return skintest::TTestSkin{
      "[TitlebarSkin]\r\nSkinName=sides\r\n"
      "[Personality]\r\nLeft=l.bmp\r\nLeftFrame=2\r\nRight=l.bmp\r\nRightFrame=2\r\n"
      "[Colours]\r\nButtonFace=10 20 30\r\n",
      {{"l.bmp", skintest::StripBmp(8, 40, 2)}}};
}

struct Sizes {
  RECT Window{}, Client{};
};

Sizes SizesOf(HWND Window) {
  Sizes s;
  GetWindowRect(Window, &s.Window);
  GetClientRect(Window, &s.Client);
  return s;
}

void ExpectSameSizes(const Sizes& A, const Sizes& B) {
  EXPECT_EQ(A.Window.right - A.Window.left, B.Window.right - B.Window.left);
  EXPECT_EQ(A.Window.bottom - A.Window.top, B.Window.bottom - B.Window.top);
  EXPECT_EQ(A.Client.right, B.Client.right);
  EXPECT_EQ(A.Client.bottom, B.Client.bottom);
}

TEST(SystemFrameMenu, TheWindowKeepsItsMenuWhileSkinnedAndAfter) {
  std::unique_ptr<TSkinData> data = TestSkinData(SidesOnly());
  ASSERT_EQ(data->Empty, 0);
  struct Case {
    const char* Name;
    bool Framework;  // a framework form with a main menu, else a bare window with a menu
    // How the form skin lets go: a living window unskinned, or the window destroyed.
    std::function<void(TVuvAdidForm*)> LetGo;
  };
  const Case cases[] = {
      {"form, unskinned", true, [](TVuvAdidForm* S) { S->UnSubclass(); }},
      {"bare window, unskinned", false, [](TVuvAdidForm* S) { S->UnSubclass(); }},
      {"form, window going away", true, [](TVuvAdidForm* S) { S->UnSubclass3(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TForm> form;
    HWND window = nullptr;
    HMENU menu = nullptr, bareMenu = nullptr;
    if (c.Framework) {
      form = std::make_unique<TForm>(nullptr);
      form->SetBounds(120, 80, 400, 260);
      auto* main = new TMainMenu(form.get());
      auto* file = new TMenuItem(form.get());
      file->SetCaption("&File");
      main->Items()->Add(file);
      auto* open = new TMenuItem(form.get());
      open->SetCaption("&Open");
      file->Add(open);
      form->SetMenu(main);
      form->Show();
      window = form->Handle();
      menu = main->Handle();
    } else {
      window = CreateBareWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 260);
      bareMenu = CreateMenu();
      AppendMenuA(bareMenu, MF_STRING, 100, "&Go");
      SetMenu(window, bareMenu);
      menu = bareMenu;
    }
    SetForegroundWindow(window);
    Pump();
    ASSERT_EQ(GetMenu(window), menu);
    const Sizes before = SizesOf(window);

    TVuvAdidForm* skin = SkinWindow(window, data.get(), form.get());
    std::unique_ptr<TVuvAdidForm> bareSkin(form ? nullptr : skin);
    Pump();
    EXPECT_EQ(skin->FSkinFrame, 0);
    EXPECT_EQ(skin->FMenuBar, nullptr);
    EXPECT_EQ(skin->FMenuHeight, 0);
    EXPECT_EQ(GetMenu(window), menu) << "the system's frame keeps the system's menu bar";
    ExpectSameSizes(SizesOf(window), before);

    c.LetGo(skin);
    Pump();
    EXPECT_EQ(GetMenu(window), menu);
    ExpectSameSizes(SizesOf(window), before);
    if (form) {
      delete skin;
      form.reset();
    } else {
      bareSkin.reset();
      DestroyWindow(window);
    }
    Pump();
  }
}

}  // namespace
