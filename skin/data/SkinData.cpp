// TSkinData: the component that owns a skin and the engine's settings, and the unit's colour
// rules. The package is opened and the definition read in LoadSkin; the load sequence itself
// is in SkinLoad.cpp.
#include <cstring>

#include "Forms.h"
#include "SkinLoadPainter.h"
#include "Skinread.h"
#include "TypInfo.h"
#include "Vuvadiddata.h"
#include "Vuvadidini.h"
#include "Vuvadidstore.h"

// Registers the data-object classes and the property tables of TSkinControlList and TSkinData. In
// TSkinData the SkinFile setter is LoadFromFile, so assigning that property loads the package at
// once.
VODED_CLASS(TDataSkinObject)
VODED_CLASS(TDataSkinBorder)
VODED_CLASS(TDataSkinTitle)
VODED_CLASS(TDataSkinButton)
VODED_CLASS(TDataSkinSysButton)
VODED_CLASS(TDataSkinBoxLabel)

VODED_BEGIN_CLASS(TSkinControlList)
    .Property("Edit", &TSkinControlList::Edit, &TSkinControlList::SetEdit)
    .Property("Checkbox", &TSkinControlList::Checkbox, &TSkinControlList::SetCheckbox)
    .Property("Combobox", &TSkinControlList::Combobox, &TSkinControlList::SetCombobox)
    .Property("Radiobutton", &TSkinControlList::Radiobutton,
              &TSkinControlList::SetRadiobutton) VODED_END_CLASS

    VODED_BEGIN_CLASS(TSkinData)
    .Property("Active", &TSkinData::Active, &TSkinData::SetActive)
    .Property("DisableTag", &TSkinData::DisableTag)
    .Property("SkinControls", &TSkinData::SkinControls)
    .Property("Options", &TSkinData::Options)
    .Property("Skin3rd", &TSkinData::Skin3rd, &TSkinData::SetSkin3rd)
    .Property("SkinFile", &TSkinData::SkinFile, &TSkinData::LoadFromFile)
    .Property("SkinStore", &TSkinData::GetSkinStore, &TSkinData::SetSkinStore)
    .Property("SkinFormtype", &TSkinData::SkinFormtype)
    .Property("Version", &TSkinData::Version, &TSkinData::SetVersion)
    .Property("MenuUpdate", &TSkinData::MenuUpdate)
    .Property("MenuMerge", &TSkinData::MenuMerge)
    .Property("OnFormSkin", &TSkinData::OnFormSkin)
    .Property("OnSkinChanged", &TSkinData::OnSkinChanged)
    .Property("OnSkinControl", &TSkinData::OnSkinControl)
    .Property("OnBeforeSkinForm", &TSkinData::OnBeforeSkinForm)
    .Property("OnAfterSkinForm", &TSkinData::OnAfterSkinForm) VODED_END_CLASS

    namespace {
  // The module that holds this code, and so the engine's resources linked with it.
  HINSTANCE ModuleOfThisCode() {
    HMODULE module = nullptr;
    // With FROM_ADDRESS the call finds the module that contains this function's own address, so a
    // DLL build gets the DLL and not the host executable. UNCHANGED_REFCOUNT means the handle
    // needs no FreeLibrary. If the call fails, module stays nullptr.
    GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCSTR>(&ModuleOfThisCode), &module);
    return module;
  }

  std::unique_ptr<TSkinManagerLink>& ManagerSlot() {
    // Holds the one manager for the process, shared by every TSkinData. EnsureSkinManager creates
    // it and DestroySkinManager releases it.
    static std::unique_ptr<TSkinManagerLink> manager;
    return manager;
  }

  TSkinManagerFactory& FactorySlot() {
    // Stays null until RegisterSkinManagerFactory is called; while it is null, EnsureSkinManager
    // makes no manager.
    static TSkinManagerFactory factory = nullptr;
    return factory;
  }

  // "invalid skin!" and other package notices, shown modally unless someone else shows them.
  void ShowNoticeBox(const String& Text) {
    // The null owner and null caption give a plain error box. MB_TASKMODAL disables the thread's
    // top-level windows while the box is up.
    MessageBoxA(nullptr, Text.c_str(), nullptr, MB_OK | MB_ICONERROR | MB_TASKMODAL);
  }

  void InstallNoticeBox() {
    // Runs once per process however many TSkinData objects are built. It reads the current hook by
    // swapping in null, then puts back either that hook or ShowNoticeBox, so a hook set earlier is
    // kept.
    static const bool installed = [] {
      TSkinNoticeHook current = SetSkinNoticeHook(nullptr);
      SetSkinNoticeHook(current ? std::move(current) : TSkinNoticeHook(&ShowNoticeBox));
      return true;
    }();
    (void)installed;
  }

  HWND& ApplicationWindow() {
    static HWND window = nullptr;
    return window;
  }

  // Every SetAction call in this file passes this delay.
  constexpr int RequestDelay = 250;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Skin data objects

