// Vuvadiddata: the skin definition model and the skin data component.
//
// A skin package (a definition INI and the bitmaps it names) is translated once, while it is
// loaded, into the skin data objects below; painters read only these objects, the colour table
// and FaceBrush. A member whose section the skin lacks is nil, and every painter accepts that.
//
// TSkinData owns a loaded skin and the settings that steer the engine. It talks to the
// process-wide skin manager only through TSkinManagerLink; until a manager unit registers its
// factory there is no manager and every manager call is a no-op.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "Classes.h"
#include "GdiHandles.h"
#include "Graphics.h"
#include "ImgList.h"

class TQuickIni;
class TSkinReader;
class TSkinData;
class TSkinStore;
class TControl;

// ---------------------------------------------------------------------------------------------
// Vocabulary

VODED_ENUM(TShemeColor, csText, csTitleTextActive, csTitleTextNoActive, csButtonFace, csButtonText,
           csButtonHilight, csButtonlight, csButtonShadow, csButtonDkshadow, csSelectText,
           csSelectBg, csHilightText, csHilight, csMenuBar, csMenuBarText, csMenuText, csMenubg,
           csCaption, csScrollbar, csTextDisable)
constexpr int ShemeColorCount = csTextDisable + 1;

VODED_ENUM(TSkinControlType, xcMainMenu, xcPopupMenu, xcMenuItem, xcToolbar, xcControlbar, xcCombo,
           xcCheckBox, xcRadioButton, xcProgress, xcScrollbar, xcEdit, xcButton, xcBitBtn,
           xcSpeedButton, xcSpin, xcPanel, xcGroupBox, xcStatusBar, xcTab, xcTrackBar, xcSystemMenu,
           xcFastReport)
using TSkinControlTypes = TSet<TSkinControlType>;

VODED_ENUM(TSkinOption, xoMDIScrollbar, xoMenuMerge, xoTransparent, xoPreview, xoParentBackGround,
           xoNoFocusRect, xoToolbarBK, xoMDIChildBorder, xoMenuBG, xoFormScrollbar)
using TSkinOptions = TSet<TSkinOption>;

VODED_ENUM(TSkinFormType, sfMainform, sfOnlyThisForm, sfDialog, sfDLL)

// Not given: the value of a per-channel title colour the skin does not set.
constexpr TColor TitleColorNotGiven = 0x1FFFFFFF;

// ---------------------------------------------------------------------------------------------
// Skin data objects. Plain data read by the painters; each owns its bitmaps.

class TDataSkinObject : public TObject {
  VODED_DECLARE_CLASS(TDataSkinObject, TObject)

 public:
  explicit TDataSkinObject(const String& AName);
  ~TDataSkinObject() override;
  TDataSkinObject(const TDataSkinObject&) = delete;
  TDataSkinObject& operator=(const TDataSkinObject&) = delete;

  RECT Margins{};  // left width, top height, right width, bottom height
  const std::unique_ptr<TBitmap> Bitmap;
  int Trans = 0;  // 1: magenta is transparent
  int Tile = 0;   // non-zero: tile the centre (borders and menu bar: 1 stretches)
  String Name;
  int FrameCount = 0;
  int Style = 0;
  int NormalColour = -1;  // colour integers, -1 when not given
  int MouseOverColour = -1;
  int PressedColour = -1;
  TColor NormalColour2 = clBtnText;  // text colours
  TColor MouseOverColour2 = clBtnText;
  TColor PressedColour2 = clBtnText;
};

class TDataSkinBorder : public TDataSkinObject {
  VODED_DECLARE_CLASS(TDataSkinBorder, TDataSkinObject)

 public:
  explicit TDataSkinBorder(const String& AName);
  ~TDataSkinBorder() override;

  // Tabs: Border; UpDown: GlyphImage; ComboButton: its mirror; frame borders: empty.
  const std::unique_ptr<TBitmap> Bitmap2;
};

class TDataSkinTitle : public TDataSkinObject {
  VODED_DECLARE_CLASS(TDataSkinTitle, TDataSkinObject)

