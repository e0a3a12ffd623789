// SkinManager: the one skin manager of the module. It knows which windows are skinned, finds
// new windows through a window-creation (CBT) hook, decides whether and with which skin data
// component each is skinned, runs the components' install, uninstall and update requests on a
// timer, and keeps the skinned popup menu windows.
//
// Every list is used on the GUI thread only. Hooks watching other threads post their work to
// the manager's own window instead of touching the lists there.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "Classes.h"
#include "FormManagerLink.h"
#include "SkinMessages.h"
#include "Vuvadiddata.h"
#include "Vuvadidform.h"

class TCustomForm;
class TTimer;
class TSkinManage;
class TVuvAdidPopMenu;

// Action codes of SetAction.
enum TSkinAction : int {
  saInstall = 1,
  saUninstall = 2,
  saUpdate = 3,
  saPurge = 6,
  saReskin = 7,
};

// One other thread whose window creation is watched.
class TSkinThread : public TObject {
  VODED_DECLARE_CLASS(TSkinThread, TObject)

 public:
  HHOOK Hook = nullptr;
  DWORD ThreadId = 0;
};

class TSkinManage : public TObject, public TSkinManagerLink, public TFormManagerLink {
  VODED_DECLARE_CLASS(TSkinManage, TObject)

 public:
  // The lists a manager works on; a shared-mode manager works on its host's.
  struct TLists {
    std::vector<TVuvAdidForm*> Forms;
    std::vector<TVuvAdidPopMenu*> Menus;
    std::vector<TSkinData*> SkinDatas;
    std::vector<TSkinThread*> Threads;
  };

  // Shared: the manager of a second module, working on a host's lists (AssignData).
  explicit TSkinManage(bool Shared = false);
  ~TSkinManage() override;
  TSkinManage(const TSkinManage&) = delete;
  TSkinManage& operator=(const TSkinManage&) = delete;

  // --- Hooks and threads
  void InstallHook() override;
  void InstallThread(DWORD ThreadId) override;
  void UnInstallThread(DWORD ThreadId) override;
  void DeleteAllThreads();

  // --- Admission
  // Skins the window when it qualifies; true when a form skin was created.
  bool AddForm(HWND Window);
  // AddForm for a visible, not-child form.
  void ActiveForm(TCustomForm* Form);
  // A child window that is not an MDI child and not inside an MDI client.
  static bool NestedForm(HWND Window);
  // The framework form whose window this is, else the framework control of the window.
  static TControl* FindTForm(HWND Window);
  TVuvAdidForm* FindSkinForm(HWND Window) const;
  // Which component skins the window (nullptr: none).
  TSkinData* FindSkindata(HWND Window) const;
  bool OnBeforeSkin(HWND Window, const String& ClassName);

  // --- Deletion
  // Unskins and frees the entry of a framework form's window; false when nothing was freed.
  bool DeleteForm(HWND Window);
  void DeleteForm2(HWND Window) override;
  void FormDestroyed() override;
  // Frees entries marked destroyed that this manager created.
  void DeleteDeleted();
  // Frees every entry marked destroyed.
  void DeleteForm3();
  void DeleteAllForms();
  // Frees the framework forms of a departing module; its bare windows' entries are let go.
  void DeleteSubForm(HINSTANCE Module);

  // --- Registry
  void AddSkinData(TSkinData* SkinData) override;
  void RemoveSkinData(TSkinData* SkinData) override;

  // --- Popup menus
  void AddMenu(HWND Window);
  void DeleteMenu(HWND Window);
  bool FindSkinMenu(HWND Window) const;
  void SetHMenu(HMENU Menu) override;
  void SetPopMenu() {}
  TBitmap* GetMenuBg(HMENU Menu) const;
  TBitmap* GetMenuBg(HMENU Menu, HDC ItemDC, POINT& ClientOffset) const override;

  // --- Requests
  void SetPendingSkinData(TSkinData* SkinData) override { PendingSkinData = SkinData; }
  void SetAction(int Code, int Delay) override;
  void OnTimer(TObject* Sender);
  void DeleteSysbtn() override;

  // --- MDI
  void SetMDIMax(bool Value) override;
  void SetMDIMax2(bool Value);
  void SetCaption();
  int GetMDIChildNum() const;
  bool MDIMaximized() const override { return FMDIMaximized != 0; }
  HWND MDIClient() const override { return FMDIClient; }
  TCustomForm* MDIForm() const override { return FMDIForm; }
  void SetMDIClient(HWND Client, TCustomForm* Form) override;
  // The entry of a window that is neither going nor gone, else nullptr.
  TVuvAdidForm* LiveSkinForm(HWND Window) const;

