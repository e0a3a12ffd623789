// Vuvadidform: the form skin, one per skinned top-level window.
//
// TVuvAdidForm stands in front of a window's procedure (and, for a framework form, in front of
// the form's WindowProc as well), sizes and paints the skinned frame and title strip from the
// skin's frame pieces, cuts the window region from the magenta key, finds the window's
// controls and attaches a control skin to each. It is created and freed by the skin manager;
// it never frees itself inside its own window procedure: WM_NCDESTROY only marks it destroyed
// (FState 6) and whoever owns it frees it later.
//
// Caption text, icon and caption buttons, the menu bar and owner-drawn menu items have their
// entry points here; until their units exist those draw nothing and pass messages on.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "Classes.h"
#include "ComCtrls.h"
#include "Controls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "Menus.h"
#include "SkinFormLink.h"
#include "Vuvadiddata.h"
#include "WinClasses.h"

class TSkinControl;
class TVuvAdidForm;
class TVuvAdidMenu;

VODED_ENUM(TSkinFormStyle, sfsNormal, sfsMDIform, sfsMDIChild, sfsChild)
VODED_ENUM(TSkinFormBorder, sbsSizeable, sbsSingle, sbsNone, sbsDialog)
VODED_ENUM(TSkinWindowState, swsNormal, swsMax, swsMin)
VODED_ENUM(TSkinFormIcon, sbiMax, sbiMin, sbiHelp, sbisystem, sbicaption)
using TSkinFormIcons = TSet<TSkinFormIcon>;

// The MDI client recalculates its scroll bars (posted to it when a child's size changes).
constexpr UINT kMDICalcChildScroll = 0x003F;

// Form skin states (FState).
constexpr int fsCreated = 0;
constexpr int fsSkinned = 1;
constexpr int fsSkinChanging = 3;
constexpr int fsDestroying = 4;
constexpr int fsInitialResize = 5;
constexpr int fsDestroyed = 6;

// ---------------------------------------------------------------------------------------------
// Clickable objects of the non-client area (caption buttons, menu bar buttons).

class TNCObject : public TObject {
  VODED_DECLARE_CLASS(TNCObject, TObject)

 public:
  explicit TNCObject(TVuvAdidForm* SkinForm) : FSkinForm(SkinForm) {}

  virtual void MouseDown();
  virtual void MouseUp();
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void Draw() {}

  TVuvAdidForm* FSkinForm;
  RECT FRect{};
  uint8_t FVisible = 0;
  int FDrawState = 0;  // 1 normal, 2 pressed, 3 hot
  uint8_t FEnabled = 1;
};

class TWinSysButton : public TNCObject {
  VODED_DECLARE_CLASS(TWinSysButton, TNCObject)

 public:
  TWinSysButton(TVuvAdidForm* SkinForm, TDataSkinSysButton* Data)
      : TNCObject(SkinForm), FData(Data) {}
  void Draw() override;

  TDataSkinSysButton* FData;
};

// One entry of the skinned menu bar (FRect in window coordinates).
class TMenuBtn : public TNCObject {
  VODED_DECLARE_CLASS(TMenuBtn, TNCObject)

 public:
  TMenuBtn(TVuvAdidForm* SkinForm, TSkinData* SkinData)
      : TNCObject(SkinForm), FSkinData(SkinData) {}
  void Draw() override;

  TMenuItem* FItem = nullptr;
  TSkinData* FSkinData;
  int FIndex = 0;
  WideString FCaption;
  uint8_t FItemEnabled = 1;
  HMENU FSubMenu = nullptr;  // the entry's drop-down, none for a command
  UINT FCommand = 0;
};

// The skinned menu bar: the window's menu taken off the window and drawn in the menu strip
// under the title strip, one TMenuBtn per top-level entry.
class TVuvAdidMenu : public TComponent {
  VODED_DECLARE_CLASS(TVuvAdidMenu, TComponent)

 public:
  explicit TVuvAdidMenu(TComponent* AOwner);
  ~TVuvAdidMenu() override;