TDataSkinObject::TDataSkinObject(const String& AName)
    : Bitmap(std::make_unique<TBitmap>()), Name(AName) {}
TDataSkinObject::~TDataSkinObject() = default;

TDataSkinBorder::TDataSkinBorder(const String& AName)
    : TDataSkinObject(AName), Bitmap2(std::make_unique<TBitmap>()) {}
TDataSkinBorder::~TDataSkinBorder() = default;

TDataSkinButton::TDataSkinButton(const String& AName)
    : TDataSkinObject(AName),
      CheckBitmap(std::make_unique<TBitmap>()),
      RadioBitmap(std::make_unique<TBitmap>()) {}
TDataSkinButton::~TDataSkinButton() = default;

TSkinControlList::TSkinControlList()
    : FEdit(std::make_unique<TStringList>()),
      FCheckbox(std::make_unique<TStringList>()),
      FCombobox(std::make_unique<TStringList>()),
      FRadiobutton(std::make_unique<TStringList>()) {}
TSkinControlList::~TSkinControlList() = default;

// ---------------------------------------------------------------------------------------------
// Colour rules

TColor RGBToColor(uint8_t R, uint8_t G, uint8_t B) {
  // Builds a Windows COLORREF with red in the low byte, green in the next and blue in the third:
  // (255, 0, 255) gives 0xFF00FF.
  return R + G * 256 + B * 65536;
}

// Takes the first three runs of digits, treating any other character as a separator. "12, 34 ,56"
// gives 12, 34, 56. Each value keeps only its low byte, so "300" gives 44. A minus sign is
// ignored, and missing channels stay 0. "12,34" gives (12, 0, 0), because a trailing number is
// taken only as the third.
TColor strcolor(const String& Text) {
  const String text = Trim(Text);
  int channels[3] = {0, 0, 0};
  int taken = 0;
  String number;
  auto take = [&] {
    int value = 0;
    if (!TryStrToInt(number, value)) value = 0;  // too long to convert
    channels[taken++] = value & 0xFF;
  };
  for (char ch : text) {
    if (taken == 3) break;
    if (ch >= '0' && ch <= '9') {
      number += ch;
    } else if (!number.empty()) {
      take();
      number.clear();
    }
  }
  // Only a third number may end the text.
  if (taken == 2 && !number.empty()) take();
  return RGBToColor(static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]),
                    static_cast<uint8_t>(channels[2]));
}

TColor TSkinData::GetColor(const String& Text, TColor Default) {
  // Empty text means the key was absent and gives Default. Any other text goes through strcolor,
  // so text with no digits at all gives black.
  return Text.empty() ? Default : strcolor(Text);
}

int TSkinData::GetSectionNum(const TQuickIni& Ini, const String& Prefix, const String& Key) {
  int n = 0;
  while (!Ini.ReadString(Format("%s%1d", Prefix.c_str(), n), Key, String()).empty()) ++n;
  return n;
}

bool TSkinData::GetPrecolor(TColor& Color, int Index) const {
  // On an out-of-range index Color is left untouched and the result is false.
  if (Index < 0 || Index >= static_cast<int>(SectionColors.size())) return false;
  Color = SectionColors[Index];
  return true;
}

// ---------------------------------------------------------------------------------------------
// The manager seam

