// Which windows the skin manager admits, and with which skin data component.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "dialog_template.h"
#include "manager_fixture.h"

namespace managertest {
namespace {

// A window that says it is skinned already.
LRESULT CALLBACK AnswersQuery(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // Answering CN_SkinQuery with 1 is how a window reports being skinned already; the query test
  // below shows a form answering 0 before AddForm and 1 after.
  if (Msg == CN_SkinQuery) return 1;
  return DefWindowProcA(Window, Msg, WParam, LParam);
}

// The window's instance is this module, and several admission cases depend on that.
HWND MakeTopLevel(const char* Class, int Width = 200, int Height = 120) {
  return CreateWindowExA(0, Class, "Test", WS_OVERLAPPEDWINDOW, 50, 50, Width, Height, nullptr,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
}

struct AdmissionCase {
  const char* Name;
  bool Expected;
  // Makes the window; Cleanup undoes what it made beyond the window itself.
  std::function<HWND(std::vector<std::function<void()>>& Cleanup)> Make;
  // ForceAdd is copied onto the manager only for the AddForm call, and PreviewOption false removes
  // xoPreview from the options.
  bool ForceAdd = false;
  bool PreviewOption = true;
};

// gtest uses this to print a case by its name in failure messages, not as raw bytes.
void PrintTo(const AdmissionCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class Admission : public ManagerTest, public ::testing::WithParamInterface<AdmissionCase> {};

TEST_P(Admission, AddFormAdmitsOrRefuses) {
  const AdmissionCase& c = GetParam();
  TSkinData* data = StartSkinData(Holder.get());
  ASSERT_NE(SkinManager, nullptr);
  ASSERT_TRUE(SkinManager->Enabled());
  if (!c.PreviewOption) data->Options.Exclude(xoPreview);
  data->DisableTag = 5;  // the Tag 99 rule does not depend on it

  std::vector<std::function<void()>> cleanup;
  HWND window = c.Make(cleanup);
  ASSERT_TRUE(IsWindow(window));
  // ForceAdd is reset straight after the call, so only this AddForm sees it.
  SkinManager->ForceAdd = c.ForceAdd ? 1 : 0;
  EXPECT_EQ(SkinManager->AddForm(window), c.Expected) << c.Name;
  SkinManager->ForceAdd = 0;
  // FindSkinForm must agree with AddForm: an admitted window has a skin form and a refused one has
  // none.
  EXPECT_EQ(SkinManager->FindSkinForm(window) != nullptr, c.Expected) << c.Name;
  Pump();
  // Windows that FindControlx maps to a control are left to their case's cleanup; plain windows
  // are destroyed here. Cleanups then run in the reverse of the order they were added.
  if (IsWindow(window) && !FindControlx(window)) DestroyWindow(window);
  for (auto it = cleanup.rbegin(); it != cleanup.rend(); ++it) (*it)();
  Pump();
  // Once the windows are gone, the form list must be empty whether or not the window was admitted.
  EXPECT_TRUE(SkinManager->Lists->Forms.empty()) << c.Name;
}

std::function<HWND(std::vector<std::function<void()>>&)> FrameworkForm(int Tag) {
  return [Tag](std::vector<std::function<void()>>& Cleanup) {
    auto* form = new TForm(nullptr);
    form->SetTag(Tag);
    form->SetBounds(60, 60, 240, 160);
    // The form is freed by deleting it, because windows of framework controls are skipped by the
    // test's DestroyWindow.
    Cleanup.push_back([form] { delete form; });
    return form->Handle();
  };
}

std::function<HWND(std::vector<std::function<void()>>&)> Dialog(DWORD Style) {
  return [Style](std::vector<std::function<void()>>&) {
    // No cleanup is needed, since the test destroys the dialog window itself.
    return CreateDialogFromTemplate(Style, nullptr);
  };
}

std::function<HWND(std::vector<std::function<void()>>&)> OfClass(const char* Class) {
  return [Class](std::vector<std::function<void()>>&) {
    // For the popup case, the registered name wraps the case name in other characters and is still
    // expected to be refused.
    return MakeTopLevel(RegisterPlainClass(Class));
  };
}

HWND NestedChild(std::vector<std::function<void()>>& Cleanup) {
  HWND parent = MakeTopLevel(PlainClass(), 300, 200);
  // Destroying the parent also takes the child with it when the test has not already destroyed it.
  Cleanup.push_back([parent] { DestroyWindow(parent); });
  return CreateWindowExA(0, PlainClass(), "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 80, parent,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
}

// Cases that omit the last two fields keep ForceAdd false and the preview option on; only the case
// without xoPreview passes both, with ForceAdd false.
const AdmissionCase kAdmissionCases[] = {
    {"framework form", true, FrameworkForm(0)},
    {"framework form with Tag 99", false, FrameworkForm(99)},
    {"standard dialog", true, Dialog(0)},
    {"standard dialog with DS_SETFOREGROUND", false, Dialog(DS_SETFOREGROUND)},
    {"Preview class with xoPreview", true, OfClass("PrintPREVIEWWindow")},
    {"Preview class without xoPreview", false, OfClass("PrintPREVIEWWindow"), false, false},
    {"TApplication", false, OfClass("TApplication")},
    {"TcxPopupEditPopupWindow", false, OfClass("MyTcxPopupEditPopupWindow2")},
    {"plain window of this module", true, OfClass("ManagerTestPlain")},
    {"nested child", false, NestedChild},
    {"nested child with ForceAdd", true, NestedChild, true},
    {"empty rectangle", false,
     [](std::vector<std::function<void()>>&) {
       // A popup: overlapped windows get a minimum tracking size.
       return CreateWindowExA(0, PlainClass(), "", WS_POPUP, 10, 10, 0, 0, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
     }},
    {"already skinned", false,
     [](std::vector<std::function<void()>>&) {
       HWND w = MakeTopLevel(PlainClass());
       // Subclassing after creation keeps it a plain window of this module, so its refusal rests
       // only on its answer to the query.
       SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AnswersQuery));
       return w;
     }},
    {"window of another module's class", false,
     [](std::vector<std::function<void()>>&) {
       // A system class registered by user32: neither a form, this module's, nor "#32770".
       return CreateWindowExA(0, "Button", "b", WS_POPUP, 10, 10, 80, 30, nullptr, nullptr,
                              GetModuleHandleA("user32.dll"), nullptr);
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, Admission, ::testing::ValuesIn(kAdmissionCases),
                         [](const ::testing::TestParamInfo<AdmissionCase>& Info) {
                           std::string name;
                           // Only letters and digits are kept in the test name, so "nested child
                           // with ForceAdd" becomes "nestedchildwithForceAdd".
                           for (const char* p = Info.param.Name; *p; ++p)
                             if (isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

TEST_F(ManagerTest, DisabledManagerAdmitsNothing) {
  // The third argument false leaves the manager disabled, and a disabled manager refuses even a
  // plain window of this module, which the table admits.
  StartSkinData(Holder.get(), sfMainform, false);
  ASSERT_NE(SkinManager, nullptr);
  EXPECT_FALSE(SkinManager->Enabled());
  HWND window = MakeTopLevel(PlainClass());
  EXPECT_FALSE(SkinManager->AddForm(window));
  DestroyWindow(window);
}

TEST_F(ManagerTest, SkinnedFormAnswersTheQueryAndIsNotAdmittedTwice) {
  StartSkinData(Holder.get());
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  form->SetBounds(60, 60, 240, 160);
  HWND window = form->Handle();
  EXPECT_EQ(SendMessageA(window, CN_SkinQuery, 0, 0), 0);
  ASSERT_TRUE(SkinManager->AddForm(window));
  EXPECT_EQ(SendMessageA(window, CN_SkinQuery, 0, 0), 1);
  EXPECT_FALSE(SkinManager->AddForm(window));
  EXPECT_EQ(SkinManager->Lists->Forms.size(), 1u);
  // Passing AddForm a second time is refused, leaving one list entry; deleting the form is
  // expected to empty the list without any call to the manager.
  form.reset();  // the form frees its skin, which drops its entry
  EXPECT_TRUE(SkinManager->Lists->Forms.empty());
}

TEST_F(ManagerTest, FindSkindataTakesTheLaterMainformWhileMainSkinDataIsTheEarlier) {
  TSkinData* first = StartSkinData(Holder.get());
  TSkinData* second = StartSkinData(Holder.get());
  HWND plain = MakeTopLevel(PlainClass());
  HWND dialog = CreateDialogFromTemplate(0, nullptr);
  EXPECT_EQ(SkinManager->MainSkinData, first);
  EXPECT_EQ(SkinManager->FindSkindata(plain), second);
  EXPECT_EQ(SkinManager->FindSkindata(dialog), second);

  // A dialog component takes the standard dialogs; an only-this-form one its owner's window.
  TSkinData* dialogs = StartSkinData(Holder.get(), sfDialog);
  // With a sfDialog component started, dialogs go to it while the plain window still gets the
  // later main-form component; neither new component changes MainSkinData.
  auto* owner = new TForm(Holder.get());
  owner->SetBounds(0, 0, 200, 100);
  TSkinData* own = StartSkinData(owner, sfOnlyThisForm);
  EXPECT_EQ(SkinManager->FindSkindata(dialog), dialogs);
  EXPECT_EQ(SkinManager->FindSkindata(plain), second);
  EXPECT_EQ(SkinManager->FindSkindata(owner->Handle()), own);
  EXPECT_EQ(SkinManager->MainSkinData, first);
  DestroyWindow(plain);
  DestroyWindow(dialog);
}

TEST_F(ManagerTest, NestedFormRule) {
  HWND top = MakeTopLevel(PlainClass());
  HWND child = CreateWindowExA(0, PlainClass(), "", WS_CHILD, 0, 0, 50, 50, top, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  HWND client = CreateWindowExA(0, RegisterPlainClass("MDIClientLike"), "", WS_CHILD, 0, 0, 50, 50,
                                top, nullptr, GetModuleHandleA(nullptr), nullptr);
  HWND mdiChild = CreateWindowExA(WS_EX_MDICHILD, PlainClass(), "", WS_CHILD, 0, 0, 50, 50, child,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
  // A WS_CHILD window counts as nested whatever its class, unless it has WS_EX_MDICHILD; a
  // top-level window does not. Destroying top also takes the three children with it.
  EXPECT_FALSE(TSkinManage::NestedForm(top));
  EXPECT_TRUE(TSkinManage::NestedForm(child));
  EXPECT_TRUE(TSkinManage::NestedForm(client));
  EXPECT_FALSE(TSkinManage::NestedForm(mdiChild));
  DestroyWindow(top);
}

TEST_F(ManagerTest, FindControlxAndFindTForm) {
  // FindControlx and FindTForm map a form's or an edit's handle to that control and give nullptr
  // for a plain window; IsDllForm holds for the plain window but not for the form.
  EXPECT_EQ(FindControlx(nullptr), nullptr);
  auto form = std::make_unique<TForm>(nullptr);
  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  HWND plain = MakeTopLevel(PlainClass());
  EXPECT_EQ(FindControlx(form->Handle()), form.get());
  EXPECT_EQ(FindControlx(edit->Handle()), edit);
  EXPECT_EQ(FindControlx(plain), nullptr);
  EXPECT_EQ(TSkinManage::FindTForm(form->Handle()), form.get());
  EXPECT_EQ(TSkinManage::FindTForm(edit->Handle()), edit);
  EXPECT_EQ(TSkinManage::FindTForm(plain), nullptr);
  EXPECT_FALSE(TSkinManage::IsDllForm(form->Handle()));
  EXPECT_TRUE(TSkinManage::IsDllForm(plain));
  DestroyWindow(plain);
}

}  // namespace
}  // namespace managertest
