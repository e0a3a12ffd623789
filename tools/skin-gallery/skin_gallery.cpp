// skin-gallery: every control kind of the framework, skinned with the default skin.
//   skin-gallery               runs until its window is closed
//   skin-gallery --controls    also opens the controls page at start
//   skin-gallery --tabs-lists-media
//                              also opens the page of tabs, lists and media at start
//   skin-gallery --skin-off    starts with the skin switched off
//   skin-gallery --rtl-menus   starts with the menus read right to left
//   skin-gallery --mdi         also opens the MDI sample at start (a child maximised)
//   skin-gallery --mdi-tiled   also opens the MDI sample at start, three children tiled
//   skin-gallery --open-menu   opens the File menu once the window is skinned (for pictures)
//   skin-gallery --open-system-menu
//                              opens the window's system menu once skinned (for pictures)
//   skin-gallery --self-test   opens, checks that it was skinned, opens and closes the second
//                              form, both pages and the MDI sample, and ends (exit code
//                              0 when all went as expected)
#include <windows.h>

#include <cstring>

#include "Forms.h"
#include "MPlayer.h"
#include "SkinManager.h"
#include "SkinMessages.h"
#include "gallery_form.h"
#include "gallery_mdi.h"

namespace {

// Pumps until Done() or the bound passes (a guard against hangs, not a timing).
template <class F>
bool PumpUntil(F Done, DWORD BoundMs = 10000) {
  const DWORD start = GetTickCount();
  while (!Done()) {
    if (GetTickCount() - start > BoundMs) return false;
    Application->ProcessMessages();
    Sleep(5);
  }
  return true;
}

TVuvAdidForm* SkinOf(HWND Window) {
  TVuvAdidForm* skin = SkinManager ? SkinManager->FindSkinForm(Window) : nullptr;
  return skin && skin->FState == fsSkinned ? skin : nullptr;
}

bool Skinned(TWinControl* Form) {
  return SkinOf(Form->Handle()) != nullptr;
}

// Every media player on the form answers as skinned (its skin's panel covers it).
bool MediaPlayersSkinned(TWinControl* Form) {
  int players = 0, skinned = 0;
  for (int i = 0; i < Form->ComponentCount(); ++i)
    if (auto* player = dynamic_cast<TMediaPlayer*>(Form->Components(i))) {
      ++players;
      skinned += SendMessageA(player->Handle(), CN_SkinQuery, 0, 0) == 1;
    }
  return players > 0 && skinned == players;
}

// The MDI sample's frame is skinned with a menu bar, its maximised child's buttons in it.
bool MdiSampleSkinned(TForm* Frame) {
  TVuvAdidForm* skin = SkinOf(Frame->Handle());
  if (!skin || !skin->FMenuBar || !skin->MDIChildMax()) return false;
  for (auto& button : skin->FSysButtons)
    if (button->FData->Visibility == 100 && button->FVisible) return true;
  return false;
}

int SelfTest(TGalleryForm* Form) {
  Form->Show();
  SetForegroundWindow(Form->Handle());
  if (!PumpUntil([&] { return Skinned(Form); })) return 2;
  if (!Form->CheckToolBar()) return 5;
  TForm* second = Form->OpenSecondForm();
  SetForegroundWindow(second->Handle());
  if (!PumpUntil([&] { return Skinned(second); })) return 3;
  second->Close();
  delete second;
  TForm* page = Form->OpenControlsPage();
  SetForegroundWindow(page->Handle());
  if (!PumpUntil([&] { return Skinned(page); })) return 4;
  page->Close();
  delete page;
  TForm* lists = Form->OpenTabsListsMediaPage();
  SetForegroundWindow(lists->Handle());
  if (!PumpUntil([&] { return Skinned(lists); })) return 7;
  if (!PumpUntil([&] { return MediaPlayersSkinned(lists); })) return 8;
  lists->Close();
  delete lists;
  TGalleryMdiFrame* mdi = OpenMdiSample();
  if (!PumpUntil([&] { return MdiSampleSkinned(mdi); })) return 6;
  // File > New child: a third child, active.
  TGalleryMdiChild* third = mdi->NewChild();
  if (mdi->MDIChildCount() != 3 || mdi->ActiveMDIChild() != third) return 8;
  delete mdi;
  Form->Close();
  return 0;
}

// Presses Alt with Key, as a user opening a menu from the keyboard does.
void PressAltWith(WORD Key) {
  INPUT keys[4] = {};
  const WORD sequence[4] = {VK_MENU, Key, Key, VK_MENU};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = sequence[i];
    keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(4, keys, sizeof(INPUT));
}

// Shows the form, waits for its skin and opens a menu with Alt+Key.
void OpenMenuOnceSkinned(TGalleryForm* Form, WORD Key) {
  Form->Show();
  SetForegroundWindow(Form->Handle());
  if (Form->SkinData1->Active()) PumpUntil([&] { return Skinned(Form); });
  const DWORD start = GetTickCount();
  PumpUntil([&] { return GetTickCount() - start > 1000; });  // the control skins attach
  PressAltWith(Key);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR CommandLine, int) {
  const bool selfTest = CommandLine && std::strstr(CommandLine, "--self-test");
  const bool controls = CommandLine && std::strstr(CommandLine, "--controls");
  const bool tabsListsMedia = CommandLine && std::strstr(CommandLine, "--tabs-lists-media");
  const bool openSystemMenu = CommandLine && std::strstr(CommandLine, "--open-system-menu");
  const bool openMenu = CommandLine && std::strstr(CommandLine, "--open-menu");
  const bool skinOff = CommandLine && std::strstr(CommandLine, "--skin-off");
  const bool rightToLeft = CommandLine && std::strstr(CommandLine, "--rtl-menus");
  const bool mdiTiled = CommandLine && std::strstr(CommandLine, "--mdi-tiled");
  const bool mdi = CommandLine && std::strstr(CommandLine, "--mdi") && !mdiTiled;
  int result = 0;
  try {
    Application->Initialize();
    auto* form = new TGalleryForm(Application);
    Application->SetMainForm(form);
    if (selfTest) return SelfTest(form);
    if (skinOff) form->SkinData1->SetActive(false);
    if (rightToLeft) form->SetRightToLeftMenus(true);
    if (mdi || mdiTiled) {
      form->Show();
      OpenMdiSample(mdiTiled);
    }
    if (controls) {
      form->Show();
      SetForegroundWindow(form->OpenControlsPage()->Handle());
    }
    if (tabsListsMedia) {
      form->Show();
      SetForegroundWindow(form->OpenTabsListsMediaPage()->Handle());
    }
    if (openMenu) OpenMenuOnceSkinned(form, 'F');
    if (openSystemMenu) OpenMenuOnceSkinned(form, VK_SPACE);
    Application->Run();
  } catch (Exception& e) {
    if (selfTest) return 1;
    Application->ShowException(&e);
  }
  return result;
}
