// A skin that fails to load at run time leaves every skinned window as it was: its caption
// buttons stay and its frame, menu bar included, paints as before; the skin data component says why
// ("invalid skin!") and asks the manager for nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Lzh.h"
#include "Menus.h"
#include "SkinMessages.h"
#include "Skinread.h"
#include "Vuvadidstore.h"
#include "manager_fixture.h"
#include "memory_dib.h"

namespace managertest {
namespace {

using voded::test::MemoryDib;

// The package notices, recorded instead of shown in a modal box, while the object lives.
class NoticeRecorder {
 public:
  NoticeRecorder() {
    FPrevious = SetSkinNoticeHook([this](const String& Text) { Notices.push_back(Text); });
  }
  ~NoticeRecorder() { SetSkinNoticeHook(std::move(FPrevious)); }
  std::vector<String> Notices;

 private:
  TSkinNoticeHook FPrevious;
};

std::string Junk() {
  return std::string(64, 'x');
}

// A well-formed package whose version word (its first four bytes) no reader knows.
std::string UnknownVersion() {
  const std::string ini = "[TitlebarSkin]\r\nSkinName=unknown\r\n";
  std::vector<std::uint8_t> package = BuildSkinPackage(
      20000, {TSkinMember{"skin.ini", std::vector<std::uint8_t>(ini.begin(), ini.end())}});
  const std::int32_t unknown = 12345;
  std::memcpy(package.data(), &unknown, sizeof unknown);
  const std::vector<std::uint8_t> packed = LzhCompress(package);
  return std::string(packed.begin(), packed.end());
}

void LoadStream(TSkinData* Data, const std::string& Bytes) {
  TMemoryStream stream;
  stream.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  Data->LoadFromStream(&stream);
}

void LoadFile(TSkinData* Data, const std::string& Bytes) {
  char folder[MAX_PATH] = {}, path[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
  GetTempFileNameA(folder, "skn", 0, path);
  std::ofstream(path, std::ios::binary)
      .write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  Data->LoadFromFile(path);
  DeleteFileA(path);
}

void LoadStoreItem(TSkinData* Data, const std::string& Bytes) {
  TSkinStore store(nullptr);
  TMemoryStream* item = store.Store()->Add()->Data();
  item->WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  Data->LoadFromCollection(&store, 0);
}

// The whole skinned frame as the form skin paints it.
std::vector<COLORREF> PaintedFrame(HWND Window) {
  RECT wr{};
  GetWindowRect(Window, &wr);
  MemoryDib dib(wr.right - wr.left, wr.bottom - wr.top);
  dib.Fill(RGB(1, 2, 3));
  SendMessageA(Window, CN_SkinPaintNC, reinterpret_cast<WPARAM>(dib.Dc()), SkinSignature);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < dib.Height(); ++y)
    for (int x = 0; x < dib.Width(); ++x) pixels.push_back(dib.At(x, y));
  return pixels;
}

TEST_F(ManagerTest, ASkinThatFailsToLoadLeavesTheWindowsAsTheyWere) {
  NoticeRecorder notices;
  TSkinData* data = StartSkinData(Holder.get(), sfMainform, true, [](TSkinData* D) {
    D->SkinControls.Include(xcMainMenu);
    // A menu bar picture as well (the default skin has none): two stacked solid frames.
    auto bar = std::make_unique<TDataSkinObject>("MenuBar");
    bar->FrameCount = 2;
    bar->Tile = 1;
    bar->Bitmap->SetSize(20, 38);
    bar->Bitmap->Canvas()->Brush()->SetColor(static_cast<TColor>(RGB(0, 90, 140)));
    bar->Bitmap->Canvas()->FillRect(RECT{0, 0, 20, 38});
    D->MenuBar = std::move(bar);
  });
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(100, 100, 320, 240);
  form->SetCaption("Skinned");
  auto* menu = new TMainMenu(form.get());
  auto* file = new TMenuItem(form.get());
  file->SetCaption("&File");
  menu->Items()->Add(file);
  form->SetMenu(menu);
  form->Show();
  HWND window = form->Handle();
  SetForegroundWindow(window);
  ASSERT_TRUE(PumpUntil([&] {
    TVuvAdidForm* skin = SkinManager->FindSkinForm(window);
    return skin && skin->FState == fsSkinned && skin->FMenuBar;
  }));
  TVuvAdidForm* skin = SkinManager->FindSkinForm(window);
  const size_t buttons = data->SysButtons.size();
  ASSERT_GT(buttons, 0u);
  ASSERT_EQ(skin->FSysButtons.size(), buttons);
  const std::vector<COLORREF> before = PaintedFrame(window);

  struct Case {
    const char* Name;
    std::function<void(TSkinData*)> Load;
  };
  const Case cases[] = {
      {"junk from a stream", [](TSkinData* D) { LoadStream(D, Junk()); }},
      {"unknown version from a stream", [](TSkinData* D) { LoadStream(D, UnknownVersion()); }},
      {"junk from a file", [](TSkinData* D) { LoadFile(D, Junk()); }},
      {"junk from a skin store", [](TSkinData* D) { LoadStoreItem(D, Junk()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    notices.Notices.clear();
    c.Load(data);
    EXPECT_EQ(notices.Notices, std::vector<String>{"invalid skin!"});
    EXPECT_FALSE(SkinManager->Timer->Enabled()) << "no request for a skin that did not load";
    Pump();
    ASSERT_EQ(SkinManager->FindSkinForm(window), skin);
    EXPECT_EQ(skin->FSysButtons.size(), buttons) << "the caption buttons stay";
    EXPECT_TRUE(PaintedFrame(window) == before) << "the frame paints as before";
  }
}

}  // namespace
}  // namespace managertest