void RegisterSkinManagerFactory(TSkinManagerFactory Factory) {
  // Changing the factory does not affect a manager that already exists.
  FactorySlot() = Factory;
}

TSkinManagerLink* SkinManagerLink() {
  return ManagerSlot().get();
}

TSkinManagerLink* EnsureSkinManager() {
  // Creates the manager only when none exists and a factory is registered. Repeated calls return
  // the same manager, or null when there is no factory.
  if (!ManagerSlot() && FactorySlot()) ManagerSlot() = FactorySlot()();
  return ManagerSlot().get();
}

void DestroySkinManager() {
  // Take it out first: a manager tearing down may ask whether one exists.
  std::unique_ptr<TSkinManagerLink> manager = std::move(ManagerSlot());
  // The slot is already empty while the manager is destroyed, so SkinManagerLink returns null
  // during its teardown.
  manager.reset();
}

void SetSkinApplicationWindow(HWND Window) {
  ApplicationWindow() = Window;
}

HINSTANCE SkinResourceInstance() {
  // Looked up on the first call and then cached for the life of the process.
  static const HINSTANCE instance = ModuleOfThisCode();
  return instance;
}

// ---------------------------------------------------------------------------------------------
// TSkinData

const std::vector<const char*>& DefaultSkin3rd() {
  // Each row is "control class name=built-in kind". The constructor copies these rows into the
  // Skin3rd list of every new TSkinData.
  static const std::vector<const char*> rows = {
      "TCategoryButtons=scrollbar",
      "TPngBitBtn=pngbitbtn",
      "TVirtualStringTree=scrollbar",
      "TVirtualDrawTree=scrollbar",
      "TTBXDockablePanel=Panel",
      "TAdvPanelGroup=scrollbar",
      "TComboboxex=combobox",
      "TRxSpeedButton=speedbutton",
      "THTMLViewer=scrollbar",
      "TDBCtrlGrid=scrollbar",
      "TfrSpeedButton=speedbutton",
      "TfrTBButton=speedbutton",
      "TControlBar=Panel",
      "TTBDock=Panel",
      "TTBToolbar=Panel",
      "TImageEnMView=scrollbar",
      "TImageEnView=scrollbar",
      "TAdvMemo=scrollbar",
      "TDBAdvMemo=scrollbar",
      "TcxDBLookupComboBox=combobox",
      "TcxDBComboBox=combobox",
      "TcxDBDateEdit=combobox",
      "TcxDBImageComboBox=combobox",
      "TcxDBCalcEdit=combobox",
      "TcxDBBlobEdit=combobox",
      "TcxDBPopupEdit=combobox",
      "TcxDBFontNameComboBox=combobox",
      "TcxDBShellComboBox=combobox",
      "TRxLookupEdit=combobox",
      "TRxDBLookupCombo=combobox",
      "TRzGroup=panel",
      "TRzButton=button",
      "TRzBitbtn=bitbtn",
      "TRzMenuButton=menubtn",
      "TRzCheckGroup=CheckGroup",
      "TRzRadioGroup=Radiogroup",
      "TRzButtonEdit=Edit",
      "TRzDBRadioGroup=Radiogroup",
      "TRzDBRadioButton=Radiobutton",
      "TRzDateTimeEdit=combobox",
      "TRzColorEdit=combobox",
      "TRzDateTimePicker=combobox",
      "TRzDBDateTimeEdit=combobox",
      "TRzDbColorEdit=combobox",
      "TRzDBDateTimePicker=combobox",
      "TLMDButton=bitbtn",
      "TLMDGroupBox=Groupbox",
      "TDBCheckboxEh=Checkbox",
      "TDBCheckboxEh=Checkbox",
      "TLMDCHECKBOX=Checkbox",
      "TLMDDBCHECKBOX=Checkbox",
      "TLMDRadiobutton=Radiobutton",
      "TLMDCalculator=panel",
      "TLMDGROUPBOX=Panel",
      "TLMDSIMPLEPANEL=Panel",
      "TLMDDBCalendar=Panel",
      "TLMDButtonPanel=Panel",
      "TLMDLMDCalculator=Panel",
      "TLMDHeaderPanel=Panel",
      "TLMDTechnicalLine=Panel",
      "TLMDLMDClock=Panel",
      "TLMDTrackbar=panel",
      "TLMDListCombobox=combobox",
      "TLMDCheckListCombobox=combobox",
      "TLMDHeaderListCombobox=combobox",
      "TLMDImageCombobox=combobox",
      "TLMDColorCombobox=combobox",
      "TLMDFontCombobox=combobox",
      "TLMDFontSizeCombobox=combobox",
      "TLMDFontSizeCombobox=combobox",
      "TLMDPrinterCombobox=combobox",
      "TLMDDriveCombobox=combobox",
      "TLMDCalculatorComboBox=combobox",
      "TLMDTrackBarComboBox=combobox",
      "TLMDCalendarComboBox=combobox",
      "TLMDTreeComboBox=combobox",
      "TLMDRADIOGROUP=radiogroup",
      "TLMDCheckGroup=CheckGroup",
      "TLMDDBRADIOGROUP=radiogroup",
      "TLMDDBCheckGroup=CheckGroup",
      "TLMDCalculatorEdit=edit",
      "TLMDEDIT=Edit",
      "TLMDMASKEDIT=Edit",
      "TLMDBROWSEEDIT=Edit",
      "TLMDEXTSPINEDIT=Edit",
      "TLMDCALENDAREDIT=Edit",
      "TLMDFILEOPENEDIT=Edit",
      "TLMDFILESAVEEDIT=Edit",
      "TLMDCOLOREDIT=Edit",
      "TLMDDBEDIT=Edit",
      "TLMDDBMASKEDIT=Edit",
      "TLMDDBEXTSPINEDIT=Edit",
      "TLMDDBSPINEDIT=Edit",
      "TLMDDBEDITDBLookup=Edit",
      "TLMDEDITDBLookup=Edit",
      "TDBLookupCombobox=Combobox",
      "TWWDBCombobox=Combobox",
      "TWWDBLookupCombo=Combobox",
      "TWWDBCombobox=Combobox",
      "TWWKeyCombo=Combobox",
      "TWWTempKeyCombo=combobox",
      "TWWDBDateTimePicker=Combobox",
      "TWWRADIOGROUP=radiogroup",
      "TWWDBEDIT=Edit",
      "TcxButton=bitbtn",
      "TcxDBRadioGroup=radiogroup",
      "TcxRadioGroup=radiogroup",
      "TcxGroupbox=groupbox",
      "TOVCPICTUREFIELD=Edit",
      "TOVCDBPICTUREFIELD=Edit",
      "TOVCSLIDEREDIT=Edit",
      "TOVCDBSLIDEREDIT=Edit",
      "TOVCSIMPLEFIELD=Edit",
      "TOVCDBSIMPLEFIELD=Edit",
      "TO32DBFLEXEDIT=Edit",
      "TOVCNUMERICFIELD=Edit",
      "TOVCDBNUMERICFIELD=Edit",
      "trmtoolbarsize=Panel",
      "trmtoolbar=panel",
      "trmtoolbaredit=panel",
      "trmtoolbarborder=panel",
      "trmtoolbaralign=panel",
      "trmtoolbarstandard=panel",
      "trmtoolbaraddintools=panel",
  };
  return rows;
}

