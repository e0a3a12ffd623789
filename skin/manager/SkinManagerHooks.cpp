// TSkinManage: the window-creation hooks (the GUI thread's and other threads'), and the request
// timer that runs install, uninstall and update.
#include <algorithm>

#include "Forms.h"
#include "SkinManager.h"
#include "SkinManagerParts.h"
#include "WinClasses.h"

using managerparts::WM_MANAGER_ADMIT;
using managerparts::WM_MANAGER_PURGE;

namespace {

// Work that a hook on another thread hands to the GUI thread; wParam is the window.
constexpr UINT WM_THREAD_ACTIVATE = WM_APP + 0x320;
constexpr UINT WM_THREAD_DESTROY = WM_APP + 0x321;
constexpr UINT WM_THREAD_MENU = WM_APP + 0x322;
constexpr UINT WM_THREAD_SIZEGRIP = WM_APP + 0x323;

bool ClassIs(HWND Window, const char* Name) {
  char name[64] = {};
  GetClassNameA(Window, name, sizeof name);
  return lstrcmpiA(name, Name) == 0;
}

bool IsPopupMenuWindow(HWND Window, const CREATESTRUCTA* Create) {
  // For "#32768" the creation parameters name the class by atom: read it from the window.
  if (Create && (Create->style & WS_CHILD)) return false;
  char name[16] = {};
  GetClassNameA(Window, name, sizeof name);
  return lstrcmpA(name, "#32768") == 0;
}

bool IsSizeGrip(HWND Window, const CREATESTRUCTA* Create) {
  return Create && (Create->style & SBS_SIZEGRIP) && ClassIs(Window, "ScrollBar");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Hooks

void TSkinManage::InstallHook() {
  if (CbtHook) return;
  CbtHook = SetWindowsHookExA(WH_CBT, &TSkinManage::SkinHookCBT, nullptr, GetCurrentThreadId());
}

void TSkinManage::InstallThread(DWORD ThreadId) {
  if (!Lists) return;
  for (TSkinThread* thread : Lists->Threads)
    if (thread->ThreadId == ThreadId) return;
  auto thread = std::make_unique<TSkinThread>();
  thread->ThreadId = ThreadId;
  thread->Hook = SetWindowsHookExA(WH_CBT, &TSkinManage::SkinHookCBT2, nullptr, ThreadId);
  Lists->Threads.push_back(thread.release());
}

void TSkinManage::UnInstallThread(DWORD ThreadId) {
  if (!Lists) return;
  auto& threads = Lists->Threads;
  for (auto it = threads.begin(); it != threads.end(); ++it) {
    if ((*it)->ThreadId != ThreadId) continue;
    std::unique_ptr<TSkinThread> thread(*it);
    threads.erase(it);
    if (thread->Hook) UnhookWindowsHookEx(thread->Hook);
    return;
  }
}

void TSkinManage::DeleteAllThreads() {
  if (!Lists) return;
  for (TSkinThread* thread : Lists->Threads) {
    if (thread->Hook) UnhookWindowsHookEx(thread->Hook);
    delete thread;
  }
  Lists->Threads.clear();
}

LRESULT CALLBACK TSkinManage::SkinHookCBT(int Code, WPARAM WParam, LPARAM LParam) {
  TSkinManage* manager = SkinManager;
  HHOOK hook = manager ? manager->CbtHook : nullptr;
  if (Code < 0 || !manager) return CallNextHookEx(hook, Code, WParam, LParam);
  try {
    auto* window = reinterpret_cast<HWND>(WParam);
    switch (Code) {
      case HCBT_ACTIVATE:
        if (manager->FRunState == 0) manager->FRunState = 1;
        manager->AddForm(window);
        break;
      case HCBT_DESTROYWND:
        manager->DeleteMenu(window);
        // Its form skin marks itself destroyed at WM_NCDESTROY, still to come: free it once
        // DestroyWindow has returned.
        if (manager->FindSkinForm(window) && manager->MessageWindow())
          PostMessageA(manager->MessageWindow(), WM_MANAGER_PURGE, 0, 0);
        break;
      case HCBT_CREATEWND: {
        const CREATESTRUCTA* create = reinterpret_cast<CBT_CREATEWNDA*>(LParam)->lpcs;
        if (IsSizeGrip(window, create)) {
          if (TVuvAdidForm* parent = manager->FindSkinForm(GetParent(window)))
            parent->AddControlh(window);
        } else if (IsPopupMenuWindow(window, create) && !manager->Host) {
          manager->AddMenu(window);
        } else if (create && (create->dwExStyle & WS_EX_MDICHILD)) {
          // A framework form's window learns its form at its first message, after this hook:
          // an MDI child whose form is not known yet is admitted once it is made (as a bare
          // window now it would never be skinned as the form it is).
          if (FindTForm(window))
            manager->AddForm(window);
          else
            PostMessageA(manager->MessageWindow(), WM_MANAGER_ADMIT,
                         reinterpret_cast<WPARAM>(window), 0);
        }
        break;
      }
      default:
        break;
    }
  } catch (...) {
    HandleCallbackException(nullptr);
  }
  return CallNextHookEx(hook, Code, WParam, LParam);
}

// Runs on a watched thread. The lists belong to the GUI thread, so the work is posted to the
// manager's window there; a scroll bar's creation is never refused.
LRESULT CALLBACK TSkinManage::SkinHookCBT2(int Code, WPARAM WParam, LPARAM LParam) {
  TSkinManage* manager = SkinManager;
  HHOOK hook = manager ? manager->CbtHook : nullptr;
  if (Code < 0 || !manager || !manager->MessageWindow())
    return CallNextHookEx(hook, Code, WParam, LParam);
  HWND target = manager->MessageWindow();
  auto* window = reinterpret_cast<HWND>(WParam);
  switch (Code) {
    case HCBT_ACTIVATE:
      PostMessageA(target, WM_THREAD_ACTIVATE, WParam, 0);
      break;
    case HCBT_DESTROYWND:
      PostMessageA(target, WM_THREAD_DESTROY, WParam, 0);
      break;
    case HCBT_CREATEWND: {
      const CREATESTRUCTA* create = reinterpret_cast<CBT_CREATEWNDA*>(LParam)->lpcs;
      if (IsSizeGrip(window, create))
        PostMessageA(target, WM_THREAD_SIZEGRIP, WParam, 0);
      else if (IsPopupMenuWindow(window, create))
        PostMessageA(target, WM_THREAD_MENU, WParam, 0);
      break;
    }
    default:
      break;
  }
  return CallNextHookEx(hook, Code, WParam, LParam);
}

bool TSkinManage::HandleThreadMessage(TMessage& Message) {
  auto* window = reinterpret_cast<HWND>(Message.WParam);
  switch (Message.Msg) {
    case WM_THREAD_ACTIVATE:
      if (FRunState == 0) FRunState = 1;
      AddForm(window);
      return true;
    case WM_THREAD_DESTROY:
      DeleteMenu(window);
      DeleteForm(window);
      // A bare window's skin is marked destroyed by now (or the window still lives).
      DeleteDeleted();
      return true;
    case WM_MANAGER_ADMIT:
      if (IsWindow(window)) AddForm(window);
      return true;
    case WM_THREAD_MENU:
      if (IsWindow(window)) AddMenu(window);
      return true;
    case WM_THREAD_SIZEGRIP:
      if (IsWindow(window))
        if (TVuvAdidForm* parent = FindSkinForm(GetParent(window))) parent->AddControlh(window);
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------------------------
// Requests

void TSkinManage::SetAction(int Code, int Delay) {
  PendingAction = Code;
  if (Timer) Timer->SetInterval(static_cast<UINT>(Delay > 0 ? Delay : 1));
  if (FRunState != 0) {
    if (FOwnLists) {
      for (TSkinManage* sub : SubManagers) {
        sub->PendingSkinData = PendingSkinData;
        if (Code == saInstall) {
          sub->FEnabled = 1;
          sub->SetAction(saInstall, 300);
        } else if (Code == saUninstall) {
          sub->FEnabled = 0;
        }
      }
    }
    // A new request before the timer fires replaces the pending one and starts the wait anew.
    if (Timer) {
      Timer->SetEnabled(false);
      Timer->SetEnabled(true);
    }
    return;
  }
  if (Code == saInstall) FEnabled = 1;
  if (Code == saUninstall) FEnabled = 0;
}

void TSkinManage::OnTimer(TObject*) {
  if (Timer) Timer->SetEnabled(false);
  if (!PendingSkinData || !Lists) return;
  RunAction();
}

void TSkinManage::RunAction() {
  TSkinData* data = PendingSkinData;
  auto& forms = Lists->Forms;
  if (data->SkinFormtype == sfOnlyThisForm) {
    switch (PendingAction) {
      case saInstall:
        // The owner form is skinned now, not at its next activation.
        FEnabled = 1;
        ForceAdd = 1;
        if (Screen) {
          for (int i = Screen->FormCount(); i-- > 0;)
            if (Screen->Forms(i) == data->Owner()) {
              ActiveForm(Screen->Forms(i));
              break;
            }
        }
        ForceAdd = 0;
        break;
      case saUninstall:
        FEnabled = 0;
        DeleteDeleted();
        for (size_t i = forms.size(); i-- > 0;)
          if (forms[i]->FSkinData == data) {
            RemoveSkin(forms[i]);
            break;
          }
        break;
      case saUpdate:
        DeleteDeleted();
        for (TVuvAdidForm* form : forms)
          if (form->FSkinData == data) {
            form->DeleteSysbtn();
            form->InitSkinData();
            form->SkinChange();
            break;
          }
        break;
      case saPurge:
        DeleteForm3();
        break;
      default:
        break;
    }
  } else {
    switch (PendingAction) {
      case saInstall:
        FEnabled = 1;
        ForceAdd = 1;
        DeleteDeleted();
        if (Screen)
          for (int i = Screen->FormCount(); i-- > 0;)
            if (i < Screen->FormCount()) ActiveForm(Screen->Forms(i));
        ForceAdd = 0;
        if (FOwnLists)
          for (TSkinManage* sub : SubManagers) {
            sub->PendingSkinData = data;
            sub->FEnabled = 1;
            sub->SetAction(saInstall, 300);
          }
        break;
      case saUninstall:
        FEnabled = 0;
        DeleteDeleted();
        while (!forms.empty()) RemoveSkin(forms.front());
        if (FOwnLists)
          for (TSkinManage* sub : SubManagers) sub->FEnabled = 0;
        break;
      case saUpdate: {
        DeleteDeleted();
        std::vector<TVuvAdidForm*> users;
        for (TVuvAdidForm* form : forms)
          if (form->FSkinData == data) users.push_back(form);
        for (TVuvAdidForm* form : users) {
          form->DeleteSysbtn();
          form->InitSkinData();
        }
        for (TVuvAdidForm* form : users) form->SkinChange();
        break;
      }
      case saPurge:
        DeleteForm3();
        break;
      case saReskin:
        if (TVuvAdidForm* form = FindSkinForm(ReskinWindow)) {
          HWND window = form->FHandle;
          form->UnSubclass();
          form->FState = fsDestroyed;
          DeleteDeleted();
          AddForm(window);
        }
        return;  // no event; the pending component stays
      default:
        break;
    }
  }
  data->DoSkinChanged();
  PendingSkinData = nullptr;
}