  // Rebuilds the buttons from the window's menu (or the kept one) and takes it off the window.
  void UpdataBtn();
  // Rebuilds the buttons from the menu the MDI client has just put on the frame window.
  void UpdataBtn2();
  // Places the buttons without drawing.
  void SetMenuRect();
  // Paints the strip (window coordinates) on DC.
  void DrawMenu(HDC DC, const RECT& Strip);
  // The button under a window point with a caption, or nullptr.
  TMenuBtn* FindBtn(POINT P);
  TMenuBtn* Button(int Index) const;
  // The enabled, visible entry whose caption marks Key as its accelerator, or nullptr.
  TMenuBtn* FindButtonFromAccel(wchar_t Key) const;
  // The first entry from From on, stepping by Step (1 or -1) and wrapping at the ends, that the
  // keyboard can select (visible, enabled, with a caption); -1 when none can.
  int SelectableFrom(int From, int Step) const;
  // The bar is laid out from its right end (a right-to-left window or menu).
  bool RightToLeft() const;
  // Where captions must end (window x): before the buttons of a maximised MDI child standing
  // in the strip; INT_MAX when none stand there.
  int MenuStripEnd() const;

  std::vector<std::unique_ptr<TMenuBtn>> FButtons;
  TMenu* FMenu = nullptr;
  RECT FMenuRect{};
  TSkinData* FSkinData = nullptr;
  TVuvAdidForm* FSkinForm = nullptr;
  const std::unique_ptr<TBitmap> FBackground;
  int FButtonCount = 0;
  uint8_t FPainting = 0;
  HMENU FMenuHandle = nullptr;

 private:
  // Places the buttons in Strip (window coordinates), drawing their captions on Canvas
  // (strip coordinates) when it is given.
  void Layout(const RECT& Strip, TCanvas* Canvas);
  // The buttons from FMenuHandle; the menu leaves the window.
  void Rebuild();
};

// ---------------------------------------------------------------------------------------------

class TVuvAdidForm : public TComponent, public TSkinFormLink {
  VODED_DECLARE_CLASS(TVuvAdidForm, TComponent)

 public:
  // Owner: the framework form, or nullptr for a bare window. The skin manager then sets
  // FHandle, FManagerId and FFormName and calls InitTform or InitDlg.
  explicit TVuvAdidForm(TComponent* AOwner);
  ~TVuvAdidForm() override;
  TVuvAdidForm(const TVuvAdidForm&) = delete;
  TVuvAdidForm& operator=(const TVuvAdidForm&) = delete;

  // --- Skinning a window (called once by the skin manager, then CN_SkinActive is posted)
  void InitTform(TSkinData* SkinData, TCustomForm* Form);
  void InitDlg(TSkinData* SkinData);
  void InitSkin(TSkinData* SkinData);
  void InitSkinData();
  void GetBorderSize();
  void GetWindowstate();
  void GetFormstyle();

  // --- The frame
  void WMNCCalcSize(TMessage& Message);
  void WMNCPaint(TMessage& Message);
  void UpdateNc(HDC DC);
  void Drawborder(int Border, const RECT& Rect, HDC DC);
  void DrawFLine(HDC DC);
  void Cropwindow();
  void Uncropwindow();
  void ResizeForm(int Flag);
  void EnableSysbtn(bool Show);
  void UpdateStyle(bool Hide);
  void Refresh();
  static void RePaint(HWND Window);
  void KeepClient();
  void getClipMap(TBitmap* Bitmap);
  void SetActive(bool) {}