  // --- Shared mode
  void AssignData(TSkinManage* HostManager);
  void DeleteSub(TSkinManage* Sub);
  void DeleteAllSub();
  // False for a window carrying a framework control property of any module.
  static bool IsDllForm(HWND Window);

  // --- The rest of the component's link
  bool Enabled() const { return FEnabled != 0; }
  void SetEnabled(bool Value) override { FEnabled = Value ? 1 : 0; }
  int RunState() const override { return FRunState; }
  void SetRunState(int Value) override { FRunState = Value; }
  int MenuKind() const { return FMenuKind; }
  void SetMenuKind(int Value) override { FMenuKind = Value; }
  void SkinForm(HWND Window) override;
  void SkinOwnerForm(TComponent* Owner) override;
  void ReskinForm(HWND Window) override;
  void AddNestForm(TControl* HostForm, TControl* NestedForm) override;
  void UpdateSkinControl(TControl* Form, TControl* Control) override;
  void DeleteGraphicControl(TControl* Form, TControl* Control) override;
  void UpdateMenu(TControl* Form) override;
  void UpdateMainMenus() override;

  // --- The hook procedures
  static LRESULT CALLBACK SkinHookCBT(int Code, WPARAM WParam, LPARAM LParam);
  static LRESULT CALLBACK SkinHookCBT2(int Code, WPARAM WParam, LPARAM LParam);

  // --- State (read by tests and by the form skins through the link)
  std::unique_ptr<TTimer> Timer;
  HHOOK CbtHook = nullptr;
  TLists* Lists = nullptr;  // own or the host's; nullptr once detached
  std::vector<TSkinManage*> SubManagers;
  uint8_t FEnabled = 0;
  uint8_t ForceAdd = 0;
  int FRunState = 0;
  int FMenuKind = 0;
  uint8_t FMDIMaximized = 0;
  HWND FMDIClient = nullptr;
  TCustomForm* FMDIForm = nullptr;
  int PendingAction = 0;
  TSkinData* PendingSkinData = nullptr;
  TSkinData* MainSkinData = nullptr;
  HINSTANCE ModuleInstance = nullptr;
  int Id = 0;  // recorded in every form skin this manager creates (FManagerId)
  HWND ReskinWindow = nullptr;
  TSkinManage* Host = nullptr;

  // The window that takes work posted from other threads and deferred frees.
  HWND MessageWindow() const { return FWindow; }
  // Menu objects dropped while their windows were inside DestroyWindow, not yet freed.
  size_t PendingMenuFrees() const { return FDeadMenus.size(); }

 private:
  std::vector<TVuvAdidForm*>& Forms() { return Lists->Forms; }
  void WndProc(TMessage& Message);
  // Work posted by the hooks of other threads; false for other messages.
  bool HandleThreadMessage(TMessage& Message);
  // Drops the entry from Forms (no free).
  void DropForm(TVuvAdidForm* Form);
  // Drops, from the end, every entry for which Take holds and returns them.
  std::vector<TVuvAdidForm*> TakeEntries(const std::function<bool(TVuvAdidForm*)>& Take);
  // Unskins an entry of a living window, repaints it plain and frees it.
  void RemoveSkin(TVuvAdidForm* Form);
  void RunAction();
  // Every skinned MDI child takes the maximised (Value) or the normal layout.
  void FollowMDIMax(bool Value);
  void FreeDeadMenus();

  std::unique_ptr<TLists> FOwnLists;
  HWND FWindow = nullptr;
  // Menu objects whose windows were still inside DestroyWindow when they were dropped.
  std::vector<std::unique_ptr<TVuvAdidPopMenu>> FDeadMenus;
};

// The module's manager, nullptr when none.
extern TSkinManage* SkinManager;

// "ControlOfs" + module instance + thread id, the name of the framework's control property.
const String& PropName();
ATOM ControlAtomOfManager();
HINSTANCE myinstance();

// Used by a second module of the process: makes this module's manager in shared mode when it
// has none, shares the host's lists, installs the creation hook and counts itself active.
void SkinDll(TSkinManage* HostManager);

// Makes the manager known to the skin data components (they create it in Loaded). Linking the
// manager registers it at start-up as well.
void RegisterSkinManager();