 public:
  using TDataSkinObject::TDataSkinObject;

  // Margins: Left = TextShift, Top = TextShiftVert, Right = TextRightClip.
  int TextAlignment = 0;
  int TextBackground = 0;
  int FontHeight = 14;
  int TxtBackLeft = 0;
  int TxtBackRight = 0;
  TColor ActiveTextColor = TitleColorNotGiven;
  TColor InactiveTextColor = TitleColorNotGiven;
};

class TDataSkinButton : public TDataSkinObject {
  VODED_DECLARE_CLASS(TDataSkinButton, TDataSkinObject)

 public:
  explicit TDataSkinButton(const String& AName);
  ~TDataSkinButton() override;

  const std::unique_ptr<TBitmap> CheckBitmap;
  const std::unique_ptr<TBitmap> RadioBitmap;
  int RadioFrameCount = 0;
  int CheckFrameCount = 0;
  // 1 when [Buttons] gives the text colour; painters use the colour only then.
  uint8_t HasNormalColour2 = 0;
  uint8_t HasMouseOverColour2 = 0;
  uint8_t HasPressedColour2 = 0;
};

class TDataSkinSysButton : public TDataSkinObject {
  VODED_DECLARE_CLASS(TDataSkinSysButton, TDataSkinObject)

 public:
  using TDataSkinObject::TDataSkinObject;

  int Action = 0;
  int Align = 0;
  int Xcoord = 0;
  int Ycoord = 0;
  int CombineOp = 0;
  int Visibility = 0;
  int Visibility1 = 0;
};

class TDataSkinBoxLabel : public TDataSkinObject {
  VODED_DECLARE_CLASS(TDataSkinBoxLabel, TDataSkinObject)

 public:
  using TDataSkinObject::TDataSkinObject;

  int BackgroundLeftShift = 0;
  int BackgroundRightShift = 0;
  int BackgroundAlignment = 0;
};

// ---------------------------------------------------------------------------------------------
// Colour rules

// red + green * 256 + blue * 65536.
TColor RGBToColor(uint8_t R, uint8_t G, uint8_t B);
// Free text holding up to three decimal numbers ("227 238 253", "227,238,253"); numbers not
// seen count as 0, a last number is taken only when it is the third. Empty text gives black.
TColor strcolor(const String& Text);

// ---------------------------------------------------------------------------------------------
// The manager seam

// What the skin data component asks of the process-wide skin manager. The manager's unit
// derives from this and registers a factory; the component creates the manager through it.
class TSkinManagerLink {
 public:
  virtual ~TSkinManagerLink() = default;

  // Registry of components.
  virtual void AddSkinData(TSkinData* SkinData) = 0;
  virtual void RemoveSkinData(TSkinData* SkinData) = 0;
  // Requests: the component the next action is for, then the action (1 install, 2 uninstall,
  // 3 update, 7 re-skin one form) after Delay ms.
  virtual void SetPendingSkinData(TSkinData* SkinData) = 0;
  virtual void SetAction(int Code, int Delay) = 0;
  virtual void SetEnabled(bool Value) = 0;
  virtual int RunState() const = 0;
  virtual void SetRunState(int Value) = 0;
  virtual void InstallHook() = 0;
  virtual void InstallThread(DWORD ThreadId) = 0;
  virtual void UnInstallThread(DWORD ThreadId) = 0;
  // Skins the window now, bypassing the nested-window test.
  virtual void SkinForm(HWND Window) = 0;
  // Skins Owner's window at once when Owner is a form.
  virtual void SkinOwnerForm(TComponent* Owner) = 0;
  // Drops and rebuilds the skinning of the window (action 7).
  virtual void ReskinForm(HWND Window) = 0;
  // Every skinned form that uses the pending component drops its caption buttons.
  virtual void DeleteSysbtn() = 0;
  // Services for skinned forms; each does nothing when the form is not skinned.
  virtual void AddNestForm(TControl* HostForm, TControl* NestedForm) = 0;
  virtual void UpdateSkinControl(TControl* Form, TControl* Control) = 0;
  virtual void DeleteGraphicControl(TControl* Form, TControl* Control) = 0;
  virtual void UpdateMenu(TControl* Form) = 0;
  // Every skinned form showing a skinned menu bar rebuilds its menu bar buttons.
  virtual void UpdateMainMenus() = 0;
};

