// A component that skins only its own form: switched off, the form is unskinned; switched on
// again, the form is skinned again at once, without waiting for its next activation.
#include <windows.h>

#include <gtest/gtest.h>

#include "manager_fixture.h"

namespace managertest {
namespace {

struct ActivationCounter {
  static inline int Count = 0;
  static inline HHOOK Hook = nullptr;
  static LRESULT CALLBACK Proc(int Code, WPARAM WParam, LPARAM LParam) {
    if (Code == HCBT_ACTIVATE) ++Count;
    return CallNextHookEx(Hook, Code, WParam, LParam);
  }
};

TEST_F(ManagerTest, OnlyThisFormSwitchedBackOnReskinsItsFormAtOnce) {
  auto* form = new TForm(Holder.get());
  form->SetBounds(100, 100, 320, 240);
  form->SetCaption("Own skin");
  form->Show();
  SetForegroundWindow(form->Handle());
  Pump();
  TSkinData* own = StartSkinData(form, sfOnlyThisForm);
  HWND window = form->Handle();
  auto skinned = [&] {
    TVuvAdidForm* skin = SkinManager->FindSkinForm(window);
    return skin && skin->FState == fsSkinned;
  };
  ASSERT_TRUE(PumpUntil(skinned));

  own->SetActive(false);
  ASSERT_TRUE(PumpUntil([&] { return SkinManager->FindSkinForm(window) == nullptr; }));

  // The form stays the active window throughout: nothing activates it again.
  ASSERT_EQ(GetActiveWindow(), window);
  ActivationCounter::Count = 0;
  ActivationCounter::Hook =
      SetWindowsHookExA(WH_CBT, &ActivationCounter::Proc, nullptr, GetCurrentThreadId());
  own->SetActive(true);
  EXPECT_TRUE(PumpUntil(skinned)) << "the form waited for an activation";
  UnhookWindowsHookEx(ActivationCounter::Hook);
  EXPECT_EQ(ActivationCounter::Count, 0);
}

}  // namespace
}  // namespace managertest
