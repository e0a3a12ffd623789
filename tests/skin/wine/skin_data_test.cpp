// The skin data component: defaults, the load paths, the stored "SkinStream" property, start-up
// without and with a skin manager, the manager seam, and the unit's helpers.
#include <gtest/gtest.h>

#include <cstring>

#include "FormText.h"
#include "Forms.h"
#include "TypInfo.h"
#include "Vuvadidstore.h"
#include "skin_test_support.h"

using namespace skintest;

namespace {

// A small skin that has a top border, buttons and a group box.
TTestSkin SmallSkin() {
  // The ini text names the two bitmaps supplied with it; SkinName=small is the name the load tests
  // expect back.
  return TTestSkin{
      "[TitlebarSkin]\r\nSkinName=small\r\n"
      "[Personality]\r\nTop=top.bmp\r\nTopFrame=2\r\n"
      "[Buttons]\r\nBitmap=b.bmp\r\n[GroupBox]\r\nImage=b.bmp\r\n"
      "[Colours]\r\nButtonFace=10 20 30\r\n",
      {{"top.bmp", StripBmp(60, 30, 2)}, {"b.bmp", StripBmp(50, 20, 5)}}};
}

// Each byte becomes two upper-case hex digits, and every 32 bytes a new indented line starts,
// giving the block layout that ReadSkinDataForm places between braces in the form text; for
// example, byte 0xAB becomes "AB".
std::string Hex(const std::string& Bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < Bytes.size(); ++i) {
    if (i % 32 == 0) out += "\n      ";
    out += digits[static_cast<uint8_t>(Bytes[i]) >> 4];
    out += digits[static_cast<uint8_t>(Bytes[i]) & 15];
  }
  return out;
}

// The raw-byte properties an object defines, as a form writer and reader see them.
class TBinaryPropertyFiler : public TFiler {
 public:
  void DefineProperty(const String&, TReaderProc) override {}
  // Only the SkinStream property is kept; the reader, writer and has-data flag of any other binary
  // property are ignored.
  void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData,
                            bool HasData) override {
    if (Name == "SkinStream") {
      Read = ReadData;
      Write = WriteData;
      Has = HasData;
    }
  }
  // CallDefineProperties makes the instance declare its stored properties to this filer, so the
  // returned copy holds SkinStream's procedures.
  static TBinaryPropertyFiler Of(TPersistent* Instance) {
    TBinaryPropertyFiler filer;
    CallDefineProperties(Instance, &filer);
    return filer;
  }
  TStreamProc Read, Write;
  bool Has = false;
};

// The bytes WriteData stores for the component.
std::string StoredSkinStream(TSkinData& Data) {
  TMemoryStream block;
  TBinaryPropertyFiler::Of(&Data).Write(&block);
  return StreamBytes(&block);
}

// Reads a form holding one TSkinData with the given properties and stored bytes.
class TFormHolder : public TComponent {
 public:
  TFormHolder() : TComponent(nullptr) {}
};

// Properties must be lines already indented and ending in a newline; the SkinStream block is
// written only for non-empty bytes. Root owns what is read, and the result is null if SkinData1 is
// missing or is not a TSkinData.
TSkinData* ReadSkinDataForm(TComponent& Root, const std::string& Properties,
                            const std::string& Stored) {
  RegisterClasses({TSkinData::StaticClass()});
  std::string text = "object Holder: TComponent\n  object SkinData1: TSkinData\n" + Properties;
  if (!Stored.empty()) text += "    SkinStream = {" + Hex(Stored) + "}\n";
  text += "  end\nend\n";
  ReadComponentText(text, &Root);
  return dynamic_cast<TSkinData*>(Root.FindComponent("SkinData1"));
}

// Records what the component asks of the manager.
class TRecordingManager : public TSkinManagerLink {
 public:
  // The fields are static because the component makes the manager through the factory, so the
  // tests can reach what it saw only through the class.
  static inline std::vector<std::string> Log;
  static inline TSkinData* Registered = nullptr;
  static inline bool MembersAliveAtTeardown = false;
  static inline int Live = 0;
  int State = 0;

