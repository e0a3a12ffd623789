// The menu loop of the skinned menu bar: an entry's drop-down tracked with TrackPopupMenu, and
// a message-filter hook that moves the loop to a neighbour's drop-down when the mouse passes
// over another entry or Left/Right leave the drop-down.
//
// Moving on ends the open drop-down with EndMenu and opens the next one once TrackPopupMenu
// has returned. Windows would also end the loop on a posted WM_NCLBUTTONDOWN, Wine does not;
// EndMenu works on both, so it is the only way used.
#include "FormManagerLink.h"
#include "Vuvadidform.h"

namespace {

// One set per process: only one drop-down is tracked at a time.
struct TMenuLoop {
  TVuvAdidForm* Form = nullptr;
  HHOOK Hook = nullptr;
  int OpenIndex = -1;
  int Target = -1;        // the entry to open next, -1: none
  bool Switched = false;  // the loop moves to another entry
  POINT LastMouse{};
  HMENU SelectedMenu = nullptr;  // the menu of the item last selected
  UINT SelectedFlags = 0;
  bool RightToLeft = false;
};

TMenuLoop& Loop() {
  static TMenuLoop loop;
  return loop;
}

LRESULT CALLBACK MenuLoopHook(int Code, WPARAM WParam, LPARAM LParam) {
  TMenuLoop& loop = Loop();
  // In a right-to-left menu the arrow keys point the other way: Left moves to the next entry
  // and opens a sub-menu, Right goes back. The menu loop reads the key from this message.
  if (Code == MSGF_MENU && loop.RightToLeft && LParam) {
    MSG& msg = *reinterpret_cast<MSG*>(LParam);
    if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) &&
        (msg.wParam == VK_LEFT || msg.wParam == VK_RIGHT))
      msg.wParam = msg.wParam == VK_LEFT ? VK_RIGHT : VK_LEFT;
  }
  LRESULT next = CallNextHookEx(loop.Hook, Code, WParam, LParam);
  if (next || Code != MSGF_MENU || !loop.Form || !LParam) return next;
  try {
    return loop.Form->MenuLoopMessage(*reinterpret_cast<MSG*>(LParam)) ? 1 : 0;
  } catch (...) {
    // Nothing may leave a hook: the menu goes on as the system runs it.
    return 0;
  }
}

// The message-filter hook of the thread, for the time one drop-down is tracked.
class TMenuLoopHook {
 public:
  TMenuLoopHook(TVuvAdidForm* Form, int Index) {
    TMenuLoop& loop = Loop();
    loop = TMenuLoop{};
    loop.Form = Form;
    loop.OpenIndex = Index;
    loop.RightToLeft = Form->FMenuBar && Form->FMenuBar->RightToLeft();
    GetCursorPos(&loop.LastMouse);
    loop.Hook = SetWindowsHookExA(WH_MSGFILTER, &MenuLoopHook, nullptr, GetCurrentThreadId());
  }
  ~TMenuLoopHook() {
    TMenuLoop& loop = Loop();
    if (loop.Hook) UnhookWindowsHookEx(loop.Hook);
    loop = TMenuLoop{};
  }
  TMenuLoopHook(const TMenuLoopHook&) = delete;
  TMenuLoopHook& operator=(const TMenuLoopHook&) = delete;
};

}  // namespace