  // --- Window procedure, activation, unskinning
  void WinWndProc(TMessage& Message);
  void NewWndProc(TMessage& Message);
  void Default(TMessage& Message);
  void AfterSkin();
  void SkinChange();
  void UnSubclass();
  void UnSubclass3();
  void UnSubclass2();
  void SubclassMDI();
  void UnSubclassMDI();
  void WinMDIProc(TMessage& Message);
  void DefaultMDI(TMessage& Message);
  bool MDIChildMax();
  // The MDI client's scroll bars for children outside it (xoMDIScrollbar).
  void CalcMDIScrollBars(TMessage& Message);
  void WMNCActive(TMessage& Message);
  void WMSize(TMessage& Message);
  void WMGetMinMaxInfo(TMessage& Message);
  void WMWINDOWPOSCHANGED(TMessage& Message);
  void WMWindowPosChanging(TMessage& Message);
  void WMSysCommand(TMessage& Message);
  void WMERASEBKGND(TMessage& Message);
  void WMCtlcolor(TMessage& Message);
  void WMSetText(TMessage& Message);
  // The window's own procedure with redrawing off: the system cannot draw its caption.
  void DefaultNoCaption(TMessage& Message);
  // A new window icon: taken and shown in the skinned title.
  void WMSetIcon(TMessage& Message);
  void CMMenuChanged(TMessage& Message);
  void CNSkinActive(TMessage& Message);
  // Asks the MDI frame recorded by the skin manager to repaint in full (CN_SkinMdiUpdate).
  void PostMDIUpdate();
  // Further MDI operations of the interface (nothing in the engine calls them).
  void WMMDITile(TMessage& Message);
  void ChangeMDIStyle();
  void RestoreMDI();
  void SelectMDIform(TObject* Sender);
  void doLog(const String&) {}
  static void SkinAddLog(const String&) {}
  // The message's name and parameters for debug traces (empty for messages not named).
  static void MsgtoStr(const TMessage& Message, String& Text);

  // --- Caption bar and caption buttons
  void DeleteSysbtn();
  bool SysBtnVisible(int Index);
  void SetSysbtnRect();
  void DrawAllSysbtn(TCanvas* Canvas, const RECT& Rect);
  void DrawSysbtn(TWinSysButton* Button, int DrawState);
  TWinSysButton* FindBtn(POINT P);
  POINT GetWinXY(int X, int Y);
  void WMNCHitTest(TMessage& Message);
  void WMNCMouseMove(TMessage& Message);
  void WMNCLButtonDown(TMessage& Message);
  void WMNCLButtonUp(TMessage& Message);
  void WMNCRButtonUp(TMessage& Message);
  void WMNCLBUTTONDBLCLK(TMessage& Message);
  void WMMouseMove(TMessage&) {}
  void OnTimer(TObject* Sender);
  void Maximize();
  void Restore();
  void Minimize();
  void DrawLine(TCanvas* Canvas, const RECT& Rect);
  void CreateCaptionFont();
  void GetIcon(TBitmap* Bitmap);
  void DrawIcon(HDC DC, const RECT& Rect);
  // One caption button in the look of DrawState (1 normal, 2 pressed, 3 hot) on DC.
  void PaintSysbtn(HDC DC, TWinSysButton* Button, int DrawState);
  void SysBtnAction(int X, int Y);
  void MDIChildAction(WPARAM Command);

  // --- The skinned system menu
  void PopSysmenu(POINT P);
  void CreateSysmenu2();
  void CreateSysmenu();
  void AddSysMenuitem(const String& Caption, int Tag);
  bool CheckSysmenu();
  void DoSysMenu(TObject* Sender);
  void DoSysMenu2(TObject* Sender);
  // The menu is the system menu or the skinned copy of it shown now.
  bool IsSystemMenu(HMENU Menu) const;
  // The copy's items are owner-drawn from the skin (SkinControls has xcSystemMenu).
  bool SkinsSystemMenu() const;
  void SkinSysMenuItem(TMenuItem* Item);
  // Answers WM_MEASUREITEM / WM_DRAWITEM of the copy's items; false for any other.
  bool SysMenuItemMessage(TMessage& Message);

  // --- Menu bar and owner-drawn menus
  void WMCommand(TMessage& Message);
  void MenuSelect(TMessage& Message);
  void CMDialogChar(TMessage& Message);
  void CancelMenu() { FMenuLoop = 0; }
  void WMDRAWITEM(TMessage& Message);
  void WMMEASUREITEM(TMessage& Message);
  void InitMainMenu(bool Skin);
  void InitPopMenu(bool Skin);