  TRecordingManager() { ++Live; }
  ~TRecordingManager() override {
    --Live;
    // Skinned windows still paint while the manager goes: the members must be there.
    MembersAliveAtTeardown = Registered && Registered->Track && Registered->GroupBox &&
                             !Registered->BorderTop->Bitmap->Empty();
    // The ordering tests rely on this entry coming after "remove".
    Log.push_back("destroyed");
  }
  static std::unique_ptr<TSkinManagerLink> Make() { return std::make_unique<TRecordingManager>(); }

  void AddSkinData(TSkinData* D) override {
    Registered = D;
    Log.push_back("add");
  }
  void RemoveSkinData(TSkinData*) override { Log.push_back("remove"); }
  void SetPendingSkinData(TSkinData*) override { Log.push_back("pending"); }
  void SetAction(int Code, int) override { Log.push_back("action " + std::to_string(Code)); }
  void SetEnabled(bool V) override { Log.push_back(V ? "enable" : "disable"); }
  // LoadingAsOnlyThisFormRequestsNoUpdate sets State to 1 to change what a load asks of the
  // manager.
  int RunState() const override { return State; }
  void SetRunState(int V) override { State = V; }
  void InstallHook() override { Log.push_back("hook"); }
  void InstallThread(DWORD) override { Log.push_back("thread"); }
  void UnInstallThread(DWORD) override { Log.push_back("unthread"); }
  void SkinOwnerForm(TComponent*) override { Log.push_back("skin owner"); }
  void SkinForm(HWND) override { Log.push_back("skin form"); }
  void ReskinForm(HWND) override { Log.push_back("reskin"); }
  void DeleteSysbtn() override { Log.push_back("delete sysbtn"); }
  void AddNestForm(TControl*, TControl*) override { Log.push_back("nest"); }
  void UpdateSkinControl(TControl*, TControl*) override { Log.push_back("update control"); }
  void DeleteGraphicControl(TControl*, TControl*) override { Log.push_back("delete graphic"); }
  void UpdateMenu(TControl*) override { Log.push_back("update menu"); }
  void UpdateMainMenus() override { Log.push_back("main menus"); }
};

class WithManager : public ::testing::Test {
 protected:
  // The log and the registered pointer are cleared before the factory is set, so each test sees
  // just its own calls.
  void SetUp() override {
    TRecordingManager::Log.clear();
    TRecordingManager::Registered = nullptr;
    RegisterSkinManagerFactory(&TRecordingManager::Make);
  }
  // Destroying the manager and dropping the factory lets later tests without the fixture run with
  // no manager, as their checks on SkinManagerLink expect.
  void TearDown() override {
    DestroySkinManager();
    RegisterSkinManagerFactory(nullptr);
  }
  static std::vector<std::string>& Log() { return TRecordingManager::Log; }
};

// Starts a component as reading a form would: properties, then Loaded.
void StartUp(TSkinData& Data) {
  TComponentLoader::BeginLoading(&Data);
  TComponentLoader::EndReading(&Data);
  TComponentLoader::Loaded(&Data);
}

