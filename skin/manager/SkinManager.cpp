// TSkinManage: creation and destruction, its message window, the registry of components and
// shared mode. Admission, deletion, popup menus and the services are in the units beside it.
#include "SkinManager.h"

#include <functional>

#include "ExtCtrls.h"
#include "Forms.h"
#include "SkinManagerParts.h"
#include "SkinPopMenu.h"

VODED_CLASS(TSkinThread)
VODED_CLASS(TSkinManage)

TSkinManage* SkinManager = nullptr;

using namespace managerparts;

namespace {

// Ids start at 1 and rise by one for each manager this module makes, so a manager's Id differs
// from every other manager's in the same module.
int NextManagerId() {
  static int id = 0;
  return ++id;
}

// The factory registered below gives a manager with its own lists (Shared false), not one that
// borrows a host's.
std::unique_ptr<TSkinManagerLink> MakeManager() {
  return std::make_unique<TSkinManage>(false);
}

}  // namespace

void RegisterSkinManager() {
  RegisterSkinManagerFactory(&MakeManager);
}

const String& PropName() {
  return ControlAtomString();
}

ATOM ControlAtomOfManager() {
  return ControlAtom();
}

// The module is found by an address inside this function, so it is the module that holds this
// code. It is looked up once, and its reference count is not raised.
HINSTANCE myinstance() {
  static const HINSTANCE instance = [] {
    HMODULE module = nullptr;
    GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCSTR>(&myinstance), &module);
    return module;
  }();
  return instance;
}

// ---------------------------------------------------------------------------------------------
// Creation and destruction

TSkinManage::TSkinManage(bool Shared) : Id(NextManagerId()) {
  // A shared manager has no lists until AssignData gives it the host's, and it keeps its module so
  // its forms can be deleted when it goes. Any other manager owns its lists.
  if (Shared) {
    ModuleInstance = myinstance();
  } else {
    FOwnLists = std::make_unique<TLists>();
    Lists = FOwnLists.get();
  }
  Timer = std::make_unique<TTimer>(nullptr);
  Timer->SetEnabled(false);
  Timer->SetInterval(100);
  Timer->SetOnTimer(MakeMethod<&TSkinManage::OnTimer>(this));
  // The hidden window takes the purge and free-menus messages that WndProc handles.
  FWindow = AllocateHWnd(MakeMethod<&TSkinManage::WndProc>(this));
  // The newest manager becomes the global one, and the destructor clears it only while it still
  // points here.
  SkinManager = this;
  SetFormManagerLink(this);
}

TSkinManage::~TSkinManage() {
  // Run state 4 and disabled is the same pair AssignData(nullptr) sets, and both are set before
  // anything is freed.
  FRunState = 4;
  FEnabled = 0;
  Timer.reset();
  if (FOwnLists) {
    DeleteAllThreads();
    // Every entry lets go of its window and is freed; an entry owned by a framework form
    // leaves that form's components as it goes. A window that lives on (its component went
    // first) is unskinned and gets back its frame and menu.
    while (!Forms().empty()) {
      // The entry leaves the list before it is freed, so the list never holds a freed form.
      TVuvAdidForm* form = Forms().back();
      Forms().pop_back();
      // A window already gone, or a form in csDestroying, is marked fsDestroying and goes through
      // UnSubclass3. Only a living window takes UnSubclass.
      const bool going = !IsWindow(form->FHandle) ||
                         (form->FForm && form->FForm->ComponentState().Contains(csDestroying));
      if (going) {
        form->FState = fsDestroying;
        form->UnSubclass3();
      } else {
        form->UnSubclass();
      }
      delete form;
    }
    for (TVuvAdidPopMenu* menu : Lists->Menus) delete menu;  // detaches first
    Lists->Menus.clear();
    Lists->SkinDatas.clear();
    // The loop walks a copy of the list. Each sub-manager loses the lists it borrowed from this
    // one, is disabled and drops its hook.
    for (TSkinManage* sub : std::vector<TSkinManage*>(SubManagers)) sub->AssignData(nullptr);
    SubManagers.clear();
  } else if (Host) {
    // A shared manager leaves its host's list only when it has a hook, which InstallHook gives it
    // in SkinDll. It then deletes the forms of its own module.
    if (CbtHook) Host->DeleteSub(this);
    DeleteSubForm(ModuleInstance);
  }
  if (CbtHook) UnhookWindowsHookEx(CbtHook);
  CbtHook = nullptr;
  FDeadMenus.clear();
  if (FWindow) DeallocateHWnd(FWindow);
  FWindow = nullptr;
  if (SkinManager == this) SkinManager = nullptr;
  SetFormManagerLink(nullptr);
}