using TSkinManagerFactory = std::unique_ptr<TSkinManagerLink> (*)();

// The manager's unit registers how to make the manager (nullptr: there is none).
void RegisterSkinManagerFactory(TSkinManagerFactory Factory);
// The module's manager, nullptr while none exists.
TSkinManagerLink* SkinManagerLink();
// Creates the manager through the registered factory when none exists.
TSkinManagerLink* EnsureSkinManager();
// Destroys the manager, if any; the module is left without one.
void DestroySkinManager();

// ---------------------------------------------------------------------------------------------
// Events

// Decides whether a top-level window of class aName is skinned.
using TOnFormSkin = TDelegate<void(TObject* Sender, const String& aName, bool& DoSkin)>;
using TOnSkinForm = TDelegate<void(TObject* Sender, HWND ahwnd, const String& aName)>;
using TOnSkinControl =
    TDelegate<void(TComponent* Sender, TSkinData* SkinData, TControl* Form, TControl* Control,
                   const String& ControlClass, TComponent*& SkinnedControl)>;

// ---------------------------------------------------------------------------------------------
// TSkinData

class TSkinData : public TComponent {
  VODED_DECLARE_CLASS(TSkinData, TComponent)
  friend class TSkinLoader;

 public:
  explicit TSkinData(TComponent* AOwner);
  ~TSkinData() override;

  // --- Published settings
  bool Active() const { return FActive; }
  void SetActive(bool Value);
  int DisableTag = 99;
  TSkinControlTypes SkinControls;
  TSkinOptions Options{xoPreview, xoToolbarBK};
  TStrings* Skin3rd() const { return FSkin3rd.get(); }
  void SetSkin3rd(TStrings* Value);
  const String& SkinFile() const { return FSkinFile; }
  String GetSkinStore() const { return "(none)"; }
  void SetSkinStore(const String&) {}
  TSkinFormType SkinFormtype = sfMainform;
  String Version() const { return FVersion; }
  void SetVersion(const String&) {}
  bool MenuUpdate = true;
  bool MenuMerge = false;
  TOnFormSkin OnFormSkin;
  TNotifyEvent OnSkinChanged;
  TOnSkinControl OnSkinControl;
  TOnSkinForm OnBeforeSkinForm;
  TOnSkinForm OnAfterSkinForm;

  // --- Loading
  // Setter of SkinFile: at run time loads the file when it exists.
  void LoadFromFile(const String& FileName);
  // Loads the whole stream, read from its start.
  void LoadFromStream(TStream* Stream);
  // Loads item Index of the store; an index out of range does nothing.
  void LoadFromCollection(TSkinStore* Store, int Index);
  // Opens SkinStream and loads its definition; false when the package does not open.
  bool LoadSkin();
  // Hands the bytes of the package member Name (empty when absent) to Dest, positioned at 0.
  using TMemberSource = std::function<void(const String& Name, TMemoryStream* Dest)>;
  // The whole load sequence over a parsed definition and the package's members.
  void LoadFromIni(const TQuickIni& Ini, const TMemberSource& Members);
  // The text before the first "." (empty without one).
  static String GetFileName(const String& Text);

  // --- Activation and the manager (no-ops while there is no manager)
  void UpdateSkin();
  void Install();
  void Uninstall();
  void InstallThread(DWORD ThreadId);
  void UnInstallThread(DWORD ThreadId);
  void EnableSkin(bool Value);
  void SkinForm(HWND Window);
  void ChangeForm(HWND Window);
  // The last word on skinning a top-level window of class ClassName.
  void DoFormSkin(HWND Window, const String& ClassName, bool& DoSkin);
  void DoSkinChanged();