TEST(SkinData, DefaultsAtCreation) {
  TSkinData data(nullptr);
  EXPECT_FALSE(data.Active());
  EXPECT_EQ(data.DisableTag, 99);
  EXPECT_EQ(data.Options, (TSkinOptions{xoPreview, xoToolbarBK}));
  EXPECT_TRUE(data.SkinControls.Contains(xcMainMenu));
  EXPECT_TRUE(data.SkinControls.Contains(xcSystemMenu));
  EXPECT_FALSE(data.SkinControls.Contains(xcMenuItem));
  EXPECT_FALSE(data.SkinControls.Contains(xcFastReport));
  EXPECT_EQ(data.SkinFormtype, sfMainform);
  EXPECT_TRUE(data.MenuUpdate);
  EXPECT_FALSE(data.MenuMerge);
  EXPECT_EQ(data.Empty, 1);
  EXPECT_EQ(data.NcPaintEnabled, 1);
  EXPECT_EQ(data.SkinStream->Size(), 0);
  ASSERT_EQ(data.Skin3rd()->Count(), 124);
  EXPECT_EQ(data.Skin3rd()->Get(0), "TCategoryButtons=scrollbar");
  EXPECT_EQ(data.Skin3rd()->Get(123), "trmtoolbaraddintools=panel");
  EXPECT_EQ(data.Title->Name, "Title");
  EXPECT_EQ(data.BorderBottom->Name, "Bottom");
  EXPECT_FALSE(data.Progress);
  EXPECT_FALSE(data.MinCaption);
  ASSERT_NE(data.MenuImages(), nullptr);
  EXPECT_EQ(data.MenuImages()->Count(), 4);
  EXPECT_EQ(data.AppIcon->PixelFormat(), pf24bit);

  // Version and SkinStore ignore writes: each reads back the same after SetStrProp.
  EXPECT_EQ(GetStrProp(&data, "Version"), "4.42.12.06");
  SetStrProp(&data, "Version", "1.0");
  EXPECT_EQ(GetStrProp(&data, "Version"), "4.42.12.06");
  EXPECT_EQ(GetStrProp(&data, "SkinStore"), "(none)");
  SetStrProp(&data, "SkinStore", "(Good)");
  EXPECT_EQ(GetStrProp(&data, "SkinStore"), "(none)");
  EXPECT_EQ(GetEnumProp(&data, "SkinFormtype"), "sfMainform");
}

// The glyph strip is four 16 x 16 cells side by side; each needs more than ten black pixels and a
// white top-left corner.
TEST(SkinData, MenuGlyphsAreBlackOnAWhiteMask) {
  TBitmap glyphs;
  glyphs.LoadFromResourceName(SkinResourceInstance(), "RURURIZIZID");
  ASSERT_EQ(glyphs.Width(), 64);
  ASSERT_EQ(glyphs.Height(), 16);
  // Each cell has ink and keeps white around it.
  for (int cell = 0; cell < 4; ++cell) {
    int black = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) black += PixelOf(&glyphs, cell * 16 + x, y) == clBlack;
    EXPECT_GT(black, 10) << "cell " << cell;
    EXPECT_EQ(PixelOf(&glyphs, cell * 16, 0), clWhite) << "cell " << cell;
  }
  EXPECT_EQ(PixelOf(&glyphs, 32 + 8, 7), clBlack);  // minimize: the bar across the middle
  EXPECT_EQ(PixelOf(&glyphs, 32 + 8, 2), clWhite);
  EXPECT_EQ(PixelOf(&glyphs, 48 + 3, 3), clBlack);  // close: the cross
  EXPECT_EQ(PixelOf(&glyphs, 48 + 12, 3), clBlack);
}

// In these rows, start-up without a manager drops xcMenuItem, drops xcSystemMenu unless xcMainMenu
// is present, and drops xcScrollbar when pGetScrollBarInfo is null.
TEST(SkinData, StartUpWithoutAManagerTrimsTheSets) {
  struct {
    TSkinControlTypes Stored;
    bool HasScrollBarInfo;
    TSkinControlTypes Expected;
  } rows[] = {
      {{xcPopupMenu, xcSystemMenu, xcScrollbar}, true, {xcPopupMenu, xcScrollbar}},
      {{xcMainMenu, xcMenuItem, xcSystemMenu}, true, {xcMainMenu, xcSystemMenu}},
      {{xcPopupMenu, xcScrollbar, xcEdit}, false, {xcPopupMenu, xcEdit}},
  };
  const TGetScrollBarInfo saved = pGetScrollBarInfo;
  for (const auto& row : rows) {
    TSkinData data(nullptr);
    data.SkinControls = row.Stored;
    if (!row.HasScrollBarInfo) pGetScrollBarInfo = nullptr;
    StartUp(data);
    // The pointer is restored straight after start-up so that later rows and tests see it again.
    pGetScrollBarInfo = saved;
    EXPECT_EQ(data.SkinControls, row.Expected);
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    // Without a window, GetScrollBarInfo returns false.
    EXPECT_FALSE(data.GetScrollBarInfo(nullptr, OBJID_VSCROLL, info));
  }
  EXPECT_EQ(SkinManagerLink(), nullptr);
}

