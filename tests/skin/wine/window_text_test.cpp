// Class names and captions read from windows.
#include <gtest/gtest.h>

#include <string>

#include "SkinDraw.h"
#include "Vuvadiddata.h"

namespace {

// A top-level window of a class registered with the given name; destroyed with the fixture.
class TTextWindow {
 public:
  // The class uses DefWindowProcA, so text queries are answered by the default procedure. The
  // caption is passed as ANSI bytes.
  TTextWindow(const std::string& ClassName, const char* Caption) : FClass(ClassName) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = FClass.c_str();
    RegisterClassA(&wc);
    FWindow = CreateWindowExA(0, FClass.c_str(), Caption, WS_POPUP, 0, 0, 50, 20, nullptr, nullptr,
                              wc.hInstance, nullptr);
  }
  // The window is destroyed before its class is unregistered, because a class cannot be
  // unregistered while windows of it still exist.
  ~TTextWindow() {
    DestroyWindow(FWindow);
    UnregisterClassA(FClass.c_str(), GetModuleHandleA(nullptr));
  }
  HWND Get() const { return FWindow; }

 private:
  std::string FClass;
  HWND FWindow = nullptr;
};

// Switches the Unicode-platform flag for one test and puts it back.
class TPlatformIsUnicode {
 public:
  // Saves the global flag and restores it in the destructor, so later tests see the original
  // value.
  explicit TPlatformIsUnicode(bool Value) : FOld(Win32PlatformIsUnicode) {
    Win32PlatformIsUnicode = Value;
  }
  ~TPlatformIsUnicode() { Win32PlatformIsUnicode = FOld; }

 private:
  bool FOld;
};

// A 120-character class name must come back as its first 99 characters, and a null window must
// give an empty name.
TEST(WindowText, ClassNamesAreCutTo99Characters) {
  TTextWindow shortName("SkinDrawTextWindow", "");
  ASSERT_NE(shortName.Get(), nullptr);
  EXPECT_EQ(GetWindowClassname(shortName.Get()), "SkinDrawTextWindow");
  const std::string longName(120, 'k');
  TTextWindow longer(longName, "");
  ASSERT_NE(longer.Get(), nullptr);
  EXPECT_EQ(GetWindowClassname(longer.Get()), longName.substr(0, 99));
  EXPECT_EQ(GetWindowClassname(nullptr), "");
}

// The caption is stored as code page 1252 bytes. All three readers must return the same text
// whether the flag says Unicode or not, with the wide form holding ü and ß.
TEST(WindowText, CaptionsOnBothPlatformKinds) {
  // "Grüße" in code page 1252.
  TTextWindow w("SkinDrawCaptionWindow",
                "Gr\xFC\xDF"
                "e 1");
  TTextWindow empty("SkinDrawEmptyCaption", "");
  for (bool unicode : {true, false}) {
    SCOPED_TRACE(unicode ? "unicode" : "ansi");
    TPlatformIsUnicode platform(unicode);
    EXPECT_EQ(GetFormCaptionA(w.Get()),
              "Gr\xFC\xDF"
              "e 1");
    EXPECT_EQ(GetFormCaption(w.Get()), L"Gr\u00FC\u00DFe 1");
    EXPECT_EQ(GetFormText(w.Get()),
              "Gr\xFC\xDF"
              "e 1");
    EXPECT_EQ(GetFormCaption(empty.Get()), L"");
    EXPECT_EQ(GetFormCaptionA(empty.Get()), "");
    EXPECT_EQ(GetFormText(empty.Get()), "");
  }
}

// The ANSI reader stops at 999 bytes of a 1500-byte caption, while the wide reader under the
// Unicode flag returns all 1500 characters.
TEST(WindowText, LongCaptionsThroughWmGettextStopAt999Bytes) {
  const std::string caption(1500, 'c');
  TTextWindow w("SkinDrawLongCaption", caption.c_str());
  EXPECT_EQ(GetFormCaptionA(w.Get()), caption.substr(0, 999));
  TPlatformIsUnicode platform(true);
  EXPECT_EQ(GetFormCaption(w.Get()).size(), 1500u);
}

}  // namespace
