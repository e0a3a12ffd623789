/*
 * Tests ReadProcessCounters and FindProcessWindow on the test process itself. Each counter test
 * reads a baseline, creates a known number of Windows objects or bytes of memory, reads again,
 * releases them and reads a third time. Before the change and after it must differ by exactly what
 * was made, and after release the count must match the baseline. A process that has already ended
 * must give no figures.
 */
#include "process_counters.h"

#include <gtest/gtest.h>

#include <vector>

namespace voded::soak {
namespace {

// The counters of this process, read through a handle of its own as the soak reads another's.
class ProcessCountersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ReadProcessCounters needs query and memory-read rights on the handle. If OpenProcess fails,
    // the ASSERT in SetUp ends the test before any reading.
    self_ = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, GetCurrentProcessId());
    ASSERT_NE(self_, nullptr);
  }
  void TearDown() override { CloseHandle(self_); }
  ProcessCounters Read() {
    // Every reading is expected to succeed, so a failed read shows up in whichever test made it.
    const ProcessCounters c = ReadProcessCounters(self_, GetCurrentProcessId());
    EXPECT_TRUE(c.ok);
    return c;
  }
  HANDLE self_ = nullptr;
};

TEST_F(ProcessCountersTest, CountsKernelHandlesTheProcessOpens) {
  const std::int64_t before = Read().handles;
  std::vector<HANDLE> events;
  // Twenty events are created and the handle count must rise by exactly 20, then fall back to the
  // baseline once they are closed.
  for (int i = 0; i < 20; ++i) events.push_back(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  const std::int64_t during = Read().handles;
  for (HANDLE e : events) CloseHandle(e);
  const std::int64_t after = Read().handles;
  EXPECT_GT(before, 0);
  EXPECT_EQ(during - before, 20);
  EXPECT_EQ(after, before);
}

TEST_F(ProcessCountersTest, CountsGdiObjectsAndDcsButNotStockObjects) {
  // The first use of GDI makes a few objects of the process's own that stay.
  DeleteDC(CreateCompatibleDC(nullptr));
  const std::int64_t before = Read().gdi_objects;
  ASSERT_GE(before, 0);
  std::vector<HGDIOBJ> objects;
  for (int i = 0; i < 12; ++i) objects.push_back(CreateSolidBrush(RGB(i, 2, 3)));
  for (int i = 0; i < 5; ++i) objects.push_back(CreateBitmap(4, 4, 1, 1, nullptr));
  objects.push_back(CreatePen(PS_SOLID, 1, RGB(9, 9, 9)));
  objects.push_back(CreateRectRgn(0, 0, 5, 5));
  std::vector<HDC> dcs;
  for (int i = 0; i < 3; ++i) dcs.push_back(CreateCompatibleDC(nullptr));
  // Stock objects belong to the system and are not the process's to leak.
  GetStockObject(BLACK_BRUSH);
  GetStockObject(DEFAULT_GUI_FONT);
  const std::int64_t during = Read().gdi_objects;
  for (HGDIOBJ o : objects) DeleteObject(o);
  for (HDC dc : dcs) DeleteDC(dc);
  const std::int64_t after = Read().gdi_objects;
  // 12 brushes + 5 bitmaps + 1 pen + 1 region + 3 DCs = 22. The two stock objects add nothing.
  EXPECT_EQ(during - before, 22);
  EXPECT_EQ(after, before);
}

TEST_F(ProcessCountersTest, CommitChargeFollowsCommittedMemory) {
  // 64 MiB.
  constexpr SIZE_T kBytes = 64u << 20;
  const std::uint64_t before = Read().commit_bytes;
  auto* block =
      static_cast<char*>(VirtualAlloc(nullptr, kBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  ASSERT_NE(block, nullptr);
  // Touched: Wine counts resident anonymous memory, Windows counts it when committed.
  for (SIZE_T i = 0; i < kBytes; i += 4096) block[i] = 1;
  const ProcessCounters during = Read();
  VirtualFree(block, 0, MEM_RELEASE);
  const std::uint64_t after = Read().commit_bytes;
  // Commit may fall short by up to a sixteenth (4 MiB), and after release it may stay at most an
  // eighth (8 MiB) above the baseline. The working set has to hold at least the 64 MiB that were
  // touched.
  EXPECT_GE(during.commit_bytes, before + kBytes - kBytes / 16);
  EXPECT_GE(during.working_set_bytes, kBytes);
  EXPECT_LT(after, before + kBytes / 8);
}

TEST(ProcessCounters, AnEndedProcessGivesNoFigures) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  char command[] = "cmd.exe /c exit 0";
  ASSERT_TRUE(CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                             nullptr, &startup, &info));
  // Waits up to 60 s for the process to exit, so the handle refers to an ended process.
  ASSERT_EQ(WaitForSingleObject(info.hProcess, 60000), WAIT_OBJECT_0);
  EXPECT_FALSE(ReadProcessCounters(info.hProcess, info.dwProcessId).ok);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
}

// Only the whole title matches, only for the owning process id, and only while the window exists.
TEST(FindProcessWindow, FindsTheProcessOwnTopLevelWindowByItsWholeTitle) {
  HWND wnd = CreateWindowExA(0, "STATIC", "Soak Probe Target", WS_OVERLAPPED, 0, 0, 50, 50, nullptr,
                             nullptr, nullptr, nullptr);
  ASSERT_NE(wnd, nullptr);
  EXPECT_EQ(FindProcessWindow(GetCurrentProcessId(), "Soak Probe Target"), wnd);
  EXPECT_EQ(FindProcessWindow(GetCurrentProcessId(), "Soak Probe"), nullptr);
  EXPECT_EQ(FindProcessWindow(GetCurrentProcessId() + 4, "Soak Probe Target"), nullptr);
  DestroyWindow(wnd);
  EXPECT_EQ(FindProcessWindow(GetCurrentProcessId(), "Soak Probe Target"), nullptr);
}

}  // namespace
}  // namespace voded::soak