  // --- Owner-drawn menu items (FormMenuItems.cpp)
  // Owner-draws the popup menus Owner owns, and those of the frames and forms it owns.
  void InitPopMenuOf(TComponent* Owner, bool Skin);
  void InitToolbarMenu(TMenuItem* Item, bool Skin);
  void WMMEASUREITEMH(TMessage& Message);
  void WMDrawMenuitemH(TMessage& Message);
  // A temporary item made from entry Command of a Win32 menu (system menu entries).
  static std::unique_ptr<TMenuItem> CreateMenuItem(HMENU Menu, UINT Command);
  // The item handlers put on framework menu items.
  void MeasureItem(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height);
  void MeasureItemPop(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height);
  void DrawMenuItem(TObject* Sender, TCanvas* ACanvas, const RECT& ARect, bool Selected);
  void DrawHMenuItem2(HMENU Menu, TMenuItem* Item, bool Selected, const RECT& Rect,
                      TCanvas* Canvas);
  void DefaultMenuItem(TMenuItem* Item, TCanvas* Canvas, bool Selected, const RECT& Rect);
  void DrawMenuCaption(TCanvas* Canvas, const RECT& Rect);
  void DrawItemText(TMenuItem* Item, TCanvas* Canvas, bool Selected, const RECT& Rect);
  // The item's menu reads from the right (an item of no menu follows the menu bar).
  bool ItemRightToLeft(TMenuItem* Item) const;
  void DoDrawText(TMenuItem* Item, TCanvas* Canvas, UINT Flags, bool Selected, RECT& Rect,
                  WideString Text);

  // --- Tool bars (FormToolBar.cpp)
  // The custom-draw handlers put on skinned tool bars: the bar's background from the skin's
  // [Toolbar] picture, the buttons' faces from [Buttons].
  void ToolBarDrawBackground(TToolBar* Sender, const TRect& ARect, bool& DefaultDraw);
  void ToolBarDrawButton(TToolBar* Sender, TToolButton* Button, TCustomDrawState State,
                         bool& DefaultDraw);
  // Puts both handlers on the bar's empty events, or takes only the form skin's own off.
  void InitToolBar(TToolBar* Bar, bool Skin);
  // InitToolbarMenu for Item, its menu owner-drawn, both remembered so that unskinning gives
  // them back.
  void SkinToolbarMenu(TMenuItem* Item);
  // Takes the handlers off every item SkinToolbarMenu skinned.
  void ReleaseToolbarMenus();
  // Forgets the composed button faces and bar backgrounds (a new skin, or unskinning).
  void ClearToolbarCache();

  // --- Menu bar and menu loop (FormMenuBar.cpp, FormMenuBarLoop.cpp)
  // Makes the menu bar when the frame is skinned and the window has a menu.
  void CreateMenuBar();
  // Gives the window its menu back and frees the menu bar.
  void FreeMenuBar();
  // Runs the entry's command or opens its drop-down (and the neighbours' the loop moves to);
  // true when a drop-down was shown.
  bool CheckMenu(TMenuBtn* Button);
  // Keeps entry Index of the bar selected from the keyboard (an entry without a drop-down)
  // until a key chooses it, moves on or ends the selection, as the system's bar does.
  void SelectMenuEntry(int Index);
  // The menu loop of an open drop-down lets go of this object (it is being freed).
  void ForgetMenuLoop();
  // Opens the entry's drop-down later, from the message queue.
  void ClickButton(TMenuBtn* Button);
  TMenuBtn* FindButtonFromAccel(wchar_t Key);
  // Makes every item of Menu and its sub-menus owner-drawn (undone by FreeMenuBar).
  void WMINITMENU(HMENU Menu);
  void UpdateMainMenu();
  // The menu bar's share of the non-client mouse and keys; true when it took the message.
  bool MenuBarMouseMove(TMessage& Message);
  bool MenuBarButtonDown(TMessage& Message);
  bool MenuBarKeyMenu(TMessage& Message);
  // WM_MENUSELECT: sent, so the message-filter hook never sees it.
  void RecordMenuSelect(TMessage& Message);
  // A message of the menu loop of an open drop-down; true when it was used up.
  bool MenuLoopMessage(MSG& Msg);
  // Items WMINITMENU made owner-drawn: menu and position.
  std::vector<std::pair<HMENU, UINT>> FOwnerDrawnItems;