// The stored package loads while the form is read (Empty becomes 0), and the set loses
// xcSystemMenu in the same way as a start-up without a manager.
TEST(SkinData, AFormWithAStoredSkinStartsLoadedAndActive) {
  TFormHolder root;
  TSkinData* data = ReadSkinDataForm(root,
                                     "    Active = True\n    DisableTag = 98\n"
                                     "    SkinControls = [xcPopupMenu, xcSystemMenu]\n",
                                     SmallSkin().Blob());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Empty, 0);
  EXPECT_TRUE(data->Active());
  EXPECT_EQ(data->DisableTag, 98);
  EXPECT_EQ(data->SkinName, "small");
  EXPECT_TRUE(data->GroupBox);
  EXPECT_EQ(data->SkinControls, (TSkinControlTypes{xcPopupMenu}));
  EXPECT_EQ(data->Skin3rd()->Count(), 124);
}

TEST(SkinData, StoredCountsThatHoldNoPackage) {
  struct {
    const char* Name;
    std::string Stored;
  } rows[] = {
      {"zero", std::string(4, '\0')},
      {"negative", std::string("\xFF\xFF\xFF\xFF", 4)},
      // The count is untrusted: more than the bytes that follow is refused unread.
      {"beyond the block", std::string("\x00\x10\x00\x00", 4) + "short"},
      {"not a package", std::string("\x05\x00\x00\x00", 4) + "junk!"},
  };
  // In every row, Active = True is not enough: the component stays empty and inactive and has no
  // Track member.
  for (const auto& row : rows) {
    TFormHolder root;
    TSkinData* data = ReadSkinDataForm(root, "    Active = True\n", row.Stored);
    ASSERT_NE(data, nullptr) << row.Name;
    EXPECT_EQ(data->Empty, 1) << row.Name;
    EXPECT_FALSE(data->Active()) << row.Name;
    EXPECT_TRUE(data->Track == nullptr) << row.Name;
  }
}

// The stored bytes are the package's size plus four, and reading them back in a new form
// reproduces the same package, name and stored bytes.
TEST(SkinData, SkinStreamRoundTripsThroughAFormDescription) {
  TSkinData source(nullptr);
  source.SkinFormtype = sfOnlyThisForm;
  TMemoryStream package;
  SetBytes(&package, SmallSkin().Package());
  source.LoadFromStream(&package);
  ASSERT_EQ(source.Empty, 0);
  EXPECT_TRUE(TBinaryPropertyFiler::Of(&source).Has);
  const std::string stored = StoredSkinStream(source);
  ASSERT_EQ(stored.size(), 4 + SmallSkin().Package().size());
  EXPECT_EQ(stored.substr(4), SmallSkin().Package());

  TFormHolder root;
  TSkinData* copy = ReadSkinDataForm(root, "", stored);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(StreamBytes(copy->SkinStream.get()), SmallSkin().Package());
  EXPECT_EQ(copy->SkinName, "small");
  EXPECT_EQ(StoredSkinStream(*copy), stored);

  TSkinData empty(nullptr);
  // Four zero bytes are what the "zero" row of StoredCountsThatHoldNoPackage reads back as an
  // empty component.
  EXPECT_EQ(StoredSkinStream(empty), std::string(4, '\0'));
}