TSkinData::TSkinData(TComponent* AOwner)
    : TComponent(AOwner),
      SkinStream(std::make_unique<TMemoryStream>()),
      Title(std::make_unique<TDataSkinTitle>("Title")),
      BorderLeft(std::make_unique<TDataSkinBorder>("Left")),
      BorderRight(std::make_unique<TDataSkinBorder>("Right")),
      BorderTop(std::make_unique<TDataSkinBorder>("Top")),
      BorderBottom(std::make_unique<TDataSkinBorder>("Bottom")),
      Buttons(std::make_unique<TDataSkinButton>("Buttons")),
      AppIcon(std::make_unique<TBitmap>()),
      FSkin3rd(std::make_unique<TStringList>()) {
  // (1 << (k+1)) - 1 sets bits 0 through k, so every control type up to xcFastReport starts
  // switched on except xcMenuItem and xcFastReport.
  SkinControls = TSkinControlTypes::FromBits((uint64_t{1} << (xcFastReport + 1)) - 1) -
                 TSkinControlTypes{xcMenuItem, xcFastReport};
  AppIcon->SetPixelFormat(pf24bit);
  // Called by every construction; the static inside InstallNoticeBox lets only the first call
  // change anything.
  InstallNoticeBox();
  for (const char* row : DefaultSkin3rd()) FSkin3rd->Add(row);
}