  // --- Control discovery and assignment (control skins reach the form skin through these)
  void InitControls(TWinControl* Form);
  void InitControlA(TWinControl* Control);
  void InitChildCtrl(TWinControl* Control);
  void AddComp(TControl* Control, TWinControl* Owner);
  bool Find3rdControl(const String& ClassName, TControl* Control);
  void DisableControl(TControl* Control);
  bool FindSkinComp(TControl* Control);
  bool FindSkinComp2(TWinControl* Control);
  void InitNestform(TWinControl* Control);
  void DoSkinEdit(TWinControl* Control);
  bool IsScrollControl(TComponent* Component);
  void InitHwndControls(HWND Window);
  void AddControlh(HWND Window);
  TSkinControl* Lookupcontrol(HWND Window);
  static BOOL CALLBACK EnumControl(HWND Window, LPARAM SkinForm);
  bool AddControlList(TSkinControl* Control) override;
  void DeleteControl(TSkinControl* Control) override;
  void DeleteSkinDeleted();
  void DeleteControls();
  void WMReCreateWnd(TMessage& Message);
  // Every listed control skin re-reads the skin (part of SkinChange).
  void SkinChangeControls();

  // --- What control skins read of their form skin
  HWND FormHandle() const override;
  int FormState() const override;
  TCanvas* ControlCanvas() const override;
  TComponent* FormComponent() override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 public:
  // --- Fields (read by the control skins, the menu units and tests)
  TWndMethod FOldWindowProc;
  WNDPROC FOldWndProc = nullptr;
  WNDPROC FObjectInstance = nullptr;
  WNDPROC FOldMDIProc = nullptr;
  WNDPROC FMDIInstance = nullptr;
  // The scroll bar styles the MDI client was created with.
  LONG FMDIScrollStyle = 0;
  std::unique_ptr<TFont> FCaptionFont;
  std::unique_ptr<TTimer> FTimer;
  WideString FCaptionPrefix;
  WideString FCaptionSuffix;
  String FClassName;
  uint8_t FMenuUpdate = 0;
  uint8_t FSkinFrame = 0;
  RECT FClientRect{};
  DWORD FLastPopupTick = 0;
  int FDoubleClickTime = 0;
  int FCaptionWidth = 0;
  HWND FOwnerWindow = nullptr;
  HICON FIcon = nullptr;
  int FIconSize = 0;
  WideString FCaptionText;
  int FLeftWidth = 0;
  int FTopHeight = 0;
  int FRightWidth = 0;
  int FBottomHeight = 0;
  RECT FWindowRect{};
  RECT FCaptionRect{};
  RECT FStdFrameSize{};
  int FMenuHeight = 0;
  int FSysButtonCount = 0;
  uint8_t FMenuLoop = 0;
  uint8_t FRightToLeft = 0;
  uint8_t FUnicode = 0;
  uint8_t FDialogClass = 0;
  uint8_t FChildWindow = 0;
  std::unique_ptr<TPopupMenu> FSysMenuPopup;
  HWND FMDIClient = nullptr;
  HMENU FMenuHandle = nullptr;
  HMENU FPopupMenuHandle = nullptr;
  HMENU FSystemMenu = nullptr;
  TColor FSavedColor = clBtnFace;
  LONG FStyle = 0;
  int FCaptionClipRight = 0;
  TNCObject* FHotObject = nullptr;
  uint8_t FRegionSet = 0;
  HRGN FRegion = nullptr;  // owned by the window once installed
  TCustomForm* FForm = nullptr;
  HWND FHandle = nullptr;
  std::unique_ptr<TCanvas> FWindowCanvas;
  std::unique_ptr<TCanvas> FControlCanvas;
  TSkinData* FSkinData = nullptr;
  TVuvAdidMenu* FMenuBar = nullptr;  // made and freed by the menu bar unit
  std::vector<std::unique_ptr<TWinSysButton>> FSysButtons;
  std::unique_ptr<TBitmap> FIconBitmap;
  std::unique_ptr<TBitmap> FFrameBuffer;
  std::unique_ptr<TList> FControls;  // of TSkinControl*
  int FWindowWidth = 0;
  int FWindowHeight = 0;
  int FRegionWidth = 0;
  int FRegionHeight = 0;
  uint8_t FActive = 1;
  TSkinFormStyle FFormStyle = sfsNormal;
  TSkinFormBorder FBorderStyle = sbsSizeable;
  TSkinFormIcons FFormIcons;
  TSkinWindowState FWindowState = swsNormal;
  int FState = fsCreated;
  int FManagerId = 0;
  String FFormName;