// The package is read even though its position starts at 10. After a failed open, the component is
// marked empty, a notice appears, and the earlier members stay, down to the same bitmap object.
TEST(SkinData, LoadPathsAndTheirFailures) {
  TSkinData data(nullptr);
  TMemoryStream package;
  SetBytes(&package, SmallSkin().Package(70000));
  package.SetPosition(10);  // read from the start whatever the position
  data.LoadFromStream(&package);
  ASSERT_EQ(data.Empty, 0);
  EXPECT_EQ(data.SkinName, "small");
  TBitmap* top = data.BorderTop->Bitmap.get();

  // A package that does not open leaves the members and marks the component empty.
  TMemoryStream junk;
  SetBytes(&junk, std::string(64, 'x'));
  Notices().clear();
  data.LoadFromStream(&junk);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"invalid skin!"}));
  EXPECT_EQ(data.Empty, 1);
  EXPECT_EQ(data.SkinName, "small");
  EXPECT_EQ(data.BorderTop->Bitmap.get(), top);
  EXPECT_FALSE(data.BorderTop->Bitmap->Empty());

  // A missing file is still recorded as SkinFile, and GroupBox remains from the earlier load.
  data.LoadFromFile("C:\\no such folder\\no such skin.skn");
  EXPECT_EQ(data.SkinFile(), "C:\\no such folder\\no such skin.skn");
  EXPECT_EQ(data.Empty, 1);
  EXPECT_TRUE(data.GroupBox);

  TSkinStore store(nullptr);
  store.Store()->Add();
  SetBytes(store.Store()->Items(0)->Data(), SmallSkin().Package());
  // An index equal to the store's count loads nothing; index 0 loads and leaves that item's stream
  // at position 0.
  data.LoadFromCollection(&store, 1);  // index = count: nothing
  EXPECT_EQ(data.Empty, 1);
  data.LoadFromCollection(&store, 0);
  EXPECT_EQ(data.Empty, 0);
  EXPECT_EQ(store.Store()->Items(0)->Data()->Position(), 0);
  // GetFileName drops the extension; a name without a dot gives an empty string.
  EXPECT_EQ(TSkinData::GetFileName("blue.skn"), "blue");
  EXPECT_EQ(TSkinData::GetFileName("noext"), "");
}

// While the form is read, SetActive only stores its value; Loaded then registers, hooks and asks
// for action 1. Setting false asks for action 2, and leaving the scope removes the component
// before the manager is destroyed.
TEST_F(WithManager, StartUpRegistersAndRequestsAnInstall) {
  {
    TSkinData data(nullptr);
    SmallSkin().LoadInto(data);
    TComponentLoader::BeginLoading(&data);
    data.SetActive(true);  // while reading: only stored
    TComponentLoader::EndReading(&data);
    EXPECT_TRUE(Log().empty());
    TComponentLoader::Loaded(&data);
    EXPECT_EQ(Log(), (std::vector<std::string>{"add", "hook", "pending", "action 1"}));
    Log().clear();

    data.SetActive(true);  // its current value: nothing
    EXPECT_TRUE(Log().empty());
    data.SetActive(false);
    EXPECT_EQ(Log(), (std::vector<std::string>{"pending", "action 2"}));
    Log().clear();
  }
  // The manager goes before the members, so windows never paint with freed members.
  EXPECT_EQ(Log(), (std::vector<std::string>{"remove", "destroyed"}));
  EXPECT_TRUE(TRecordingManager::MembersAliveAtTeardown);
  EXPECT_EQ(SkinManagerLink(), nullptr);
}

// As the only form, start-up enables the skin instead of hooking, and a load asks nothing; as the
// main form with run state 1, a load asks for pending, deleting the system buttons, and action 3.
TEST_F(WithManager, LoadingAsOnlyThisFormRequestsNoUpdate) {
  TSkinData data(nullptr);
  data.SkinFormtype = sfOnlyThisForm;
  StartUp(data);
  EXPECT_EQ(Log(), (std::vector<std::string>{"add", "enable"}));
  Log().clear();
  TMemoryStream package;
  SetBytes(&package, SmallSkin().Package());
  data.LoadFromStream(&package);
  EXPECT_EQ(data.Empty, 0);
  EXPECT_TRUE(Log().empty());

  data.SkinFormtype = sfMainform;
  static_cast<TRecordingManager*>(SkinManagerLink())->State = 1;
  data.LoadFromStream(&package);
  EXPECT_EQ(Log(), (std::vector<std::string>{"pending", "delete sysbtn", "action 3"}));
}

