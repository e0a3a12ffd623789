// Counts every GDI object, DC, icon and image list the test executable creates and releases.
//
// Wine's GetGuiResources always returns 0, and the framework's own count sees only its
// owners. This counter sees direct calls too: on first use it points the executable's import
// table entries of gdi32, user32 and comctl32 creation and release functions at wrappers that
// record each handle, and its GetProcAddress entry at a wrapper that hands out the same
// wrappers for those functions looked up at run time (comctl32 is loaded on demand). Every
// module linked statically into the executable calls through that table; objects the system
// makes for itself inside those DLLs are not counted (they are not ours to release). Linked into
// every Wine test executable by voded_test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace voded::test {

enum class GdiKind {
  Bitmap,
  Brush,
  Pen,
  Font,
  Region,
  Palette,
  DC,        // CreateCompatibleDC, CreateDC, CreateIC: released by DeleteDC
  WindowDC,  // GetDC, GetDCEx, GetWindowDC: released by ReleaseDC
  PaintDC,   // BeginPaint: released by EndPaint
  Icon,      // icons and cursors: released by DestroyIcon or DestroyCursor
  ImageList,
  Count
};

constexpr std::size_t kGdiKinds = static_cast<std::size_t>(GdiKind::Count);

const char* GdiKindName(GdiKind kind);

using GdiKindCounts = std::array<long, kGdiKinds>;

// What the counter has seen since the process started.
struct GdiTally {
  GdiKindCounts live{};
  GdiKindCounts created{};
  GdiKindCounts released{};
  // Ownership passed to the system: a region given to SetWindowRgn, a class background
  // brush, an original deleted by CopyImage(LR_COPYDELETEORG).
  GdiKindCounts handedOver{};
  // Release calls for handles the counter does not hold: stock objects, handles created
  // before it was installed, double releases.
  long unmatchedReleases = 0;
  // Creation serial: every counted creation takes the next number.
  std::uint64_t serial = 0;

  long Live(GdiKind kind) const { return live[static_cast<std::size_t>(kind)]; }
  long Created(GdiKind kind) const { return created[static_cast<std::size_t>(kind)]; }
  long Released(GdiKind kind) const { return released[static_cast<std::size_t>(kind)]; }
  long HandedOver(GdiKind kind) const { return handedOver[static_cast<std::size_t>(kind)]; }
  long LiveTotal() const;
};

// True when the import table was patched (the counter sees the calls).
bool GdiCountingActive();

GdiTally CurrentGdiTally();

// Remembers the counts when made; reports, per kind, what grew since.
class GdiLeakScope {
 public:
  GdiLeakScope();

  // Live count now minus live count when the scope began, per kind.
  GdiKindCounts Growth() const;
  long Growth(GdiKind kind) const { return Growth()[static_cast<std::size_t>(kind)]; }
  // All kinds together.
  long TotalGrowth() const;
  // Success when no kind grew. The failure names the kinds that grew and the creating calls
  // of handles made in the scope that are still alive. Fails too when counting is not active.
  ::testing::AssertionResult NothingGrew() const;
  const GdiTally& Start() const { return start_; }

 private:
  GdiTally start_;
};

// A fixture whose every test must give back every GDI object and DC it made.
class GdiLeakTest : public ::testing::Test {
 protected:
  void SetUp() override { scope_.emplace(); }
  void TearDown() override { EXPECT_TRUE(scope_->NothingGrew()); }

 private:
  std::optional<GdiLeakScope> scope_;
};

}  // namespace voded::test
