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
  // The entry's click handler, the menu loop and the timers it runs may rebuild the buttons
  // or free this object: only the entry's index is kept across them, and the button is found
  // again after each.
  std::weak_ptr<bool> alive = FLifeToken;
  auto gone = [&] { return alive.expired() || FState == fsDestroyed || !FMenuBar; };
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
    if (TMenuItem* item = button->FItem) {
      item->Click();
      if (gone()) return shown;
      button = FMenuBar->Button(index);
      if (!button || !button->FSubMenu || !button->FItemEnabled) return shown;
    }
    GetWindowRect(FHandle, &FWindowRect);
    HMENU dropDown = button->FSubMenu;
    WMINITMENU(dropDown);
    if (TFormManagerLink* manager = FormManagerLink()) manager->SetMenuKind(1);
    FMenuLoop = 1;
    FPopupMenuHandle = dropDown;
    button->FDrawState = 2;
    button->Draw();
    // A right-to-left drop-down hangs from its entry's right end.
    const bool rtl = FMenuBar->RightToLeft();
    const POINT at{FWindowRect.left + (rtl ? button->FRect.right : button->FRect.left),
                   FWindowRect.top + button->FRect.bottom};
    int next = -1;
    {
      TMenuLoopHook hook(this, index);
      // The first item is selected at once, so the arrow keys start there. The menu loop
      // takes keys from the thread's queue whichever window they were posted to; its window
      // does not exist yet.
      PostMessageA(FHandle, WM_KEYDOWN, VK_DOWN, 0);
      TrackPopupMenu(
          dropDown,
          TPM_NONOTIFY | (rtl ? TPM_RIGHTALIGN : TPM_LEFTALIGN) | TPM_TOPALIGN | TPM_RIGHTBUTTON,
          at.x, at.y, 0, FHandle, nullptr);
      next = Loop().Switched ? Loop().Target : -1;
    }
    shown = true;
    if (alive.expired()) return shown;
    FMenuLoop = 0;
    FPopupMenuHandle = nullptr;
    if (gone()) return shown;
    if (TMenuBtn* open = FMenuBar->Button(index)) {
      open->FDrawState = 1;
      if (FHotObject == open) FHotObject = nullptr;
      open->Draw();
    }
    index = next;
  }
  return shown;
}

void TVuvAdidForm::SelectMenuEntry(int Index) {
  if (!FMenuBar || !FMenuBar->Button(Index)) return;
  // The loop below runs every other message: it may rebuild the bar or free this object.
  std::weak_ptr<bool> alive = FLifeToken;
  auto gone = [&] { return alive.expired() || FState == fsDestroyed || !FMenuBar; };
  auto look = [&](int I, int State) {  // 3 selected, 1 plain
    TMenuBtn* button = FMenuBar->Button(I);
    if (!button) return;
    if (State == 3) {
      if (FHotObject && FHotObject != button) FHotObject->MouseLeave();
      FHotObject = button;
    } else if (FHotObject == button) {
      FHotObject = nullptr;
    }
    button->FDrawState = State;
    button->Draw();
  };
  const bool rtl = FMenuBar->RightToLeft();
  int selected = Index;
  int target = -1;  // the entry chosen or moved to that CheckMenu takes up
  MSG click{};      // a press that ended the selection, handled once it has ended
  FMenuLoop = 1;    // the hover timer leaves the selected look alone
  look(selected, 3);
  for (bool done = false; !done;) {
    MSG msg;
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got <= 0) {
      // The quit request belongs to the application's loop.
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    switch (msg.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        switch (msg.wParam) {
          case VK_LEFT:
          case VK_RIGHT: {
            const int step = (msg.wParam == VK_RIGHT) != rtl ? 1 : -1;
            const int to = FMenuBar->SelectableFrom(selected + step, step);
            if (to < 0 || to == selected) break;
            look(selected, 1);
            selected = to;
            if (FMenuBar->Button(to)->FSubMenu) {
              target = to;
              done = true;
            } else {
              look(selected, 3);
            }
            break;
          }
          case VK_RETURN:
          case VK_UP:
          case VK_DOWN:
            target = selected;
            done = true;
            break;
          case VK_SHIFT:
          case VK_CONTROL:
            break;
          default:
            if ((msg.wParam >= '0' && msg.wParam <= '9') ||
                (msg.wParam >= 'A' && msg.wParam <= 'Z')) {
              // An accelerator no entry has keeps the selection.
              if (TMenuBtn* button = FindButtonFromAccel(static_cast<wchar_t>(msg.wParam))) {
                target = button->FIndex;
                done = true;
              }
              break;
            }
            done = true;  // Escape, Alt, F10, Tab...
        }
        continue;
      case WM_KEYUP:
      case WM_SYSKEYUP:
      case WM_CHAR:
      case WM_SYSCHAR:
      case WM_DEADCHAR:
      case WM_SYSDEADCHAR:
        continue;  // the selection's keys go no further
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_NCLBUTTONDOWN:
      case WM_NCRBUTTONDOWN:
      case WM_NCMBUTTONDOWN:
        click = msg;
        done = true;
        continue;
      default:
        break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if (alive.expired()) return;
    if (gone() || GetActiveWindow() != FHandle) done = true;
  }
  if (alive.expired()) return;
  FMenuLoop = 0;
  if (gone()) return;
  look(selected, 1);
  if (target >= 0) CheckMenu(FMenuBar->Button(target));
  if (click.message && !alive.expired()) {
    TranslateMessage(&click);
    DispatchMessageA(&click);
  }
}

void TVuvAdidForm::ForgetMenuLoop() {
  // The hook outlives a form skin freed while its drop-down is open (by the skin manager's
  // timer): it must not reach the freed object.
  if (Loop().Form == this) Loop().Form = nullptr;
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