// With no package, start-up registers and hooks, but Active stays false and no pending or action
// request follows.
TEST_F(WithManager, AnEmptyComponentCannotBecomeActive) {
  TSkinData data(nullptr);
  data.SetActive(true);  // no manager yet: only stored
  StartUp(data);
  EXPECT_FALSE(data.Active());
  EXPECT_EQ(Log(), (std::vector<std::string>{"add", "hook"}));
  Log().clear();
  data.SetActive(true);  // still empty: stored, nothing requested
  EXPECT_TRUE(Log().empty());
}

// With no manager, the calls have no visible effect except that UpdateMainMenu sets
// NcPaintEnabled, and SetActive(true) makes even an empty component active.
TEST(SkinData, ManagerCallsAreNoOpsWithoutAManager) {
  TSkinData data(nullptr);
  data.Install();
  data.Uninstall();
  data.EnableSkin(true);
  data.SkinForm(nullptr);
  data.ChangeForm(nullptr);
  data.InstallThread(GetCurrentThreadId());
  data.UpdateMenu(nullptr);
  data.UpdateMainMenu(false);
  EXPECT_EQ(data.NcPaintEnabled, 0);
  data.UpdateMainMenu(true);
  EXPECT_EQ(data.NcPaintEnabled, 1);
  data.SetActive(true);
  EXPECT_TRUE(data.Active());
  EXPECT_EQ(SkinManagerLink(), nullptr);
}

// SysMonthCal32 is never skinned in these rows, TfrPreviewForm is skinned when xcFastReport is
// excluded, and other classes keep true; an OnFormSkin handler then sets the result itself.
TEST(SkinData, DoFormSkinAndTheEvent) {
  TSkinData data(nullptr);
  struct {
    const char* Class;
    bool FastReport;
    bool Expected;
  } rows[] = {{"SysMonthCal32", false, false},
              {"TfrPreviewForm", false, true},
              {"TfrPreviewForm", true, false},
              {"TForm1", true, true}};
  for (const auto& row : rows) {
    if (row.FastReport)
      data.SkinControls.Include(xcFastReport);
    else
      data.SkinControls.Exclude(xcFastReport);
    bool doSkin = true;
    data.DoFormSkin(nullptr, row.Class, doSkin);
    EXPECT_EQ(doSkin, row.Expected) << row.Class;
  }
  struct TDecider {
    void Decide(TObject*, const String& Name, bool& DoSkin) { DoSkin = Name == "SysMonthCal32"; }
  } decider;
  // MakeMethod binds Decide to this decider as the event handler.
  data.OnFormSkin = MakeMethod<&TDecider::Decide>(&decider);
  bool doSkin = false;
  data.DoFormSkin(nullptr, "SysMonthCal32", doSkin);
  EXPECT_TRUE(doSkin);
}

// Only enumeration properties are set, and only by a known value name; DisableTag, an unknown
// property and a null instance leave everything as it was.
TEST(SkinData, ChangePropertySetsOnlyEnumerations) {
  TSkinData data(nullptr);
  TSkinData::ChangeProperty(&data, "SkinFormtype", "sfDialog");
  EXPECT_EQ(data.SkinFormtype, sfDialog);
  TSkinData::ChangeProperty(&data, "SkinFormtype", "sfNoSuchScope");
  EXPECT_EQ(data.SkinFormtype, sfDialog);
  TSkinData::ChangeProperty(&data, "DisableTag", "sfMainform");
  EXPECT_EQ(data.DisableTag, 99);
  TSkinData::ChangeProperty(&data, "NoSuchProperty", "x");
  TSkinData::ChangeProperty(nullptr, "SkinFormtype", "sfMainform");
}