bool TVuvAdidForm::CheckMenu(TMenuBtn* Button) {
  if (!Button || !FMenuBar) return false;
  bool shown = false;
  int index = Button->FIndex;
  while (TMenuBtn* button = FMenuBar->Button(index)) {
    if (!button->FSubMenu) {
      // A command entry posts its identifier, once. A drop-down entry never posts one: its
      // identifier is the sub-menu's handle, which may equal any command (IDOK, IDCANCEL).
      if (button->FItemEnabled) PostMessageA(FHandle, WM_COMMAND, button->FCommand, 0);
      return shown;
    }
    if (!button->FItemEnabled) return shown;
    // The framework item of a drop-down entry is told it opens (its click handler).
    if (button->FItem) button->FItem->Click();
    if (!FMenuBar || FState == fsDestroyed) return shown;
    GetWindowRect(FHandle, &FWindowRect);
    WMINITMENU(button->FSubMenu);
    if (TFormManagerLink* manager = FormManagerLink()) manager->SetMenuKind(1);
    FMenuLoop = 1;
    FPopupMenuHandle = button->FSubMenu;
    button->FDrawState = 2;
    button->Draw();
    // A right-to-left drop-down hangs from its entry's right end.
    const bool rtl = FMenuBar->RightToLeft();
    const POINT at{FWindowRect.left + (rtl ? button->FRect.right : button->FRect.left),
                   FWindowRect.top + button->FRect.bottom};
    int next = -1;
    {
      TMenuLoopHook hook(this, button->FIndex);
      // The first item is selected at once, so the arrow keys start there. The menu loop
      // takes keys from the thread's queue whichever window they were posted to; its window
      // does not exist yet.
      PostMessageA(FHandle, WM_KEYDOWN, VK_DOWN, 0);
      TrackPopupMenu(
          button->FSubMenu,
          TPM_NONOTIFY | (rtl ? TPM_RIGHTALIGN : TPM_LEFTALIGN) | TPM_TOPALIGN | TPM_RIGHTBUTTON,
          at.x, at.y, 0, FHandle, nullptr);
      next = Loop().Switched ? Loop().Target : -1;
    }
    FMenuLoop = 0;
    FPopupMenuHandle = nullptr;
    shown = true;
    if (FState == fsDestroyed || !FMenuBar) return shown;
    if (TMenuBtn* open = FMenuBar->Button(index)) {
      open->FDrawState = 1;
      if (FHotObject == open) FHotObject = nullptr;
      open->Draw();
    }
    index = next;
  }
  return shown;
}

void TVuvAdidForm::RecordMenuSelect(TMessage& Message) {
  TMenuLoop& loop = Loop();
  if (loop.Form != this) return;
  const UINT flags = HIWORD(Message.WParam);
  HMENU menu = reinterpret_cast<HMENU>(Message.LParam);
  // "Closed" (0xFFFF, no menu): Wine sends it when a drop-down opens as well, so the loop's
  // state is left to CheckMenu, which knows when TrackPopupMenu returns.
  if (flags == 0xFFFF && !menu) return;
  loop.Switched = false;
  loop.SelectedMenu = menu;
  loop.SelectedFlags = flags;
}

bool TVuvAdidForm::MenuLoopMessage(MSG& Msg) {
  TMenuLoop& loop = Loop();
  if (!FMenuBar) return false;
  const int count = static_cast<int>(FMenuBar->FButtons.size());
  // The loop only moves to entries it can open: moving never runs a command entry.
  auto opens = [](TMenuBtn* Button) {
    return Button && Button->FVisible && Button->FItemEnabled && Button->FSubMenu &&
           !Button->FCaption.empty();
  };
  // The next entry in one direction that opens, wrapping at the ends.
  auto neighbour = [&](int Step) {
    for (int i = 1; i <= count; ++i) {
      const int index = ((loop.OpenIndex + Step * i) % count + count) % count;
      if (opens(FMenuBar->Button(index))) return index;
    }
    return -1;
  };
  int target = -1;
  switch (Msg.message) {
    case WM_KEYDOWN:
      if (Msg.wParam == VK_RETURN || Msg.wParam == VK_ESCAPE) loop.Switched = false;
      // Left closes a nested sub-menu first; Right opens the selected item's sub-menu first.
      if (Msg.wParam == VK_LEFT && (!loop.SelectedMenu || loop.SelectedMenu == FPopupMenuHandle))
        target = neighbour(-1);
      if (Msg.wParam == VK_RIGHT && !(loop.SelectedFlags & MF_POPUP)) target = neighbour(1);
      break;
    case WM_SYSKEYUP:
      if (Msg.wParam == VK_MENU) {
        CancelMenu();
        return false;
      }
      break;
    case WM_MOUSEMOVE:
      if (Msg.pt.x != loop.LastMouse.x || Msg.pt.y != loop.LastMouse.y) {
        loop.LastMouse = Msg.pt;
        TMenuBtn* button = FMenuBar->FindBtn(GetWinXY(Msg.pt.x, Msg.pt.y));
        if (opens(button)) target = button->FIndex;
      }
      break;
  }
  if (target < 0 || target == loop.OpenIndex) return false;
  loop.Switched = true;
  loop.Target = target;
  EndMenu();
  return true;
}
