// The skinned menu bar from the keyboard, through real key input (SendInput) and the
// application's own message loop: Alt and F10 alone select the first entry that can be
// selected and open it only when it is a drop-down, never running a command; Alt+letter opens
// the entry of that accelerator, also while an edit has the focus.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "form_skin_fixture.h"
#include "key_script.h"
#include "menu_test_support.h"

using namespace formtest;
using namespace keytest;
using namespace menutest;

namespace {

struct Commands {
  int Go = 0, Open = 0;
  void OnGo(TObject*) { ++Go; }
  void OnOpen(TObject*) { ++Open; }
};

class FormMenuKeyboard : public TSkinnedFormTest {
 protected:
  // Bar of Entries, each "&Name" (a command) or "&Name>" (a drop-down with one item, Open),
  // a leading "-" marks the entry disabled.
  void MakeMenu(const std::vector<std::string>& Entries) {
    Menu = new TMainMenu(Form);
    for (std::string caption : Entries) {
      const bool disabled = caption[0] == '-';
      if (disabled) caption.erase(0, 1);
      const bool dropDown = caption.back() == '>';
      if (dropDown) caption.pop_back();
      TMenuItem* entry = AddMenuItem(Form, Menu->Items(), caption.c_str());
      entry->SetEnabled(!disabled);
      if (dropDown) {
        TMenuItem* open = AddMenuItem(Form, entry, "&Open");
        open->OnClick = MakeMethod<&Commands::OnOpen>(&Count);
      } else {
        entry->OnClick = MakeMethod<&Commands::OnGo>(&Count);
      }
    }
    Form->SetMenu(Menu);
    PutTestBar(Data.get());
    Skin();
    ASSERT_NE(SkinForm->FMenuBar, nullptr);
    ASSERT_EQ(SkinForm->FMenuBar->FButtons.size(), Entries.size());
    SetForegroundWindow(Handle());
    SetFocus(Handle());
    Pump();
  }
  TMenuBtn* Button(int Index) { return SkinForm->FMenuBar->Button(Index); }
  // The screen point where entry Index's drop-down hangs.
  POINT DropDownAt(int Index) {
    RECT wr{};
    GetWindowRect(Handle(), &wr);
    return POINT{wr.left + Button(Index)->FRect.left, wr.top + Button(Index)->FRect.bottom};
  }
  // The entry whose drop-down is open, -1 for none (or one not hanging from an entry).
  int OpenEntry() {
    HWND menu = DropDownScript::OpenMenu();
    if (!menu) return -1;
    RECT r{};
    GetWindowRect(menu, &r);
    for (int i = 0; i < static_cast<int>(SkinForm->FMenuBar->FButtons.size()); ++i)
      if (DropDownAt(i).x == r.left && DropDownAt(i).y == r.top) return i;
    return -2;
  }
  // The entry shown selected without a drop-down, -1 for none.
  int SelectedEntry() {
    for (int i = 0; i < static_cast<int>(SkinForm->FMenuBar->FButtons.size()); ++i)
      if (SkinForm->FHotObject == Button(i) && Button(i)->FDrawState == 3) return i;
    return -1;
  }
  // Presses Keys, checks the bar shows Expected (an open drop-down, or a selection when Open is
  // false; -1: nothing at all), then ends it with Escape.
  void Expect(std::function<void()> Press, int Expected, bool OpenExpected) {
    int open = -3, selected = -3;
    const bool ran = KeyScript::Run({
        {InputHandled, Press},
        // Settled: the keys were handled (inside a menu loop too) and what they open is up.
        {[&] {
           return InputHandled() &&
                  (Expected < 0 || (OpenExpected ? OpenEntry() >= 0 : SelectedEntry() >= 0));
         },
         [&] {
           open = OpenEntry();
           selected = SelectedEntry();
           Chord({VK_ESCAPE});
         }},
        {[&] { return InputHandled() && !SkinForm->FMenuLoop && OpenEntry() == -1; }, nullptr},
    });
    EXPECT_TRUE(ran) << "the keys' effect never showed, or the bar never let go";
    EXPECT_EQ(open, OpenExpected ? Expected : -1);
    EXPECT_EQ(selected, OpenExpected ? -1 : Expected);
  }

