/*
 * Provides the setup shared by the skinned-window tests. SetUp loads the default skin blob into a
 * TSkinData, then shows an active sizeable TForm. Skin attaches a TVuvAdidForm to that form's
 * handle through SkinWindow, which initialises it as a form or dialog skin and then sends
 * CN_SkinActive. Pump drains the queue after each step so posted work has landed before a test
 * checks anything. CreateBareWindow registers its class once and makes plain windows whose
 * procedure destroys them on WM_APP.
 */
#include "form_skin_fixture.h"

#include "SkinMessages.h"
#include "message_pump.h"

#ifndef VODED_DEFAULT_SKIN_BLOB
#define VODED_DEFAULT_SKIN_BLOB ""
#endif

namespace formtest {

std::unique_ptr<TSkinData> DefaultSkinData() {
  auto data = std::make_unique<TSkinData>(nullptr);
  std::string blob = skintest::DefaultSkinBlob();
  // With four bytes or fewer there is nothing left after the four that substr(4) drops, so the
  // data is returned as constructed; otherwise only the bytes after the first four are loaded as
  // the package.
  if (blob.size() <= 4) return data;
  TMemoryStream package;
  skintest::SetBytes(&package, blob.substr(4));
  data->LoadFromStream(&package);
  data->SkinControls = TSkinControlTypes{xcMainMenu};
  return data;
}

std::unique_ptr<TSkinData> TestSkinData(const skintest::TTestSkin& Skin) {
  auto data = std::make_unique<TSkinData>(nullptr);
  Skin.LoadInto(*data);
  data->SkinControls = TSkinControlTypes{xcMainMenu};
  return data;
}

void Pump() {
  voded::test::PumpMessages();
}

TVuvAdidForm* SkinWindow(HWND Window, TSkinData* Data, TCustomForm* Form) {
  auto* skin = new TVuvAdidForm(Form);
  skin->FHandle = Window;
  char name[100] = {};
  GetClassNameA(Window, name, sizeof name);
  skin->FFormName = name;
  if (Form)
    skin->InitTform(Data, Form);
  else
    skin->InitDlg(Data);
  // CN_SkinActive is sent only after the Init call; until it arrives the skin stays in fsCreated
  // and paints no frame.
  SendMessageA(Window, CN_SkinActive, 0, 1000);
  return skin;
}

void TSkinnedFormTest::SetUp() {
  ASSERT_STRNE(VODED_DEFAULT_SKIN_BLOB, "") << "the build made no default skin blob";
  Data = DefaultSkinData();
  ASSERT_EQ(Data->Empty, 0);
  Form = new TForm(nullptr);
  Form->SetCaption("Skinned");
  Form->SetBounds(120, 80, 500, 300);
  Form->Show();
  SetForegroundWindow(Form->Handle());
  Pump();
}

void TSkinnedFormTest::TearDown() {
  delete Form;
  Form = nullptr;
  Pump();
}

void TSkinnedFormTest::Skin(TSkinData* D) {
  SkinForm = SkinWindow(Form->Handle(), D ? D : Data.get(), Form);
  Pump();
}

namespace {
LRESULT CALLBACK BareProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_APP) {
    DestroyWindow(Window);
    return 7;
  }
  return DefWindowProcA(Window, Msg, WParam, LParam);
}
}  // namespace

HWND CreateBareWindow(DWORD Style, int Width, int Height, const char* Title) {
  // The static local registers the class on the first call only; every later call reuses the
  // registered class name.
  static const ATOM atom = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = BareProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "VodedBareTestWindow";
    return RegisterClassA(&wc);
  }();
  (void)atom;
  return CreateWindowExA(0, "VodedBareTestWindow", Title, Style, 140, 90, Width, Height, nullptr,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
}

bool IsKey(COLORREF P) {
  // Green may be 0 or 1, so a pixel one step off the key in green still counts as the key.
  return GetRValue(P) == 255 && GetGValue(P) <= 1 && GetBValue(P) == 255;
}

}  // namespace formtest
