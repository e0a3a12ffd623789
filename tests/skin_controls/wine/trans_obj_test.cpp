// Transparent objects: erased in the skin's face colour and painted on it. The object is a
// window of the test's own that notes what reaches it and what background colour its paint
// finds in the DC.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "ControlSkins.h"
#include "SkinBoxes.h"
#include "SkinMessages.h"
#include "control_test_support.h"
#include "gdi_counter.h"
#include "memory_dib.h"

namespace {

using voded::test::MemoryDib;

constexpr COLORREF Face = RGB(30, 160, 110);
constexpr COLORREF Caller = RGB(1, 2, 3);  // the background colour the caller's DC has
constexpr int Side = 40;

// What reached the object's own procedure.
struct TSeen {
  int Erases = 0;
  int Paints = 0;
  COLORREF PaintBk = CLR_INVALID;
};
TSeen gSeen;

// Erases with its class brush (white); paints a 10 x 10 box in the DC's background colour.
LRESULT CALLBACK ObjectProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  switch (Msg) {
    case WM_ERASEBKGND:
      ++gSeen.Erases;
      break;
    case WM_PAINT:
      if (WParam) {
        const auto dc = reinterpret_cast<HDC>(WParam);
        ++gSeen.Paints;
        gSeen.PaintBk = GetBkColor(dc);
        const RECT box{0, 0, 10, 10};
        ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &box, "", 0, nullptr);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(Window, Msg, WParam, LParam);
}

class TransObjSkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = ctltest::MakeHostForm();
    data = std::make_unique<TSkinData>(nullptr);
    data->Colors[csButtonFace] = Face;
    data->Empty = 0;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &ObjectProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "VodedTransObjProbe";
    RegisterClassA(&wc);
    object = CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE, 10, 10, Side, Side,
                             form->Handle(), nullptr, wc.hInstance, nullptr);
    gSeen = TSeen{};
  }
  void TearDown() override { DestroyWindow(object); }

  ctltest::TFakeFormLink link;
  std::unique_ptr<TForm> form;
  std::unique_ptr<TSkinData> data;
  HWND object = nullptr;
};

// Skinned, then unskinned: the erase and the paint each look as the table says, the caller's
// DC keeps its own background colour, and unskinning gives the GDI objects back.
TEST_F(TransObjSkinTest, ErasesAndPaintsOnTheFaceColour) {
  struct TCase {
    const char* Name;
    UINT Msg;
    bool Skinned;
    LRESULT Result;
    int Erases, Paints;
    COLORREF Corner;   // the DIB at (Side - 1, Side - 1)
    COLORREF Box;      // the DIB at (5, 5)
    COLORREF PaintBk;  // what the object's paint found
  };
  const COLORREF white = RGB(255, 255, 255), untouched = RGB(90, 90, 90);
  const TCase cases[] = {
      {"erase, skinned", WM_ERASEBKGND, true, 1, 0, 0, Face, Face, CLR_INVALID},
      {"paint, skinned", WM_PAINT, true, 0, 0, 1, untouched, Face, Face},
      {"erase, unskinned", WM_ERASEBKGND, false, 1, 1, 0, white, white, CLR_INVALID},
      {"paint, unskinned", WM_PAINT, false, 0, 0, 1, untouched, Caller, Caller},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const voded::test::GdiLeakScope gdi;
    std::unique_ptr<TSkinControl> skin;
    if (c.Skinned) {
      skin.reset(CreateControlSkin(TControlSkinKind::TransObj, nullptr));
      ASSERT_NE(dynamic_cast<TSkinTransObj*>(skin.get()), nullptr);
      skin->Inithwnd(object, data.get(), nullptr, &link);
      EXPECT_EQ(SendMessageA(object, CN_SkinQuery, 0, 0), 1);
    }
    gSeen = TSeen{};
    {
      MemoryDib dib(Side, Side);
      dib.Fill(untouched);
      SetBkColor(dib.Dc(), Caller);
      EXPECT_EQ(SendMessageA(object, c.Msg, reinterpret_cast<WPARAM>(dib.Dc()), 0), c.Result);
      EXPECT_EQ(gSeen.Erases, c.Erases);
      EXPECT_EQ(gSeen.Paints, c.Paints);
      EXPECT_EQ(gSeen.PaintBk, c.PaintBk);
      EXPECT_EQ(dib.At(Side - 1, Side - 1), c.Corner);
      EXPECT_EQ(dib.At(5, 5), c.Box);
      EXPECT_EQ(GetBkColor(dib.Dc()), Caller);
    }
    if (skin) {
      skin->Unsubclass();
      skin.reset();
      EXPECT_EQ(SendMessageA(object, CN_SkinQuery, 0, 0), 0);
    }
    EXPECT_TRUE(gdi.NothingGrew());
  }
  EXPECT_STREQ(ControlSkinClassName(TControlSkinKind::TransObj), "TSkinTransObj");
}

}  // namespace