// Without an application window named to the skin, the application's own
// icon is taken, and no window is made for it.
TEST(SkinData, AppIconComesFromTheApplicationsOwnIcon) {
  // The application icon is replaced for the call and restored before any check, so a failing
  // check leaves it as it was; window counts before and after show that GetAppIcon makes no
  // window.
  ASSERT_NE(Application, nullptr);
  const auto threadWindows = [] {
    int count = 0;
    // The lambda has no capture, so it converts to the callback, and the counter travels in the
    // LPARAM.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND, LPARAM counter) {
          ++*reinterpret_cast<int*>(counter);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
  };
  auto saved = std::make_unique<TIcon>();
  saved->Assign(Application->Icon());
  Application->Icon()->SetHandle(CopyIcon(LoadIconA(nullptr, IDI_APPLICATION)));
  const int before = threadWindows();
  TSkinData data(nullptr);
  data.GetAppIcon();
  const int after = threadWindows();
  Application->Icon()->Assign(saved.get());

  EXPECT_EQ(after, before);
  ASSERT_EQ(data.AppIcon->Width(), GetSystemMetrics(SM_CXSMICON));
  int painted = 0;
  for (int y = 0; y < data.AppIcon->Height(); ++y)
    for (int x = 0; x < data.AppIcon->Width(); ++x)
      painted += PixelOf(data.AppIcon.get(), x, y) != 0xFF00FF;
  EXPECT_GT(painted, 0);
}

// Without an application window the icon stays empty. With one, its small icon is copied to
// AppIcon at the system small-icon width, with transparency and 0xFF00FF as the transparent
// colour.
TEST(SkinData, AppIconComesFromTheApplicationWindow) {
  TSkinData data(nullptr);
  data.GetAppIcon();  // no application window: unchanged
  EXPECT_TRUE(data.AppIcon->Empty());

  HWND window =
      CreateWindowA("STATIC", "app", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  TOwnedIcon icon(LoadIconA(nullptr, IDI_APPLICATION));
  SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(CopyIcon(icon.Get())));
  SetSkinApplicationWindow(window);
  data.GetAppIcon();
  SetSkinApplicationWindow(nullptr);
  // The copy given by WM_SETICON is fetched back and destroyed after the window, since the window
  // does not destroy it.
  HICON set = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0));
  DestroyWindow(window);
  if (set) DestroyIcon(set);
  (void)icon.Release();  // a shared system icon is not destroyed

  ASSERT_EQ(data.AppIcon->Width(), GetSystemMetrics(SM_CXSMICON));
  EXPECT_TRUE(data.AppIcon->Transparent());
  EXPECT_EQ(data.AppIcon->TransparentColor(), 0xFF00FF);
  int painted = 0;
  for (int y = 0; y < data.AppIcon->Height(); ++y)
    for (int x = 0; x < data.AppIcon->Width(); ++x)
      painted += PixelOf(data.AppIcon.get(), x, y) != 0xFF00FF;
  EXPECT_GT(painted, 0);
}

// The test expects byte E9 and U+00E9 to convert into each other; _WStr with -1 takes the whole
// string, with 2 the first two characters, and with null gives an empty string.
TEST(SkinDataUnit, WideTextHelpers) {
  EXPECT_EQ(StrToWideStr("caf\xE9"), L"caf\u00E9");
  EXPECT_EQ(WideStringToStringEx(L"caf\u00E9"), "caf\xE9");
  EXPECT_EQ(StrToWideStr(""), L"");
  EXPECT_EQ(_WStr(L"skin", -1), L"skin");
  EXPECT_EQ(_WStr(L"skin", 2), L"sk");
  EXPECT_EQ(_WStr(nullptr, 3), L"");
  EXPECT_NE(pTrackMouseEvent, nullptr);
  EXPECT_NE(pGetComboBoxInfo, nullptr);

  TBitmap canvas(40, 20, pf24bit);
  RECT r{0, 0, 40, 20};
  // With DT_CALCRECT the text is measured, not drawn: a positive height comes back and the
  // rectangle keeps a positive right edge.
  EXPECT_GT(Tnt_DrawTextW(canvas.Canvas()->Handle(), L"Ab", r, DT_CALCRECT | DT_SINGLELINE), 0);
  EXPECT_GT(r.right, 0);
}

}  // namespace