  // --- Services for skinned forms
  void AddNestForm(TControl* HostForm, TControl* NestedForm);
  void UpdateSkinControl(TControl* Form, TControl* Control);
  void DeleteGraphicControl(TControl* Form, TControl* Control);
  void UpdateMenu(TControl* Form);
  void UpdateMainMenu(bool Value);
  // Sets an enumeration property of Object from a member name; anything else does nothing.
  static void ChangeProperty(TObject* Object, const String& PropName, const String& Value);
  void GetAppIcon();
  void DoDebug(const String& Text);
  bool GetScrollBarInfo(HWND Window, LONG ObjectId, SCROLLBARINFO& Info);

  // --- Colours
  // Copies entry Index of SectionColors into Color; false (Color unchanged) when out of range.
  bool GetPrecolor(TColor& Color, int Index) const;
  // Default for empty text, otherwise the colour-text rule.
  static TColor GetColor(const String& Text, TColor Default);
  // How many of the sections Prefix + "0", Prefix + "1", ... give Key a value, counting up to
  // the first that does not.
  static int GetSectionNum(const TQuickIni& Ini, const String& Prefix, const String& Key);
  // The colour under the top border's first third, or csButtonFace without a top border.
  TColor GetCaptionColor() const;
  // Builds MinCaption from the caption colour.
  void CreateMinCaption();

  // --- The loaded skin
  const std::unique_ptr<TMemoryStream> SkinStream;
  uint8_t Empty = 1;  // 1 until a load completes
  uint8_t NcPaintEnabled = 1;
  TStrings* DebugLines = nullptr;  // not owned

  const std::unique_ptr<TDataSkinTitle> Title;
  const std::unique_ptr<TDataSkinBorder> BorderLeft, BorderRight, BorderTop, BorderBottom;
  const std::unique_ptr<TDataSkinButton> Buttons;
  std::vector<std::unique_ptr<TDataSkinSysButton>> SysButtons;
  std::unique_ptr<TDataSkinBorder> Progress;
  std::unique_ptr<TDataSkinObject> ProgressChunk;
  std::unique_ptr<TDataSkinObject> MenuBar;
  std::unique_ptr<TDataSkinObject> GroupBoxEdge;
  std::unique_ptr<TDataSkinBoxLabel> GroupBox;
  std::unique_ptr<TDataSkinBorder> Tabs;
  std::unique_ptr<TDataSkinObject> StatusBarEdges;
  std::unique_ptr<TDataSkinObject> TabPane;
  std::unique_ptr<TDataSkinObject> ToolBars;
  std::unique_ptr<TDataSkinBorder> ComboButton;
  std::unique_ptr<TDataSkinObject> SunkEdge;
  std::unique_ptr<TDataSkinObject> ExtraImages;
  std::unique_ptr<TDataSkinObject> Headerbar;
  std::unique_ptr<TDataSkinObject> MenuItem;
  std::unique_ptr<TDataSkinObject> MenuBackground;
  std::unique_ptr<TDataSkinObject> Scrollbar;
  std::unique_ptr<TDataSkinObject> HorzScroll, VertScroll;
  std::unique_ptr<TDataSkinObject> HorzScrollThumb, VertScrollThumb;
  std::unique_ptr<TDataSkinObject> ThumbHorz, ThumbVert;
  std::unique_ptr<TDataSkinObject> ThumbLeft, ThumbRight, ThumbUp, ThumbDown;
  std::unique_ptr<TDataSkinBorder> UpDownHorz, UpDownVert;
  std::unique_ptr<TDataSkinObject> Track, TrackVert;
  std::unique_ptr<TDataSkinObject> ComboxArrow;
  std::unique_ptr<TDataSkinObject> Toolbar;
  std::unique_ptr<TDataSkinObject> MinCaption;

  std::array<TColor, ShemeColorCount> Colors{};
  std::vector<TColor> SectionColors;
  std::array<TColor, 10> CustomColors{};
  TOwnedBrush FaceBrush;
  String SkinName;

