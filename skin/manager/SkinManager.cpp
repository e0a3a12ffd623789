// TSkinManage: creation and destruction, the registry of components, admission of windows,
// deferred deletion, popup menu bookkeeping and the services the components ask for.
#include "SkinManager.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "ExtCtrls.h"
#include "Forms.h"
#include "SkinPopMenu.h"

VODED_CLASS(TSkinThread)
VODED_CLASS(TSkinManage)

TSkinManage* SkinManager = nullptr;

namespace {

// Posted to the manager's window.
constexpr UINT WM_MANAGER_PURGE = WM_APP + 0x310;       // free what was marked destroyed
constexpr UINT WM_MANAGER_FREE_MENUS = WM_APP + 0x311;  // free menu objects of gone windows

int NextManagerId() {
  static int id = 0;
  return ++id;
}

String WindowClassName(HWND Window) {
  char name[256] = {};
  int n = GetClassNameA(Window, name, sizeof name);
  return String(name, n > 0 ? static_cast<size_t>(n) : 0);
}

String Lower(String Text) {
  for (char& ch : Text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return Text;
}

// CN_SkinQuery: 1 from a window that is skinned or skins itself. A window of another thread is
// asked with a bound, so that a busy thread cannot stall the GUI thread.
bool AnswersSkinQuery(HWND Window) {
  if (GetWindowThreadProcessId(Window, nullptr) == GetCurrentThreadId())
    return SendMessageA(Window, CN_SkinQuery, 0, 0) == 1;
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(Window, CN_SkinQuery, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 2000,
                           &answer))
    return true;  // no answer: leave the window alone
  return answer == 1;
}

template <class T>
void Remove(std::vector<T*>& List, T* Item) {
  auto it = std::find(List.rbegin(), List.rend(), Item);
  if (it != List.rend()) List.erase(std::next(it).base());
}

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
  FWindow = AllocateHWnd(MakeMethod<&TSkinManage::WndProc>(this));
  SkinManager = this;
  SetFormManagerLink(this);
}