void TSkinManage::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MANAGER_PURGE:
      DeleteDeleted();
      break;
    case WM_MANAGER_FREE_MENUS:
      FreeDeadMenus();
      break;
    default:
      // Messages the thread handling does not take go to DefWindowProcA.
      if (!HandleThreadMessage(Message))
        Message.Result = DefWindowProcA(FWindow, Message.Msg, Message.WParam, Message.LParam);
  }
}

void TSkinManage::FreeDeadMenus() {
  FDeadMenus.clear();
}

// ---------------------------------------------------------------------------------------------
// Registry

void TSkinManage::AddSkinData(TSkinData* SkinData) {
  // Without lists nothing is recorded. The first skin data of type sfMainform becomes
  // MainSkinData.
  if (!Lists || !SkinData) return;
  Lists->SkinDatas.push_back(SkinData);
  if (!MainSkinData && SkinData->SkinFormtype == sfMainform) MainSkinData = SkinData;
}

void TSkinManage::RemoveSkinData(TSkinData* SkinData) {
  // The pending skin data is cleared even when there are no lists.
  if (PendingSkinData == SkinData) PendingSkinData = nullptr;
  if (!Lists) return;
  Remove(Lists->SkinDatas, SkinData);
  if (MainSkinData == SkinData) MainSkinData = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Shared mode

void TSkinManage::AssignData(TSkinManage* HostManager) {
  if (HostManager) {
    // The host's lists are shared by pointer, while MainSkinData is the host's value at this
    // moment.
    Lists = HostManager->Lists;
    MainSkinData = HostManager->MainSkinData;
    Host = HostManager;
    FRunState = 1;
    FEnabled = HostManager->FEnabled;
    HostManager->SubManagers.push_back(this);
  } else {
    Lists = nullptr;
    MainSkinData = nullptr;
    FEnabled = 0;
    FRunState = 4;
    if (CbtHook) UnhookWindowsHookEx(CbtHook);
    CbtHook = nullptr;
    Host = nullptr;
  }
}

void TSkinManage::DeleteSub(TSkinManage* Sub) {
  Remove(SubManagers, Sub);
}

void TSkinManage::DeleteAllSub() {
  for (TSkinManage* sub : std::vector<TSkinManage*>(SubManagers)) sub->AssignData(nullptr);
  SubManagers.clear();
}

bool TSkinManage::IsDllForm(HWND Window) {
  struct TSeen {
    bool Framework = false;
  } seen;
  // Each property name beginning with "ControlOfs" marks the window as the framework's own, and
  // the function returns false only then.
  EnumPropsExA(
      Window,
      [](HWND, LPSTR Name, HANDLE, ULONG_PTR Data) -> BOOL {
        // Atom-named properties come as a number in the low word.
        if (reinterpret_cast<uintptr_t>(Name) <= 0xFFFF) {
          char text[64] = {};
          // An atom whose name cannot be read is skipped, and enumeration goes on.
          if (!GlobalGetAtomNameA(static_cast<ATOM>(reinterpret_cast<uintptr_t>(Name)), text,
                                  sizeof text))
            return TRUE;
          if (String(text).rfind("ControlOfs", 0) == 0)
            reinterpret_cast<TSeen*>(Data)->Framework = true;
        } else if (String(Name).rfind("ControlOfs", 0) == 0) {
          reinterpret_cast<TSeen*>(Data)->Framework = true;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&seen));
  return !seen.Framework;
}

void SkinDll(TSkinManage* HostManager) {
  if (!HostManager) return;
  if (!SkinManager) {
    // This module's manager lives beside the skin data seam's slot: it belongs to the host's
    // lists and goes with the module.
    static std::unique_ptr<TSkinManage> own;
    own = std::make_unique<TSkinManage>(true);
  }
  // A module already hosted by this host is left as it is. Otherwise AssignData sets run state 1,
  // and the increment after the hook is installed makes it 2.
  if (SkinManager->Host == HostManager) return;
  SkinManager->AssignData(HostManager);
  SkinManager->InstallHook();
  SkinManager->FRunState += 1;
}