TImageList* TSkinData::MenuImages() {
  // Loads at most once. Success is cached in FMenuImages, and failure sets FMenuImagesMissing so
  // the resource is not tried again; in that case this returns null. White pixels of the glyph
  // strip become the mask.
  if (!FMenuImages && !FMenuImagesMissing) {
    try {
      TBitmap glyphs;
      glyphs.LoadFromResourceName(SkinResourceInstance(), "RURURIZIZID");
      auto images = std::make_unique<TImageList>(nullptr);
      images->AddMasked(&glyphs, clWhite);
      FMenuImages = std::move(images);
    } catch (const std::exception&) {
      // A module linked without the engine's resources has no system-menu glyphs.
      FMenuImagesMissing = true;
    }
  }
  return FMenuImages.get();
}

TSkinData::~TSkinData() {
  FSkin3rd.reset();
  // The manager goes first, so that no skinned window paints with the members freed below.
  if (TSkinManagerLink* manager = SkinManagerLink()) manager->RemoveSkinData(this);
  // The manager is a single process-wide object, so destroying any TSkinData tears it down for
  // every other TSkinData as well.
  DestroySkinManager();
  FreeSkinMembers();
}

void TSkinData::FreeSkinMembers() noexcept {
  // The load painter is told first, and then every owned skin object is released, leaving all
  // these members null.
  ForgetComposedFaces();
  SysButtons.clear();
  // Each brace list must hold a single pointer type. The plain objects, the border objects
  // (Progress, Tabs and the rest) and GroupBox are therefore released in separate steps.
  for (auto* member :
       {&ProgressChunk,   &MenuBar,   &GroupBoxEdge, &StatusBarEdges, &TabPane,
        &ToolBars,        &SunkEdge,  &ExtraImages,  &Headerbar,      &MenuItem,
        &MenuBackground,  &Scrollbar, &HorzScroll,   &VertScroll,     &HorzScrollThumb,
        &VertScrollThumb, &ThumbHorz, &ThumbVert,    &ThumbLeft,      &ThumbRight,
        &ThumbUp,         &ThumbDown, &Track,        &TrackVert,      &ComboxArrow,
        &Toolbar,         &MinCaption})
    member->reset();
  for (auto* member : {&Progress, &Tabs, &ComboButton, &UpDownHorz, &UpDownVert}) member->reset();
  GroupBox.reset();
  FaceBrush.Reset();
  FMenuImages.reset();
}

void TSkinData::SetSkin3rd(TStrings* Value) {
  // A null value or self-assignment is ignored. Assign copies the rows, so the caller keeps
  // ownership of Value.
  if (Value && Value != FSkin3rd.get()) FSkin3rd->Assign(Value);
}

// --- Form properties

void TSkinData::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  // Stores the raw package bytes with the form under the name SkinStream, reading them through
  // ReadData and writing them through WriteData.
  Filer->DefineBinaryProperty("SkinStream", MakeMethod<&TSkinData::ReadData>(this),
                              MakeMethod<&TSkinData::WriteData>(this), true);
}

void TSkinData::ReadData(TStream* Stream) {
  int32_t n = 0;
  // The stream holds a 32-bit count followed by that many bytes. A short read or a count below 1
  // leaves both SkinStream and the current skin untouched.
  if (Stream->Read(&n, sizeof n) != sizeof n || n < 1) return;
  // The count is untrusted: a count beyond the bytes that follow is refused unread.
  if (n > Stream->Size() - Stream->Position()) return;
  Empty = 1;
  SkinStream->Clear();
  SkinStream->CopyFrom(Stream, n);
  SkinStream->SetPosition(0);
  // At design time the bytes are only kept; they are parsed only at run time.
  if (!Designing()) LoadSkin();
}