TSkinManage::~TSkinManage() {
  FRunState = 4;
  FEnabled = 0;
  Timer.reset();
  if (FOwnLists) {
    DeleteAllThreads();
    // Every entry lets go of its window and is freed; an entry owned by a framework form
    // leaves that form's components as it goes.
    while (!Forms().empty()) {
      TVuvAdidForm* form = Forms().back();
      Forms().pop_back();
      form->FState = fsDestroying;
      form->UnSubclass3();
      delete form;
    }
    for (TVuvAdidPopMenu* menu : Lists->Menus) delete menu;  // detaches first
    Lists->Menus.clear();
    Lists->SkinDatas.clear();
    for (TSkinManage* sub : std::vector<TSkinManage*>(SubManagers)) sub->AssignData(nullptr);
    SubManagers.clear();
  } else if (Host) {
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
  if (!Lists || !SkinData) return;
  Lists->SkinDatas.push_back(SkinData);
  if (!MainSkinData && SkinData->SkinFormtype == sfMainform) MainSkinData = SkinData;
}

void TSkinManage::RemoveSkinData(TSkinData* SkinData) {
  if (PendingSkinData == SkinData) PendingSkinData = nullptr;
  if (!Lists) return;
  Remove(Lists->SkinDatas, SkinData);
  if (MainSkinData == SkinData) MainSkinData = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Admission

bool TSkinManage::NestedForm(HWND Window) {
  const LONG_PTR style = GetWindowLongPtrA(Window, GWL_STYLE);
  const LONG_PTR exStyle = GetWindowLongPtrA(Window, GWL_EXSTYLE);
  if (!(style & WS_CHILD) || (exStyle & WS_EX_MDICHILD)) return false;
  return Lower(WindowClassName(GetParent(Window))) != "mdiclient";
}

TControl* TSkinManage::FindTForm(HWND Window) {
  if (!Window) return nullptr;
  if (Screen) {
    for (int i = 0; i < Screen->FormCount(); ++i) {
      TCustomForm* form = Screen->Forms(i);
      if (form->HandleAllocated() && form->Handle() == Window) return form;
    }
  }
  return FindControlx(Window);
}

TVuvAdidForm* TSkinManage::FindSkinForm(HWND Window) const {
  if (!Lists || !Window) return nullptr;
  for (TVuvAdidForm* form : Lists->Forms)
    if (form->FHandle == Window) return form;
  return nullptr;
}

TSkinData* TSkinManage::FindSkindata(HWND Window) const {
  if (!Lists) return nullptr;
  const std::vector<TSkinData*>& datas = Lists->SkinDatas;
  TSkinData* found = nullptr;
  for (TSkinData* data : datas) {
    if (data->SkinFormtype != sfOnlyThisForm) continue;
    auto* owner = dynamic_cast<TWinControl*>(data->Owner());
    if (owner && owner->HandleAllocated() && owner->Handle() == Window) found = data;
  }
  if (found) return found;
  const String name = Lower(WindowClassName(Window));
  if (name == "tmessageform" || name == "#32770") {
    for (TSkinData* data : datas)
      if (data->SkinFormtype == sfDialog) found = data;
    if (found) return found;
  }
  for (TSkinData* data : datas)
    if (data->SkinFormtype == sfMainform) found = data;
  if (found) return found;
  return datas.empty() ? nullptr : datas.front();
}

bool TSkinManage::OnBeforeSkin(HWND Window, const String& ClassName) {
  if (!MainSkinData) return true;
  if (!MainSkinData->Options.Contains(xoPreview) &&
      Lower(ClassName).find("preview") != String::npos)
    return false;
  if (ClassName == "#32770" && (GetWindowLongPtrA(Window, GWL_STYLE) & DS_SETFOREGROUND))
    return false;
  bool doSkin = true;
  MainSkinData->DoFormSkin(Window, ClassName, doSkin);
  return doSkin;
}

bool TSkinManage::AddForm(HWND Window) {
  if (!FEnabled || !Lists || !IsWindow(Window)) return false;
  DeleteDeleted();
  if (AnswersSkinQuery(Window)) return false;
  if (FindSkinForm(Window)) return false;

  TControl* control = FindTForm(Window);
  if (!ForceAdd && NestedForm(Window)) return false;

  const String className = WindowClassName(Window);
  auto* form = dynamic_cast<TCustomForm*>(control);
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(Window, GWLP_HINSTANCE));
  if (!form && instance != myinstance() && className != "#32770") return false;

  RECT rect{};
  GetWindowRect(Window, &rect);
  const bool mdiChild = (GetWindowLongPtrA(Window, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
  if ((rect.right - rect.left) * (rect.bottom - rect.top) == 0 && !mdiChild) return false;

  if (form && form->Tag() == 99) return false;
  if (className.find("TcxPopupEditPopupWindow") != String::npos || className == "TApplication")
    return false;
  if (!OnBeforeSkin(Window, className)) return false;

  TSkinData* data = FindSkindata(Window);
  if (!data || data->Empty) return false;
  // An event handler above may have destroyed the window.
  if (!IsWindow(Window)) return false;

  auto* skin = new TVuvAdidForm(form);
  skin->FHandle = Window;
  skin->FManagerId = Id;
  skin->FFormName = className;
  // The entry is listed before the set-up runs: a window destroyed by its own handlers while
  // being set up finds its entry and drops it.
  Forms().push_back(skin);
  try {
    if (form)
      skin->InitTform(data, form);
    else
      skin->InitDlg(data);
  } catch (...) {
    DropForm(skin);
    skin->FState = fsDestroying;
    skin->UnSubclass3();
    delete skin;
    throw;
  }
  // A handler run during the set-up may have destroyed the window, or the form with its skin.
  if (std::find(Forms().begin(), Forms().end(), skin) == Forms().end()) return false;
  if (!IsWindow(Window)) {
    DropForm(skin);
    skin->FState = fsDestroying;
    skin->UnSubclass3();
    delete skin;
    return false;
  }
  PostMessageA(Window, CN_SkinActive, 0, 1000);
  return true;
}

void TSkinManage::ActiveForm(TCustomForm* Form) {
  if (!Form || !Form->Visible() || !Form->HandleAllocated()) return;
  HWND window = Form->Handle();
  if (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) return;
  AddForm(window);
}

// ---------------------------------------------------------------------------------------------
// Deletion

void TSkinManage::DropForm(TVuvAdidForm* Form) {
  if (Lists) Remove(Lists->Forms, Form);
}

void TSkinManage::FormDestroyed() {
  // A watched thread's window announces its destruction at HCBT_DESTROYWND, which can reach
  // this thread before the window's WM_NCDESTROY has marked its skin: purge again now.
  if (FWindow) PostMessageA(FWindow, WM_MANAGER_PURGE, 0, 0);
}

void TSkinManage::DeleteForm2(HWND Window) {
  if (!Lists) return;
  auto& forms = Lists->Forms;
  for (auto it = forms.rbegin(); it != forms.rend(); ++it)
    if ((*it)->FHandle == Window) {
      forms.erase(std::next(it).base());
      return;
    }
}

std::vector<TVuvAdidForm*> TSkinManage::TakeEntries(
    const std::function<bool(TVuvAdidForm*)>& Take) {
  std::vector<TVuvAdidForm*> taken;
  if (!Lists) return taken;
  auto& forms = Lists->Forms;
  for (size_t i = forms.size(); i-- > 0;)
    if (Take(forms[i])) {
      taken.push_back(forms[i]);
      forms.erase(forms.begin() + static_cast<std::ptrdiff_t>(i));
    }
  return taken;
}

void TSkinManage::DeleteDeleted() {
  if (FRunState == 4) return;
  for (TVuvAdidForm* form : TakeEntries(
           [this](TVuvAdidForm* F) { return F->FState == fsDestroyed && F->FManagerId == Id; }))
    delete form;
}

void TSkinManage::DeleteForm3() {
  if (FRunState == 4) return;
  for (TVuvAdidForm* form : TakeEntries([](TVuvAdidForm* F) { return F->FState == fsDestroyed; }))
    delete form;
}

bool TSkinManage::DeleteForm(HWND Window) {
  if (FRunState == 4) return false;
  TVuvAdidForm* form = FindSkinForm(Window);
  if (!form || !form->FForm) return false;
  form->FState = fsDestroying;
  form->UnSubclass();
  DropForm(form);
  delete form;
  return true;
}

void TSkinManage::DeleteAllForms() {
  FEnabled = 0;
  for (TVuvAdidForm* form : TakeEntries([this](TVuvAdidForm* F) { return F->FManagerId == Id; })) {
    form->UnSubclass3();
    delete form;
  }
}

void TSkinManage::DeleteSubForm(HINSTANCE Module) {
  (void)Module;  // entries are recognised by the manager that made them
  for (TVuvAdidForm* form : TakeEntries([this](TVuvAdidForm* F) { return F->FManagerId == Id; })) {
    // The module's code goes away with it: the window gets its procedure back now, whether a
    // framework form of that module or a plain dialog owns the entry.
    form->FState = fsDestroying;
    form->UnSubclass3();
    if (TCustomForm* owner = form->FForm)
      delete owner;  // frees the entry with its other components
    else
      delete form;
  }
}

void TSkinManage::RemoveSkin(TVuvAdidForm* Form) {
  HWND window = Form->FHandle;
  Form->UnSubclass();
  TVuvAdidForm::RePaint(window);
  DropForm(Form);
  delete Form;
}

// ---------------------------------------------------------------------------------------------
// Popup menus

void TSkinManage::AddMenu(HWND Window) {
  if (!FEnabled || !Lists || !IsWindow(Window)) return;
  if (AnswersSkinQuery(Window) || FindSkinMenu(Window)) return;
  TSkinData* data = FindSkindata(Window);
  if (!data || data->Empty) return;
  const TSkinControlTypes& kinds = data->SkinControls;
  const bool wanted = FMenuKind == 0   ? kinds.Contains(xcPopupMenu)
                      : FMenuKind == 1 ? kinds.Contains(xcMainMenu) || kinds.Contains(xcMenuItem)
                      : FMenuKind == 2 ? kinds.Contains(xcSystemMenu)
                                       : false;
  if (!wanted) return;
  auto menu = std::make_unique<TVuvAdidPopMenu>();
  menu->InitSkin(Window, data, nullptr);
  Lists->Menus.push_back(menu.release());
}

void TSkinManage::DeleteMenu(HWND Window) {
  if (!Lists) return;
  auto& menus = Lists->Menus;
  for (auto it = menus.begin(); it != menus.end(); ++it) {
    if ((*it)->MenuWnd != Window) continue;
    TVuvAdidPopMenu* menu = *it;
    menus.erase(it);
    menu->UnSubClass();
    // The window is still inside DestroyWindow and its WM_DESTROY is still to come through the
    // object's procedure: free it once DestroyWindow has returned.
    FDeadMenus.emplace_back(menu);
    if (FWindow) PostMessageA(FWindow, WM_MANAGER_FREE_MENUS, 0, 0);
    break;
  }
  if (menus.empty()) FMenuKind = 0;
}

bool TSkinManage::FindSkinMenu(HWND Window) const {
  if (!Lists) return false;
  for (TVuvAdidPopMenu* menu : Lists->Menus)
    if (menu->MenuWnd == Window) return true;
  return false;
}

void TSkinManage::SetHMenu(HMENU Menu) {
  if (!Lists || !Menu) return;
  // Every item of a menu calls this: a window that shows the menu already keeps it, and a
  // sub-menu's newer window is not handed its parent's menu.
  for (TVuvAdidPopMenu* menu : Lists->Menus)
    if (menu->MenuHandle == Menu) return;
  for (auto it = Lists->Menus.rbegin(); it != Lists->Menus.rend(); ++it)
    if (!(*it)->MenuHandle) {
      (*it)->MenuHandle = Menu;
      return;
    }
}

TBitmap* TSkinManage::GetMenuBg(HMENU Menu) const {
  if (!Lists) return nullptr;
  for (TVuvAdidPopMenu* menu : Lists->Menus)
    if (menu->MenuHandle == Menu) return menu->Background.get();
  return nullptr;
}

TBitmap* TSkinManage::GetMenuBg(HMENU Menu, HDC ItemDC, POINT& ClientOffset) const {
  ClientOffset = {0, 0};
  if (!Lists) return nullptr;
  // The window the item is drawn on is the surest guide; the menu handle serves for drawing
  // that goes elsewhere.
  HWND window = ItemDC ? WindowFromDC(ItemDC) : nullptr;
  TVuvAdidPopMenu* found = nullptr;
  for (TVuvAdidPopMenu* menu : Lists->Menus)
    if (window && menu->MenuWnd == window) found = menu;
  if (!found)
    for (TVuvAdidPopMenu* menu : Lists->Menus)
      if (Menu && menu->MenuHandle == Menu) found = menu;
  if (!found || found->Background->Empty()) return nullptr;
  ClientOffset = found->ClientOffset();
  return found->Background.get();
}

// ---------------------------------------------------------------------------------------------
// MDI (the framework has no MDI forms yet: these keep the bookkeeping only)

void TSkinManage::SetMDIClient(HWND Client, TCustomForm* Form) {
  FMDIClient = Client;
  MDIForm = Form;
}

void TSkinManage::SetMDIMax(bool Value) {
  if (Value == (FMDIMaximized != 0)) return;
  FMDIMaximized = Value ? 1 : 0;
  if (MainSkinData && MainSkinData->Options.Contains(xoMDIChildBorder)) return;
  // The frames of MDI children follow here once the framework has MDI forms.
}

void TSkinManage::SetMDIMax2(bool Value) {
  FMDIMaximized = Value ? 1 : 0;
  TVuvAdidForm::SkinAddLog(Value ? "***** SetMdiMax True" : "***** SetMdiMax Flase");
}

void TSkinManage::SetCaption() {
  if (!Lists) return;
  for (TVuvAdidForm* form : Lists->Forms)
    if (form->FFormStyle == sfsMDIChild) {
      LONG_PTR style = GetWindowLongPtrA(form->FHandle, GWL_STYLE);
      SetWindowLongPtrA(form->FHandle, GWL_STYLE, style | WS_CAPTION);
    }
}

int TSkinManage::GetMDIChildNum() const {
  if (!Lists) return 0;
  return static_cast<int>(std::count_if(Lists->Forms.begin(), Lists->Forms.end(),
                                        [](auto* f) { return f->FFormStyle == sfsMDIChild; }));
}

// ---------------------------------------------------------------------------------------------
// Shared mode

void TSkinManage::AssignData(TSkinManage* HostManager) {
  if (HostManager) {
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
  EnumPropsExA(
      Window,
      [](HWND, LPSTR Name, HANDLE, ULONG_PTR Data) -> BOOL {
        // Atom-named properties come as a number in the low word.
        if (reinterpret_cast<uintptr_t>(Name) <= 0xFFFF) {
          char text[64] = {};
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
  if (SkinManager->Host == HostManager) return;
  SkinManager->AssignData(HostManager);
  SkinManager->InstallHook();
  SkinManager->FRunState += 1;
}

// ---------------------------------------------------------------------------------------------
// Services for the skin data components

void TSkinManage::SkinForm(HWND Window) {
  ForceAdd = 1;
  AddForm(Window);
  ForceAdd = 0;
}

void TSkinManage::SkinOwnerForm(TComponent* Owner) {
  auto* form = dynamic_cast<TCustomForm*>(Owner);
  if (!form) return;
  ForceAdd = 1;
  ActiveForm(form);
  ForceAdd = 0;
}

void TSkinManage::ReskinForm(HWND Window) {
  ReskinWindow = Window;
  SetAction(saReskin, 250);
}

void TSkinManage::DeleteSysbtn() {
  if (!Lists) return;
  for (TVuvAdidForm* form : Lists->Forms)
    if (form->FSkinData == PendingSkinData) form->DeleteSysbtn();
}

namespace {
TVuvAdidForm* SkinOfControl(TSkinManage& Manager, TControl* Form) {
  auto* window = dynamic_cast<TWinControl*>(Form);
  if (!window || !window->HandleAllocated()) return nullptr;
  return Manager.FindSkinForm(window->Handle());
}
}  // namespace

void TSkinManage::AddNestForm(TControl* HostForm, TControl* NestedForm) {
  TVuvAdidForm* skin = SkinOfControl(*this, HostForm);
  auto* nested = dynamic_cast<TWinControl*>(NestedForm);
  if (skin && nested) skin->InitNestform(nested);
}

void TSkinManage::UpdateSkinControl(TControl* Form, TControl* Control) {
  TVuvAdidForm* skin = SkinOfControl(*this, Form);
  if (!skin) return;
  auto* root = dynamic_cast<TWinControl*>(Control ? Control : Form);
  if (root) skin->InitControls(root);
}

void TSkinManage::DeleteGraphicControl(TControl* Form, TControl* Control) {
  TVuvAdidForm* skin = SkinOfControl(*this, Form);
  if (!skin || !Control) return;
  (void)Control;  // graphic-control skins come with their control-skin units
}

void TSkinManage::UpdateMenu(TControl* Form) {
  TVuvAdidForm* skin = SkinOfControl(*this, Form);
  if (!skin) return;
  skin->InitMainMenu(true);
  skin->InitPopMenu(true);
}

void TSkinManage::UpdateMainMenus() {
  if (!Lists) return;
  for (TVuvAdidForm* form : Lists->Forms)
    if (form->FMenuBar && form->FState != fsDestroyed) form->UpdateMainMenu();
}
