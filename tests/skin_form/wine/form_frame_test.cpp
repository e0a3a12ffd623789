// The skinned frame of a form: borders and title strip painted from the skin's frame pieces,
// the client area inside them, the window region cut from the magenta key, hit testing.
//
// At 640 x 100 the default skin's pieces fit the frame without any scaling (left and right
// pieces are 100 high, top and bottom pieces 632 wide), so every frame pixel must equal a
// pixel of a frame piece; expected colours are read from the loaded pieces themselves.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "SkinMessages.h"
#include "form_skin_fixture.h"
#include "memory_dib.h"

using namespace formtest;
using voded::test::MemoryDib;

namespace {

constexpr int kW = 640, kH = 100;

COLORREF At(TCanvas* Piece, int X, int Y) {
  return static_cast<COLORREF>(Piece->Pixels(X, Y));
}

// The expected colour of frame pixel (X, Y) of a Width x Height window in look Frame (1 active,
// 2 inactive) where the pieces fit without scaling; nullopt inside the client area.
std::optional<COLORREF> PiecePixel(TSkinData& D, int X, int Y, int Frame) {
  const int f = Frame - 1;
  if (X < kLeft) return At(D.BorderLeft->Bitmap->Canvas(), f * kLeft + X, Y);
  if (X >= kW - kRight)
    return At(D.BorderRight->Bitmap->Canvas(), f * kRight + X - (kW - kRight), Y);
  if (Y < kTop) return At(D.BorderTop->Bitmap->Canvas(), X - kLeft, f * kTop + Y);
  if (Y >= kH - kBottom)
    return At(D.BorderBottom->Bitmap->Canvas(), X - kLeft, f * kBottom + Y - (kH - kBottom));
  return std::nullopt;
}

class FormFrame : public TSkinnedFormTest {
 protected:
  void SkinAtExactSize() {
    Skin();
    SetWindowPos(Handle(), nullptr, 0, 0, kW, kH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
  }
  // Paints the frame into a fresh DIB of the window's size through the engine's message.
  std::unique_ptr<MemoryDib> PaintFrame() {
    auto dib = std::make_unique<MemoryDib>(kW, kH);
    dib->Fill(RGB(1, 2, 3));
    LRESULT r =
        SendMessageA(Handle(), CN_SkinPaintNC, reinterpret_cast<WPARAM>(dib->Dc()), SkinSignature);
    EXPECT_EQ(r, SkinSignature);
    return dib;
  }
};

TEST_F(FormFrame, BorderSizesComeFromTheFramePieces) {
  Skin();
  EXPECT_EQ(SkinForm->FLeftWidth, kLeft);
  EXPECT_EQ(SkinForm->FRightWidth, kRight);
  EXPECT_EQ(SkinForm->FTopHeight, kTop);
  EXPECT_EQ(SkinForm->FBottomHeight, kBottom);
  EXPECT_EQ(SkinForm->FState, fsSkinned);
  EXPECT_EQ(SkinForm->FBorderStyle, sbsSizeable);
}

TEST_F(FormFrame, SkinningKeepsTheClientSizeAndTheFrameSurroundsIt) {
  RECT before{};
  GetClientRect(Handle(), &before);
  Skin();
  RECT client{}, window{};
  GetClientRect(Handle(), &client);
  GetWindowRect(Handle(), &window);
  EXPECT_EQ(client.right, before.right);
  EXPECT_EQ(client.bottom, before.bottom);
  EXPECT_EQ(window.right - window.left, client.right + kLeft + kRight);
  EXPECT_EQ(window.bottom - window.top, client.bottom + kTop + kBottom);
  POINT origin{0, 0};
  ClientToScreen(Handle(), &origin);
  EXPECT_EQ(origin.x - window.left, kLeft);
  EXPECT_EQ(origin.y - window.top, kTop);
}

TEST_F(FormFrame, EveryFramePixelIsThePiecesPixelActiveAndInactive) {
  SkinAtExactSize();
  struct TLook {
    const char* Name;
    WPARAM Active;
    int Frame;
  };
  for (const TLook& look :
       {TLook{"active", TRUE, 1}, TLook{"inactive", FALSE, 2}, TLook{"active again", TRUE, 1}}) {
    SCOPED_TRACE(look.Name);
    SendMessageA(Handle(), WM_NCACTIVATE, look.Active, 0);
    auto dib = PaintFrame();
    // The caption text and the caption buttons are drawn over the title strip.
    auto drawnOver = [&](int X, int Y) {
      POINT p{X, Y};
      if (PtInRect(&SkinForm->FCaptionRect, p)) return true;
      for (auto& button : SkinForm->FSysButtons)
        if (button->FVisible && PtInRect(&button->FRect, p)) return true;
      return false;
    };
    int mismatches = 0, checked = 0, covered = 0;
    std::string first;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        std::optional<COLORREF> want = PiecePixel(*Data, x, y, look.Frame);
        if (!want) continue;
        if (drawnOver(x, y)) {
          ++covered;
          continue;
        }
        ++checked;
        COLORREF got = dib->At(x, y);
        if (got != *want && mismatches++ < 5)
          first += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
      }
    EXPECT_EQ(checked + covered, kW * kH - (kW - kLeft - kRight) * (kH - kTop - kBottom));
    EXPECT_LT(covered, kW * kTop / 2) << "most of the title strip is the piece's own";
    EXPECT_EQ(mismatches, 0) << "first mismatches at" << first;
    // The client area is not the frame's to paint.
    EXPECT_EQ(dib->At(kW / 2, kH / 2), RGB(1, 2, 3));
  }
}

TEST_F(FormFrame, LargerWindowKeepsThePieceCornersUnscaled) {
  Skin();
  SetWindowPos(Handle(), nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  MemoryDib dib(500, 300);
  SendMessageA(Handle(), CN_SkinPaintNC, reinterpret_cast<WPARAM>(dib.Dc()), SkinSignature);
  // The definition keeps the top 28 and the bottom 5 rows of the side pieces unscaled.
  TCanvas* left = Data->BorderLeft->Bitmap->Canvas();
  TCanvas* right = Data->BorderRight->Bitmap->Canvas();
  int mismatches = 0;
  for (int x = 0; x < kLeft; ++x) {
    for (int y = 0; y < 28; ++y) {
      mismatches += dib.At(x, y) != At(left, x, y);
      mismatches += dib.At(500 - kRight + x, y) != At(right, x, y);
    }
    for (int y = 0; y < 5; ++y) {
      mismatches += dib.At(x, 300 - 5 + y) != At(left, x, 95 + y);
      mismatches += dib.At(500 - kRight + x, 300 - 5 + y) != At(right, x, 95 + y);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(FormFrame, RegionLeavesOutExactlyTheKeyPixels) {
  SkinAtExactSize();
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(Handle(), region), ERROR);
  ASSERT_TRUE(Data->BorderBottom->Trans == 0);  // the bottom piece is never cut
  int wrong = 0, outside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      std::optional<COLORREF> piece = PiecePixel(*Data, x, y, 1);
      bool expectInside = !piece || y >= kH - kBottom || !IsKey(*piece);
      bool inside = PtInRegion(region, x, y) != FALSE;
      wrong += inside != expectInside;
      outside += !inside;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(outside, 0) << "the default skin rounds the window's corners";
  EXPECT_FALSE(PtInRegion(region, 0, 0)) << "the top-left corner pixel is cut away";
  EXPECT_TRUE(PtInRegion(region, kW / 2, kH / 2));
  DeleteObject(region);
}

TEST_F(FormFrame, ResizingToTheSameSizeKeepsTheRegion) {
  SkinAtExactSize();
  HRGN before = SkinForm->FRegion;
  ASSERT_NE(before, nullptr);
  SetWindowPos(Handle(), nullptr, 0, 0, kW, kH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageA(Handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(kW - 8, kH - 33));
  EXPECT_EQ(SkinForm->FRegion, before);
  SetWindowPos(Handle(), nullptr, 0, 0, kW + 10, kH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_NE(SkinForm->FRegion, before);
  EXPECT_EQ(SkinForm->FRegionWidth, kW + 10);
}

TEST_F(FormFrame, HitTestingOfTheSkinnedBorders) {
  SkinAtExactSize();
  RECT wr{};
  GetWindowRect(Handle(), &wr);
  struct TCase {
    int X, Y;
    LRESULT Code;
  };
  const TCase cases[] = {
      {1, kH / 2, HTLEFT},           {kW - 2, kH / 2, HTRIGHT},
      {kW - 2, 1, HTTOPRIGHT},       {1, 1, HTTOPLEFT},
      {kW / 2, kH - 2, HTBOTTOM},    {kW / 2, 14, HTCAPTION},
      {kW / 2, kTop - 2, HTCAPTION}, {kW / 2, kH / 2, HTCLIENT},
  };
  for (const TCase& c : cases) {
    LRESULT code = SendMessageA(Handle(), WM_NCHITTEST, 0, MAKELPARAM(wr.left + c.X, wr.top + c.Y));
    EXPECT_EQ(code, c.Code) << "at (" << c.X << "," << c.Y << ")";
  }
}

TEST_F(FormFrame, NothingPaintsTheFrameWhilePaintingIsSwitchedOff) {
  SkinAtExactSize();
  auto dib = std::make_unique<MemoryDib>(kW, kH);
  dib->Fill(RGB(1, 2, 3));
  Data->NcPaintEnabled = 0;
  // WM_NCPAINT with painting off paints nothing; the engine's own paint message still does.
  LRESULT r = SendMessageA(Handle(), WM_NCPAINT, 1, 0);
  EXPECT_EQ(r, 0);
  Data->NcPaintEnabled = 1;
  SendMessageA(Handle(), CN_SkinPaintNC, reinterpret_cast<WPARAM>(dib->Dc()), 12345);
  EXPECT_EQ(dib->At(0, kH / 2), RGB(1, 2, 3)) << "a foreign lParam paints nothing";
}

TEST_F(FormFrame, MinimisedClientRectangleIsClampedNotInsideOut) {
  Skin();
  // Wine's minimised window: 160 x 24, smaller than the title strip and bottom border.
  struct TCase {
    RECT Proposed;
    RECT Client;
  };
  const TCase cases[] = {
      {{-32000, -32000, -31840, -31976}, {-31996, -31972, -31844, -31972}},
      {{0, 0, 6, 20}, {4, 28, 4, 28}},
      {{10, 20, 410, 320}, {14, 48, 406, 315}},
  };
  for (const TCase& c : cases) {
    NCCALCSIZE_PARAMS params{};
    WINDOWPOS pos{};
    pos.hwnd = Handle();
    pos.x = c.Proposed.left;
    pos.y = c.Proposed.top;
    pos.cx = c.Proposed.right - c.Proposed.left;
    pos.cy = c.Proposed.bottom - c.Proposed.top;
    params.rgrc[0] = params.rgrc[1] = params.rgrc[2] = c.Proposed;
    params.lppos = &pos;
    LRESULT r = SendMessageA(Handle(), WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    EXPECT_EQ(r, WVR_VALIDRECTS);
    const RECT& got = params.rgrc[0];
    EXPECT_TRUE(EqualRect(&got, &c.Client))
        << got.left << "," << got.top << "," << got.right << "," << got.bottom;
    EXPECT_LE(got.left, got.right);
    EXPECT_LE(got.top, got.bottom);
  }
}

TEST_F(FormFrame, SizeStatesFollowTheWindowAndTheMinimisedClientStaysEmpty) {
  Skin();
  struct TCase {
    int Show;
    TSkinWindowState State;
  };
  for (const TCase& c : {TCase{SW_MINIMIZE, swsMin}, TCase{SW_RESTORE, swsNormal},
                         TCase{SW_MAXIMIZE, swsMax}, TCase{SW_RESTORE, swsNormal}}) {
    SCOPED_TRACE(c.Show);
    ShowWindow(Handle(), c.Show);
    Pump();
    EXPECT_EQ(SkinForm->FWindowState, c.State);
    RECT client{};
    GetClientRect(Handle(), &client);
    EXPECT_GE(client.right, 0);
    EXPECT_GE(client.bottom, 0);
  }
  // Restored: the region fits the restored window again.
  RECT wr{};
  GetWindowRect(Handle(), &wr);
  EXPECT_EQ(SkinForm->FRegionWidth, wr.right - wr.left);
  EXPECT_EQ(SkinForm->FRegionHeight, wr.bottom - wr.top);
}

}  // namespace