void TSkinData::WriteData(TStream* Stream) {
  int32_t n = static_cast<int32_t>(SkinStream->Size());
  // The count is written even when it is 0, so ReadData sees n < 1 and reads nothing further.
  Stream->WriteBuffer(&n, sizeof n);
  if (n >= 1) {
    SkinStream->SetPosition(0);
    Stream->CopyFrom(SkinStream.get(), n);
  }
}

// --- Loading

bool TSkinData::LoadSkin() {
  if (Designing()) return false;
  // Empty stays 1 unless the loader reaches its end, where LoadFromIni sets it to 0. A rejected
  // package therefore leaves the component marked empty.
  Empty = 1;
  try {
    TSkinReader reader;
    SkinStream->SetPosition(0);
    // Returns false when the reader rejects the package. The old members are kept, but Empty is
    // already 1.
    if (!reader.Loadfromstream(SkinStream.get())) return false;
    TMemoryStream definition;
    String name;
    reader.readIni(".ini", &definition, name);
    definition.SetPosition(0);
    TQuickIni ini;
    ini.LoadFromStream(&definition);
    // Bitmaps are pulled from the same reader through this callback, so the reader must outlive
    // LoadFromIni. It does, because both live in this try block.
    LoadFromIni(ini, [&reader](const String& Member, TMemoryStream* Dest) {
      reader.readfile(Member, Dest);
    });
  } catch (const std::exception&) {
    // A package the codec cannot unpack: the previous members stay, Empty stays 1.
    return false;
  }
  return true;
}