  // The application's small icon on magenta (magenta transparent), for icon caption buttons.
  const std::unique_ptr<TBitmap> AppIcon;
  // The four 16 x 16 system-menu glyphs of RURURIZIZID, white masked: restore, maximize,
  // minimize, close. Made when first asked for; null in a module linked without the engine's
  // resources.
  TImageList* MenuImages();

 protected:
  void DefineProperties(TFiler* Filer) override;
  void Loaded() override;

 private:
  void ReadData(TStream* Stream);
  void WriteData(TStream* Stream);
  bool Designing() const { return ComponentState().Contains(csDesigning); }
  bool Reading() const { return ComponentState().Contains(csLoading); }
  void FreeSkinMembers() noexcept;

  bool FActive = false;
  String FSkinFile;
  String FVersion = "4.42.12.06";
  std::unique_ptr<TStringList> FSkin3rd;
  std::unique_ptr<TImageList> FMenuImages;
  bool FMenuImagesMissing = false;
};

// Lists of further control classes by the skin kind used for them; nothing in the engine
// creates one.
class TSkinControlList : public TPersistent {
  VODED_DECLARE_CLASS(TSkinControlList, TPersistent)

 public:
  TSkinControlList();
  ~TSkinControlList() override;

  TStrings* Edit() const { return FEdit.get(); }
  TStrings* Checkbox() const { return FCheckbox.get(); }
  TStrings* Combobox() const { return FCombobox.get(); }
  TStrings* Radiobutton() const { return FRadiobutton.get(); }
  // Assigning copies the lines.
  void SetEdit(TStrings* Value) { FEdit->Assign(Value); }
  void SetCheckbox(TStrings* Value) { FCheckbox->Assign(Value); }
  void SetCombobox(TStrings* Value) { FCombobox->Assign(Value); }
  void SetRadiobutton(TStrings* Value) { FRadiobutton->Assign(Value); }

 private:
  std::unique_ptr<TStringList> FEdit, FCheckbox, FCombobox, FRadiobutton;
};

// The default Skin3rd rows (124 lines, class name = skin kind).
const std::vector<const char*>& DefaultSkin3rd();

// The window whose icon GetAppIcon takes in place of the application window (nullptr: the
// application's, when there is an application object).
void SetSkinApplicationWindow(HWND Window);

// ---------------------------------------------------------------------------------------------
// Unit state and functions

extern bool Win32PlatformIsUnicode;
extern UINT DefaultUserCodePage;

using TGetScrollBarInfo = BOOL(WINAPI*)(HWND, LONG, PSCROLLBARINFO);
using TTrackMouseEvent = BOOL(WINAPI*)(LPTRACKMOUSEEVENT);
using TGetComboBoxInfo = BOOL(WINAPI*)(HWND, PCOMBOBOXINFO);
using TDisableProcessWindowsGhosting = void(WINAPI*)();
// Looked up in user32 when the program starts; nullptr where the system lacks the export.
// Tests may clear one to act as an older system.
extern TGetScrollBarInfo pGetScrollBarInfo;
extern TTrackMouseEvent pTrackMouseEvent;
extern TGetComboBoxInfo pGetComboBoxInfo;
extern TDisableProcessWindowsGhosting pDisableProcessWindowsGhosting;

// MultiByteToWideChar / WideCharToMultiByte in DefaultUserCodePage.
WideString StrToWideStr(const String& Text);
String WideStringToStringEx(const WideString& Text);
// The zero-terminated text (Count -1) or its first Count characters.
WideString _WStr(const wchar_t* Text, int Count);
// DrawTextW on Unicode platforms, DrawTextA of the converted text otherwise.
int Tnt_DrawTextW(HDC DC, const WideString& Text, RECT& Rect, UINT Format);
// Asks for WM_MOUSELEAVE on the window when the system offers TrackMouseEvent.
void DoTrackMouse(HWND Window);
// The framework control whose window this is (the object stored under the framework's control
// atom), nullptr for 0 and for windows without one.
TControl* FindControlx(HWND Window);

// The module that holds the engine's bitmap resources (TRACK, TRACKVERT, RURURIZIZID).
HINSTANCE SkinResourceInstance();