 private:
  // Tool bar menu items whose handlers are the form skin's (freed ones drop out).
  std::vector<TMenuItem*> FToolbarMenus;
  // Their menus the form skin made owner-drawn, plain again on unskinning.
  std::vector<TMenu*> FToolbarOwnerDrawn;
  // Button faces and bar backgrounds composed once per frame and size: nine-slicing or
  // stretching on every paint costs more than the bar's own drawing under Wine.
  struct TToolbarPicture {
    int Frame = 0, Width = 0, Height = 0;
    std::unique_ptr<TBitmap> Map;
  };
  std::vector<TToolbarPicture> FToolbarCache;
  TBitmap* ToolbarPicture(int Frame, int Width, int Height);
  // The standard frame was measured (GetBorderSize): unskinning can give its size back.
  uint8_t FFrameChanged = 0;

  bool IsMDIChild() const { return FFormStyle == sfsMDIChild; }
  // The active child of this MDI child's client is maximised.
  bool ClientChildMaximised() const;
  // The skin gives the frame at least one border or the title strip.
  bool HasSkinnedFrame() const;
  void Subclass();
  // Gives the window (and the framework form) their procedures back and frees the thunk.
  void RestoreWndProc();
  // The first steps of both unskinnings; false when nothing more is to be done (a frame that
  // was never skinned is let go of completely, a window never subclassed needs nothing).
  bool LetGo();
  // The caption button objects from the skin data's SysButtons.
  void CreateSysbtn();
  // Sizes the icon bitmap to the small-icon metrics, all transparent key.
  void SizeIconBitmap(TBitmap* Bitmap);
  // Places the buttons that do not follow the caption text (Caption false) or those that do.
  void PlaceSysbtns(bool Caption);
  // The caption button a left press went down on; only it may act on the release.
  TNCObject* FPressedObject = nullptr;
  // The buttons that do not follow the caption text were placed before it was drawn.
  bool FFixedButtonsPlaced = false;
  // The window icon scaled to the small-icon size once, drawn with every caption.
  TOwnedIcon FIconCopy;
  // Expires with the object: code that ran a modal loop checks it before going on.
  std::shared_ptr<bool> FLifeToken = std::make_shared<bool>(true);
  // Border n (1 left, 2 right, 3 top, 4 bottom) at W x H in the current look, made once per
  // size and look; nullptr when the skin has no piece for it.
  TBitmap* BorderImage(int Border, int W, int H);
  struct TBorderMap {
    int Width = 0, Height = 0;
    bool Active = false;
    std::unique_ptr<TBitmap> Map;
  };
  TBorderMap FBorderMaps[4];
  // The window procedure's three stages; each returns true when the message is done.
  bool WndProcStage1(TMessage& Message);
  bool WndProcStage2(TMessage& Message);
  void WndProcStage3(TMessage& Message, bool Handled);
};

// The DC of a whole window, non-client area included (GetWindowDC), released when it goes.
class TWindowFrameDC {
 public:
  explicit TWindowFrameDC(HWND Window) noexcept;
  ~TWindowFrameDC();
  TWindowFrameDC(const TWindowFrameDC&) = delete;
  TWindowFrameDC& operator=(const TWindowFrameDC&) = delete;
  HDC Get() const noexcept { return FDC; }

 private:
  HWND FWindow;
  HDC FDC;
};

// The frame is painted from the frame pieces on this platform version: the old "major >= 5 and
// minor = 0" caption rule, asked through the platform-version function.
bool CaptionStyleToggled();