void TSkinData::LoadFromFile(const String& FileName) {
  // The name is recorded before any check, so SkinFile reports it even when the file is missing.
  FSkinFile = FileName;
  Empty = 1;
  if (Designing()) {
    // At design time a non-empty name clears the stored bytes, so the form does not carry a stale
    // package; an empty name keeps them.
    if (!FileName.empty()) SkinStream->Clear();
    return;
  }
  // Empty is already 1 at this point, so a missing file keeps the old members, but SetActive(true)
  // on a main form will refuse them.
  if (GetFileAttributesA(FileName.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  try {
    SkinStream->LoadFromFile(FileName);
  } catch (const std::exception&) {
    return;  // unreadable: the current members stay
  }
  // A package that did not load (the reader said why) changes no window: the skinned ones
  // keep painting with the members they have.
  if (LoadSkin()) UpdateSkin();
}

void TSkinData::LoadFromStream(TStream* Stream) {
  if (!Stream) return;
  Empty = 1;
  SkinStream->LoadFromStream(Stream);
  // Unlike LoadFromFile and LoadFromCollection, this path calls UpdateSkin only for a main-form
  // skin.
  if (LoadSkin() && SkinFormtype == sfMainform) UpdateSkin();
}

void TSkinData::LoadFromCollection(TSkinStore* Store, int Index) {
  // Returns without change for a null store or an index outside the store's item count.
  if (!Store || Index < 0 || Index >= Store->Store()->Count()) return;
  Empty = 1;
  TSkinCollectionItem* item = Store->Store()->Items(Index);
  SkinStream->Clear();
  item->CopyData(SkinStream.get());
  SkinStream->SetPosition(0);
  if (LoadSkin()) UpdateSkin();
}

String TSkinData::GetFileName(const String& Text) {
  size_t dot = Text.find('.');
  // Returns the text before the first dot, or empty when there is no dot: "a.b.skn" gives "a" and
  // "readme" gives "".
  return dot == String::npos ? String() : Text.substr(0, dot);
}

// --- Start-up and activation

void TSkinData::Loaded() {
  TComponent::Loaded();
  if (Designing()) return;
  // Without the GetScrollBarInfo entry point, scroll bars are taken out of skinning.
  if (!pGetScrollBarInfo) SkinControls.Exclude(xcScrollbar);

  // The first Loaded creates the shared manager, and each TSkinData then registers itself with it.
  TSkinManagerLink* manager = EnsureSkinManager();
  if (manager) manager->AddSkinData(this);
  // The other form types raise the run state and skin only their owner. They install no hook and
  // return before the menu bits below are changed.
  if (SkinFormtype != sfMainform) {
    if (manager) {
      manager->SetEnabled(true);
      manager->SetRunState(manager->RunState() + 1);
      if (FActive && Owner()) manager->SkinOwnerForm(Owner());
    }
    return;
  }
  if (manager) manager->InstallHook();
  if (FActive) {
    // An active main-form skin with nothing loaded is switched off without a notice. Otherwise an
    // action-1 request is queued.
    if (Empty) {
      FActive = false;
    } else if (manager) {
      manager->SetPendingSkinData(this);
      manager->SetAction(1, RequestDelay);
    }
  }
  // Main-menu skinning and menu-item skinning are kept exclusive: with xcMainMenu set, item
  // skinning is dropped; without it, system-menu skinning is dropped.
  if (SkinControls.Contains(xcMainMenu))
    SkinControls.Exclude(xcMenuItem);
  else
    SkinControls.Exclude(xcSystemMenu);
  GetAppIcon();
}

void TSkinData::SetActive(bool Value) {
  // FActive is set before the design and reading checks. A value streamed from the form is
  // therefore kept, and Loaded acts on it later.
  if (Value == FActive) return;
  FActive = Value;
  if (Designing() || Reading()) return;
  TSkinManagerLink* manager = SkinManagerLink();
  if (!manager) return;
  // The same action codes are used by Install (1), Uninstall (2) and UpdateSkin (3).
  switch (SkinFormtype) {
    case sfMainform:
      if (Value) {
        if (Empty) return;
        manager->SetPendingSkinData(this);
        manager->SetAction(1, RequestDelay);
        // Only main-form activation sets RunState to 1, and UpdateSkin requests action 3 only when
        // RunState is 1.
        manager->SetRunState(1);
      } else {
        manager->SetPendingSkinData(this);
        manager->SetAction(2, RequestDelay);
      }
      break;
    case sfOnlyThisForm:
      manager->SetPendingSkinData(this);
      if (!Value)
        manager->SetAction(2, RequestDelay);
      else if (!Empty)
        manager->SetAction(1, RequestDelay);
      break;
    case sfDialog:
    // Changes to Active have no run-time effect for dialog and DLL skins.
    case sfDLL:
      break;
  }
}

void TSkinData::UpdateSkin() {
  if (Designing() || Reading()) return;
  // When no manager exists yet, Loaded runs here to create one and register this object.
  if (!SkinManagerLink()) Loaded();
  TSkinManagerLink* manager = SkinManagerLink();
  if (!manager) return;
  manager->SetPendingSkinData(this);
  manager->DeleteSysbtn();
  if (manager->RunState() == 1) manager->SetAction(3, RequestDelay);
}

void TSkinData::Install() {
  if (TSkinManagerLink* m = SkinManagerLink()) m->SetAction(1, RequestDelay);
}

void TSkinData::Uninstall() {
  if (TSkinManagerLink* m = SkinManagerLink()) m->SetAction(2, RequestDelay);
}

void TSkinData::InstallThread(DWORD ThreadId) {
  if (TSkinManagerLink* m = SkinManagerLink()) m->InstallThread(ThreadId);
}

void TSkinData::UnInstallThread(DWORD ThreadId) {
  if (TSkinManagerLink* m = SkinManagerLink()) m->UnInstallThread(ThreadId);
}

void TSkinData::EnableSkin(bool Value) {
  if (TSkinManagerLink* m = SkinManagerLink()) m->SetEnabled(Value);
}

void TSkinData::SkinForm(HWND Window) {
  if (TSkinManagerLink* m = SkinManagerLink()) m->SkinForm(Window);
}

void TSkinData::ChangeForm(HWND Window) {
  if (TSkinManagerLink* m = SkinManagerLink()) m->ReskinForm(Window);
}

void TSkinData::DoFormSkin(HWND, const String& ClassName, bool& DoSkin) {
  // A handler replaces the built-in rules entirely; it receives DoSkin by reference to decide.
  if (OnFormSkin) {
    OnFormSkin(this, ClassName, DoSkin);
    return;
  }
  // The month-calendar class is never skinned. With xcFastReport set, any class whose name starts
  // with "Tfr" is also left alone; rfind(…, 0) == 0 is a prefix test.
  if (ClassName == "SysMonthCal32" ||
      (SkinControls.Contains(xcFastReport) && ClassName.rfind("Tfr", 0) == 0))
    DoSkin = false;
}

void TSkinData::DoSkinChanged() {
  if (OnSkinChanged) OnSkinChanged(this);
}

// --- Services for skinned forms

void TSkinData::AddNestForm(TControl* HostForm, TControl* NestedForm) {
  if (TSkinManagerLink* m = SkinManagerLink(); m && NestedForm)
    m->AddNestForm(HostForm, NestedForm);
}

void TSkinData::UpdateSkinControl(TControl* Form, TControl* Control) {
  if (TSkinManagerLink* m = SkinManagerLink()) m->UpdateSkinControl(Form, Control);
}

void TSkinData::DeleteGraphicControl(TControl* Form, TControl* Control) {
  if (TSkinManagerLink* m = SkinManagerLink()) m->DeleteGraphicControl(Form, Control);
}

void TSkinData::UpdateMenu(TControl* Form) {
  if (TSkinManagerLink* m = SkinManagerLink()) m->UpdateMenu(Form);
}

void TSkinData::UpdateMainMenu(bool Value) {
  // The flag is stored even without a manager, but menus are refreshed only when Value is true.
  NcPaintEnabled = Value ? 1 : 0;
  if (TSkinManagerLink* m = SkinManagerLink(); m && Value) m->UpdateMainMenus();
}

void TSkinData::ChangeProperty(TObject* Object, const String& PropName, const String& Value) {
  if (!Object) return;
  const TPropInfo* info = GetPropInfo(Object, PropName);
  // Only enumeration properties that have a setter are changed. Value is the enumeration name, and
  // a name that GetEnumValue does not know gives -1 and is ignored.
  if (!info || !info->PropType || info->PropType->Kind != tkEnumeration || !info->SetOrd) return;
  int ordinal = GetEnumValue(info->PropType, Value);
  if (ordinal >= 0) info->SetOrd(Object, ordinal);
}

void TSkinData::GetAppIcon() {
  HICON icon = nullptr;
  // Prefers the window given to SetSkinApplicationWindow, asking for its small icon first and then
  // its big one.
  if (HWND window = ApplicationWindow()) {
    icon = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0));
    if (!icon) icon = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_BIG, 0));
  } else if (Application && !Application->Icon()->Empty()) {
    // The framework's application window is made only when asked for, and it
    // carries the application's own icons: read them without making a window
    // (a few milliseconds of every start under Wine).
    icon = Application->Icon()->SmallHandle();
    if (!icon) icon = Application->Icon()->Handle();
  }
  if (!icon) return;
  const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
  // The icon is copied at small-icon size with LR_COPYFROMRESOURCE so the nearest resource image
  // is used. If the copy fails, the original icon is drawn scaled instead.
  TOwnedIcon small(static_cast<HICON>(CopyImage(icon, IMAGE_ICON, cx, cy, LR_COPYFROMRESOURCE)));
  auto image = std::make_unique<TBitmap>(cx, cy, pf24bit);
  // The icon is drawn on magenta, and magenta is then made the transparent colour, so the icon's
  // own transparent areas show through.
  image->Canvas()->Brush()->SetColor(0xFF00FF);
  image->Canvas()->FillRect(RECT{0, 0, cx, cy});
  DrawIconEx(image->Canvas()->Handle(), 0, 0, small ? small.Get() : icon, cx, cy, 0, nullptr,
             DI_NORMAL);
  AppIcon->Assign(image.get());
  AppIcon->SetTransparentColor(0xFF00FF);
  AppIcon->SetTransparent(true);
}

void TSkinData::DoDebug(const String& Text) {
  // Debug lines are collected only while DebugLines is set.
  if (DebugLines) DebugLines->Add(Text);
}

bool TSkinData::GetScrollBarInfo(HWND Window, LONG ObjectId, SCROLLBARINFO& Info) {
  // Returns false without a call when the entry point was not found.
  return pGetScrollBarInfo && pGetScrollBarInfo(Window, ObjectId, &Info);
}
