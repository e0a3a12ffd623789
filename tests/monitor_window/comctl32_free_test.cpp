// The monitor shows its pictures without loading comctl32: it would cost about 1.85 MB
// resident under Wine. Checked in a process of its own (this executable started again on the
// one child test), since any other test of the run may load the library for good.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "settings.h"
#include "window_fixture.h"

namespace voded::test {
namespace {

constexpr char kChildSwitch[] = "VODED_COMCTL32_FREE_CHILD";

bool Comctl32Loaded() {
  return GetModuleHandleA("comctl32.dll") != nullptr;
}

// The child's test: registered only in the process that Comctl32Free starts, so that the
// ordinary run neither runs nor skips it.
class Comctl32FreeChild : public ::testing::Test {
  void TestBody() override;
};
[[maybe_unused]] const bool kChildRegistered =
    std::getenv(kChildSwitch) != nullptr &&
    (testing::RegisterTest("Comctl32FreeChild", "PicturesAreDrawnWithoutIt", nullptr, nullptr,
                           __FILE__, __LINE__,
                           []() -> testing::Test* { return new Comctl32FreeChild; }),
     true);

void Comctl32FreeChild::TestBody() {
  ASSERT_FALSE(Comctl32Loaded()) << "loaded before the window was made";
  DeleteFileA(SettingsFilePath());
  ScriptedLink link;
  auto* form = new TFormMonitor(Application, link);
  form->Timer1->SetEnabled(false);
  Application->ProcessMessages();
  const RECT box = FormRect(form->PaintBoxStatus);
  for (std::int32_t status : {kStatusIdle, kStatusBusy, kStatusError, kStatusMessage}) {
    StatusSnapshot s;
    s.status = status;
    link.snapshot_ = s;
    PostMessageA(link.window_, kWmStatusChanged, 1, 0);
    Application->ProcessMessages();
    const auto printed = PrintClient(form);
    EXPECT_GT(printed->CountOther(box, ColorToRGB(form->Color())), 64 * 24 / 2)
        << "status " << status << " shows no picture";
  }
  // Greyed and copied pictures too.
  for (TImageList* list : {form->ImageListStatus, form->ImageListVoDEDStatus}) {
    TBitmap target(list->Width(), list->Height());
    for (int i = 0; i < list->Count(); ++i) {
      list->Draw(target.Canvas(), 0, 0, i, false);
      list->GetBitmap(i, &target);
    }
  }
  EXPECT_FALSE(Comctl32Loaded());
  // A control that takes the list itself loads it then.
  EXPECT_NE(form->ImageListStatus->Handle(), nullptr);
  EXPECT_TRUE(Comctl32Loaded());
  delete form;
  DeleteFileA(SettingsFilePath());
}

TEST(Comctl32Free, MonitorPicturesInAFreshProcess) {
  char self[MAX_PATH] = {}, folder[MAX_PATH] = {}, report[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
  ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
  ASSERT_NE(GetTempFileNameA(folder, "cc", 0, report), 0u);
  std::string command = std::string("\"") + self +
                        "\" --gtest_filter=Comctl32FreeChild.* --gtest_output=xml:" + report;
  SetEnvironmentVariableA(kChildSwitch, "1");
  STARTUPINFOA start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION child{};
  // No handles inherited: a pipe of the test runner passed on could outlive the child.
  const BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE,
                                      CREATE_NO_WINDOW, nullptr, nullptr, &start, &child);
  SetEnvironmentVariableA(kChildSwitch, nullptr);
  ASSERT_TRUE(started) << GetLastError();
  // The bound only guards against a hang.
  const DWORD waited = WaitForSingleObject(child.hProcess, 120000);
  if (waited != WAIT_OBJECT_0) TerminateProcess(child.hProcess, 1);
  DWORD code = 1;
  GetExitCodeProcess(child.hProcess, &code);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  std::stringstream text;
  text << std::ifstream(report).rdbuf();
  DeleteFileA(report);
  const std::string xml = text.str();
  EXPECT_EQ(waited, WAIT_OBJECT_0);
  EXPECT_EQ(code, 0u) << xml;
  // It ran, passed, and was not skipped.
  EXPECT_NE(xml.find("tests=\"1\" failures=\"0\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("status=\"run\" result=\"completed\""), std::string::npos) << xml;
}

}  // namespace
}  // namespace voded::test