  TMainMenu* Menu = nullptr;
  Commands Count;
};

TEST_F(FormMenuKeyboard, AltAndF10AloneNeverRunACommand) {
  // The first entry is a command: it is selected, and Escape leaves it unrun.
  MakeMenu({"&Go", "&File>", "&Edit>"});
  Expect([] { Chord({VK_MENU}); }, 0, false);
  Expect([] { Chord({VK_F10}); }, 0, false);
  Pump();
  EXPECT_EQ(Count.Go, 0);
  EXPECT_EQ(Count.Open, 0);
  EXPECT_EQ(SelectedEntry(), -1);
}

TEST_F(FormMenuKeyboard, AltAndF10PassOverEntriesThatCannotBeSelected) {
  // A disabled first entry does not hide the bar from the keyboard.
  MakeMenu({"-&View>", "-&Go", "&File>", "&Edit>"});
  Expect([] { Chord({VK_MENU}); }, 2, true);
  Expect([] { Chord({VK_F10}); }, 2, true);
  EXPECT_EQ(Count.Go, 0);
}

TEST_F(FormMenuKeyboard, ASelectedCommandMovesOnAndRunsOnlyWhenChosen) {
  MakeMenu({"&Go", "&File>", "&Edit>"});
  // Right from the selected command opens the next entry's drop-down.
  Expect(
      [] {
        Chord({VK_MENU});
        Chord({VK_RIGHT});
      },
      1, true);
  EXPECT_EQ(Count.Go, 0);
  // Enter chooses the selected command: it runs once.
  KeyScript::Run(
      {{InputHandled, [] { Chord({VK_MENU}); }},
       {[&] { return InputHandled() && SelectedEntry() == 0; }, [] { Chord({VK_RETURN}); }},
       {[&] { return InputHandled() && SelectedEntry() == -1; }, nullptr}});
  Pump();
  EXPECT_EQ(Count.Go, 1);
}

TEST_F(FormMenuKeyboard, AltLetterOpensItsEntryAlsoFromAnEdit) {
  MakeMenu({"&Go", "&File>", "-&View>", "&Edit>"});
  auto* edit = new TEdit(Form);
  edit->SetParent(Form);
  edit->SetBounds(10, 10, 120, 22);
  struct Case {
    const char* Name;
    bool EditFocused;
    WORD Letter;
    int Opened;  // -1: nothing opens
  };
  // Once the edit had the focus, the form hands it back to the edit.
  const Case cases[] = {{"Alt+F", false, 'F', 1},
                        {"Alt+E", false, 'E', 3},
                        {"Alt+Q, no such entry", false, 'Q', -1},
                        {"Alt+F in the edit", true, 'F', 1},
                        {"Alt+E in the edit", true, 'E', 3},
                        {"Alt+V, disabled, in the edit", true, 'V', -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.EditFocused)
      edit->SetFocus();
    else
      SetFocus(Handle());
    Pump();
    ASSERT_EQ(GetFocus(), c.EditFocused ? edit->Handle() : Handle());
    Expect([&] { Chord({VK_MENU, c.Letter}); }, c.Opened, true);
  }
  EXPECT_EQ(Count.Go, 0);
  // A plain letter typed into the edit stays there.
  edit->SetFocus();
  edit->SetText("");
  KeyScript::Run({{InputHandled, [] { Chord({'F'}); }}, {InputHandled, nullptr}});
  EXPECT_EQ(edit->Text(), "f");
  EXPECT_EQ(OpenEntry(), -1);
}

}  // namespace
