/*
 * Loads the default skin package into new skin data components and pumps messages for the skin
 * manager tests. StartSkinData runs the component's loading steps in order, so Configure changes
 * the loaded skin before Loaded. SetUp needs the package and no manager, and TearDown checks that
 * none is left.
 */
#include "manager_fixture.h"

#include <fstream>
#include <iterator>
#include <map>

#include "Classes.h"
#include "message_pump.h"

namespace managertest {

const std::string& DefaultSkinPackage() {
  static const std::string package = [] {
    std::ifstream in(VODED_DEFAULT_SKIN_BLOB, std::ios::binary);
    std::string blob((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The first four bytes, the stored count, are dropped. A missing file or a blob of four bytes
    // or fewer gives an empty package, which SetUp rejects.
    return blob.size() > 4 ? blob.substr(4) : std::string();
  }();
  return package;
}

TSkinData* StartSkinData(TComponent* Owner, TSkinFormType Type, bool Active,
                         const std::function<void(TSkinData*)>& Configure) {
  auto* data = new TSkinData(Owner);
  TComponentLoader::BeginLoading(data);
  data->SkinFormtype = Type;
  data->SetActive(Active);
  TMemoryStream package;
  package.WriteBuffer(DefaultSkinPackage().data(),
                      static_cast<int64_t>(DefaultSkinPackage().size()));
  data->LoadFromStream(&package);
  // Configure runs after the package is read, so what it sets replaces the loaded objects.
  if (Configure) Configure(data);
  TComponentLoader::EndReading(data);
  TComponentLoader::Loaded(data);
  return data;
}

void Pump() {
  voded::test::PumpMessages();
}

bool PumpUntil(const std::function<bool()>& Done) {
  return voded::test::PumpMessagesUntil(Done);
}

void PumpFor(int Ms) {
  const DWORD start = GetTickCount();
  // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap.
  while (GetTickCount() - start < static_cast<DWORD>(Ms)) {
    Pump();
    Sleep(5);
  }
  // A last pump handles messages that arrived during the final sleep.
  Pump();
}

const char* RegisterPlainClass(const char* Name) {
  static std::map<std::string, bool> registered;
  // operator[] inserts false for an unseen name, so each name is registered once per process.
  if (!registered[Name]) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = Name;
    RegisterClassA(&wc);
    registered[Name] = true;
  }
  return Name;
}

const char* PlainClass() {
  return RegisterPlainClass("ManagerTestPlain");
}

std::unique_ptr<TForm> ShowForm(int Tag) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetTag(Tag);
  form->SetBounds(100, 100, 320, 240);
  form->SetCaption("Skinned");
  form->Show();
  SetForegroundWindow(form->Handle());
  Pump();
  return form;
}

void ManagerTest::SetUp() {
  Holder = std::make_unique<TComponent>(nullptr);
  ASSERT_FALSE(DefaultSkinPackage().empty());
  ASSERT_EQ(SkinManager, nullptr);
}

void ManagerTest::TearDown() {
  // Holder goes first so its components are destroyed before the manager.
  Holder.reset();
  DestroySkinManager();
  Pump();
  EXPECT_EQ(SkinManager, nullptr);
}

}  // namespace managertest
