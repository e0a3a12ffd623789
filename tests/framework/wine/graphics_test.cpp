// Graphics under Wine: canvases, bitmaps, transparency and icons, checked on the pixels of
// memory DIBs, and the live GDI object count back where it started after every test.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "Graphics.h"
#include "gdi_counter.h"
#include "letter_pictures.h"
#include "memory_dib.h"

using namespace letterpic;

namespace {

// A memory DIB filled with one colour, that reads back as a picture of letters.
class TTarget : public voded::test::MemoryDib {
 public:
  // Fills the whole DIB first, so any pixel a test leaves untouched reads back as Colour's letter.
  TTarget(int Width, int Height, COLORREF Colour) : MemoryDib(Width, Height) { Fill(Colour); }
  // Returns the memory DC that holds the DIB, for TCanvas::SetHandle or for direct GDI calls.
  HDC DC() const { return Dc(); }
  // The rows as text, one letter per pixel from Legend (colour -> letter), '?' for others.
  std::vector<std::string> Picture(const TLegend& Legend) const {
    // Letters maps each pixel through Legend, reading its colour with At.
    return Letters(Width(), Height(), Legend, [this](int x, int y) { return At(x, y); });
  }
};

// Every test must give back every GDI object and DC it made.
using Graphics = voded::test::GdiLeakTest;

std::vector<std::uint8_t> StreamBytes(TMemoryStream& Stream) {
  // Copies all Size bytes from the start of the stream's memory, whatever the stream's Position
  // is.
  const auto* p = static_cast<const std::uint8_t*>(Stream.Memory());
  return {p, p + Stream.Size()};
}

}  // namespace

TEST_F(Graphics, ColorToRgbResolvesSystemColours) {
  // System colours resolve through GetSysColor, while plain RGB values such as 0x123456 pass
  // through unchanged.
  EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ColorToRGB(clWindowText), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(ColorToRGB(clRed), kRed);
  EXPECT_EQ(ColorToRGB(0x123456), 0x123456u);
}

TEST_F(Graphics, CanvasDrawsWithItsToolsAndGivesTheDcBack) {
  TTarget target(8, 6, kWhite);
  // These are the DC's own brush, pen and font before any canvas touches it; they must be selected
  // again once the canvas is gone.
  HGDIOBJ stockBrush = GetCurrentObject(target.DC(), OBJ_BRUSH);
  HGDIOBJ stockPen = GetCurrentObject(target.DC(), OBJ_PEN);
  HGDIOBJ stockFont = GetCurrentObject(target.DC(), OBJ_FONT);
  {
    TCanvas canvas;
    canvas.SetHandle(target.DC());
    canvas.Brush()->SetColor(clLime);
    // Fills columns 0 to 3 of rows 0 to 2 with lime, because the right and bottom edges are
    // exclusive.
    canvas.FillRect(RECT{0, 0, 4, 3});
    canvas.Brush()->SetColor(static_cast<TColor>(kRed));
    // FrameRect draws a one-pixel border with the brush, so only the inside at (5..6, 1) stays
    // white.
    canvas.FrameRect(RECT{4, 0, 8, 3});
    canvas.Pen()->SetColor(static_cast<TColor>(kBlue));
    canvas.MoveTo(0, 4);
    // LineTo does not draw its end point, so row 4 is filled in columns 0 to 7 and the pen ends at
    // x = 8.
    canvas.LineTo(8, 4);
    EXPECT_EQ(canvas.PenPos().x, 8);
    canvas.TextWidth("x");  // selects the font too
  }
  EXPECT_EQ(target.Picture(kLegend), (std::vector<std::string>{
                                         "ggggrrrr",
                                         "ggggrwwr",
                                         "ggggrrrr",
                                         "wwwwwwww",
                                         "bbbbbbbb",
                                         "wwwwwwww",
                                     }));
  // Destroying the canvas put the DC's original objects back.
  EXPECT_EQ(GetCurrentObject(target.DC(), OBJ_BRUSH), stockBrush);
  EXPECT_EQ(GetCurrentObject(target.DC(), OBJ_PEN), stockPen);
  EXPECT_EQ(GetCurrentObject(target.DC(), OBJ_FONT), stockFont);
}

TEST_F(Graphics, CanvasWithoutDcRefusesToDraw) {
  TCanvas canvas;
  // Drawing without a DC raises EInvalidOperation.
  EXPECT_THROW(canvas.FillRect(RECT{0, 0, 1, 1}), EInvalidOperation);
}

TEST_F(Graphics, ChangingASelectedToolReplacesItsHandle) {
  TTarget target(4, 4, kWhite);
  TCanvas canvas;
  canvas.SetHandle(target.DC());
  canvas.Brush()->SetColor(static_cast<TColor>(kRed));
  canvas.FillRect(RECT{0, 0, 4, 4});
  HBRUSH first = canvas.Brush()->Handle();
  // A new colour makes a new brush. The next FillRect paints the top-left 2 x 2 blue while the
  // rest stays red.
  canvas.Brush()->SetColor(static_cast<TColor>(kBlue));
  canvas.FillRect(RECT{0, 0, 2, 2});
  EXPECT_EQ(target.At(0, 0), kBlue);
  EXPECT_EQ(target.At(3, 3), kRed);
  // The first brush was deleted, not leaked and not left selected.
  EXPECT_EQ(GetObjectType(first), 0u);
  EXPECT_EQ(GetCurrentObject(target.DC(), OBJ_BRUSH), canvas.Brush()->Handle());

  canvas.Font()->SetHeight(-20);
  const int big = canvas.TextHeight("X");
  canvas.Font()->SetHeight(-10);
  // A -10 font gives a smaller text height than a -20 one, which shows that the selected font was
  // replaced.
  EXPECT_LT(canvas.TextHeight("X"), big);
  canvas.Font()->SetStyle({fsBold});
  EXPECT_GT(canvas.TextWidth("MMMM"), 0);
}

TEST_F(Graphics, TextRectClipsAndFillsItsRectangle) {
  TTarget target(40, 20, kWhite);
  TCanvas canvas;
  canvas.SetHandle(target.DC());
  canvas.Brush()->SetColor(static_cast<TColor>(kGreen));
  canvas.Font()->SetColor(static_cast<TColor>(kBlack));
  canvas.Font()->SetHeight(-16);
  // The green brush fills the whole rectangle 2..12 x 2..18, and the text, which starts at (2, 2),
  // is clipped to it.
  canvas.TextRect(RECT{2, 2, 12, 18}, 2, 2, "WWWWWW");
  EXPECT_EQ(target.At(13, 8), kWhite);  // text cut off at the right edge
  // Column 1 lies just outside the rectangle's left edge, so the fill did not spill there.
  EXPECT_EQ(target.At(1, 8), kWhite);
  int black = 0, green = 0;
  for (int y = 2; y < 18; ++y)
    for (int x = 2; x < 12; ++x) (target.At(x, y) == kBlack ? black : green) += 1;
  EXPECT_GT(black, 0);
  EXPECT_GT(green, 0);
}

TEST_F(Graphics, ShapesAndFocusRect) {
  TTarget target(10, 10, kWhite);
  TCanvas canvas;
  canvas.SetHandle(target.DC());
  canvas.Brush()->SetColor(static_cast<TColor>(kRed));
  canvas.Pen()->SetColor(static_cast<TColor>(kRed));
  const POINT triangle[] = {{0, 0}, {9, 0}, {0, 9}};
  canvas.Polygon(triangle);
  // The triangle's long side runs from (9, 0) to (0, 9), so (1, 1) is inside it and (8, 8) is
  // beyond it.
  EXPECT_EQ(target.At(1, 1), kRed);
  EXPECT_EQ(target.At(8, 8), kWhite);
  // RoundRect uses the same red pen and brush, and (7, 7) lies inside 5..10.
  canvas.RoundRect(5, 5, 10, 10, 2, 2);
  EXPECT_EQ(target.At(7, 7), kRed);

  TTarget blank(10, 10, kWhite);
  canvas.SetHandle(blank.DC());
  auto changedOnTopEdge = [&] {
    int n = 0;
    // Counts the changed pixels on row 1 across columns 1 to 8, which is the focus rectangle's top
    // edge.
    for (int x = 1; x < 9; ++x) n += blank.At(x, 1) != kWhite;
    return n;
  };
  canvas.DrawFocusRect(RECT{1, 1, 9, 9});
  EXPECT_GT(changedOnTopEdge(), 0);
  canvas.DrawFocusRect(RECT{1, 1, 9, 9});  // XOR: the second call undoes the first
  EXPECT_EQ(changedOnTopEdge(), 0);
}

TEST_F(Graphics, BitmapSizeScanLinesAndFormats) {
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.Empty());
  bitmap.SetWidth(3);
  bitmap.SetHeight(2);  // the width given first is kept
  ASSERT_EQ(bitmap.Width(), 3);
  ASSERT_EQ(bitmap.Height(), 2);
  // A bitmap that is given a size but no format is 24-bit and white.
  EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
  EXPECT_EQ(bitmap.Canvas()->Pixels(2, 1), static_cast<TColor>(kWhite));

  // Row 0 is the top row.
  auto* top = static_cast<std::uint8_t*>(bitmap.ScanLine(0));
  top[0] = 0, top[1] = 0, top[2] = 255;  // blue, green, red
  EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), static_cast<TColor>(kRed));
  EXPECT_EQ(bitmap.Canvas()->Pixels(0, 1), static_cast<TColor>(kWhite));
  // Scan lines are padded to four bytes: 3 pixels x 3 bytes = 9, which rounds up to 12.
  EXPECT_EQ(bitmap.ScanLineSize(), 12);
  // Only rows 0 and 1 exist.
  EXPECT_THROW(bitmap.ScanLine(2), EInvalidGraphic);

  // Growing keeps the picture and adds white.
  bitmap.SetSize(5, 4);
  EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), static_cast<TColor>(kRed));
  EXPECT_EQ(bitmap.Canvas()->Pixels(4, 3), static_cast<TColor>(kWhite));

  // White survives every format. Red at (0, 0) turns black at pf1bit, and once lost, later formats
  // cannot bring it back.
  for (TPixelFormat format : {pf32bit, pf8bit, pf4bit, pf1bit, pfDevice, pf24bit}) {
    bitmap.SetPixelFormat(format);
    EXPECT_EQ(bitmap.PixelFormat(), format);
    EXPECT_EQ(bitmap.Canvas()->Pixels(4, 3), static_cast<TColor>(kWhite)) << format;
  }
  EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), static_cast<TColor>(kBlack));  // lost at 1 bit
  bitmap.SetPixelFormat(pfDevice);
  // pfDevice makes a device-dependent bitmap, and asking for a scan line turns it back into a DIB.
  EXPECT_EQ(bitmap.HandleType(), bmDDB);
  ASSERT_NE(bitmap.ScanLine(0), nullptr);  // becomes a DIB
  EXPECT_EQ(bitmap.HandleType(), bmDIB);
}

TEST_F(Graphics, BitmapAssignCopiesAndHandleLeavesTheCanvas) {
  TBitmap a(4, 4, pf32bit);
  a.Canvas()->Brush()->SetColor(static_cast<TColor>(kRed));
  a.Canvas()->FillRect(RECT{0, 0, 4, 4});
  a.SetTransparent(true);
  TBitmap b;
  // Assign copies the format and transparency as well as the pixels, into a picture of b's own, so
  // drawing on b leaves a unchanged.
  b.Assign(&a);
  EXPECT_EQ(b.PixelFormat(), pf32bit);
  EXPECT_TRUE(b.Transparent());
  b.Canvas()->SetPixel(0, 0, static_cast<TColor>(kBlue));
  EXPECT_EQ(a.Canvas()->Pixels(0, 0), static_cast<TColor>(kRed));
  EXPECT_EQ(b.Canvas()->Pixels(1, 1), static_cast<TColor>(kRed));

  // The handle may be selected elsewhere: the canvas let go of it.
  HBITMAP handle = b.Handle();
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, handle);
  EXPECT_NE(old, nullptr);
  EXPECT_EQ(GetPixel(dc, 0, 0), kBlue);
  SelectObject(dc, old);
  DeleteDC(dc);

  b.SetHandle(handle);  // its own handle again: kept, not deleted
  EXPECT_EQ(GetObjectType(handle), static_cast<DWORD>(OBJ_BITMAP));
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), static_cast<TColor>(kBlue));

  // Assign(nullptr) empties b and deletes the handle along with the image.
  b.Assign(nullptr);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(GetObjectType(handle), 0u);  // deleted with the image
}

TEST_F(Graphics, TransparentDrawLeavesKeyColourPixels) {
  TBitmap sprite;
  Paint(sprite, {
                    "mmmm",
                    "mrrm",
                    "mrbm",
                    "mmmm",
                });
  sprite.SetTransparent(true);
  EXPECT_EQ(sprite.TransparentColor(), static_cast<TColor>(kMagenta));  // lower-left pixel

  TTarget target(10, 10, kGreen);
  TCanvas canvas;
  canvas.SetHandle(target.DC());
  // At (1, 1) only the 2 x 2 centre shows, in rows 2 and 3 and columns 2 and 3, because the
  // magenta ring is the hole.
  canvas.Draw(1, 1, &sprite);
  canvas.StretchDraw(RECT{2, 5, 10, 10}, &sprite);  // stretched: 2x wide, 1.25x high
  // Each source column becomes two columns in the target: the magenta edges at 2..3 and 8..9
  // vanish, 4..5 is red, and 6..7 is red or blue.
  EXPECT_EQ(target.Picture(kLegend), (std::vector<std::string>{
                                         "gggggggggg",
                                         "gggggggggg",
                                         "ggrrgggggg",
                                         "ggrbgggggg",
                                         "gggggggggg",
                                         "gggggggggg",
                                         "ggggrrrrgg",
                                         "ggggrrrrgg",
                                         "ggggrrbbgg",
                                         "gggggggggg",
                                     }));

  // A fixed colour: now red is the hole and magenta shows.
  sprite.SetTransparentColor(static_cast<TColor>(kRed));
  // Setting a colour switches the mode to fixed, so the lower-left pixel no longer picks the key.
  EXPECT_EQ(sprite.TransparentMode(), tmFixed);
  TTarget second(4, 4, kGreen);
  canvas.SetHandle(second.DC());
  canvas.Draw(0, 0, &sprite);
  EXPECT_EQ(second.Picture(kLegend), (std::vector<std::string>{
                                         "mmmm",
                                         "mggm",
                                         "mgbm",
                                         "mmmm",
                                     }));
}

TEST_F(Graphics, OpaqueDrawHonoursCopyMode) {
  TBitmap sprite;
  Paint(sprite, {"rb", "bw"});
  TTarget target(2, 2, kWhite);
  TCanvas canvas;
  canvas.SetHandle(target.DC());
  canvas.Draw(0, 0, &sprite);
  EXPECT_EQ(target.Picture(kLegend), (std::vector<std::string>{"rb", "bw"}));
  canvas.SetCopyMode(cmSrcInvert);  // XOR with itself: black
  canvas.Draw(0, 0, &sprite);
  // Each pixel XORed with itself gives 0, which is black, whatever its colour.
  EXPECT_EQ(target.Picture(kLegend), (std::vector<std::string>{"kk", "kk"}));
}

// The engine's colour-keyed blit: a copy of the image turned into a mask, then one MaskBlt.
TEST_F(Graphics, MaskTurnsKeyColourWhiteForMaskBlt) {
  TBitmap image;
  Paint(image, {"mrm", "bmb"});
  TBitmap mask;
  mask.Assign(&image);
  // Mask makes the bitmap a 1-bit picture in which the key colour is white and everything else is
  // black.
  mask.Mask(static_cast<TColor>(kMagenta));
  EXPECT_EQ(mask.PixelFormat(), pf1bit);
  TTarget maskPixels(3, 2, kGreen);
  TCanvas canvas;
  canvas.SetHandle(maskPixels.DC());
  canvas.Draw(0, 0, &mask);
  EXPECT_EQ(maskPixels.Picture(kLegend), (std::vector<std::string>{"wkw", "kwk"}));

  TTarget target(3, 2, kGreen);
  // MaskBlt applies the first raster operation where the mask is white and the second, SRCCOPY,
  // where it is black. The expected picture keeps the green target at the magenta pixels and
  // copies the rest of the image.
  MaskBlt(target.DC(), 0, 0, 3, 2, image.Canvas()->Handle(), 0, 0, mask.Handle(), 0, 0,
          MAKEROP4(0x00AA0029, SRCCOPY));
  EXPECT_EQ(target.Picture(kLegend), (std::vector<std::string>{"grg", "bgb"}));

  // MaskHandle is a 1-bit mask that the bitmap keeps until its picture changes.
  HBITMAP mono = image.MaskHandle();
  BITMAP bm{};
  ASSERT_TRUE(GetObjectA(mono, sizeof(bm), &bm));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(image.MaskHandle(), mono);  // cached while the picture is unchanged
  image.Canvas()->SetPixel(0, 0, static_cast<TColor>(kRed));
  EXPECT_EQ(GetObjectType(mono), 0u);  // drawing dropped it
}

TEST_F(Graphics, CopyRectStretchesWithCopyModeAndBrushCopyRecolours) {
  TBitmap source;
  Paint(source, {"rm", "mb"});
  TTarget target(4, 4, kWhite);
  TCanvas canvas;
  canvas.SetHandle(target.DC());
  // The 2 x 2 source is stretched to 4 x 4, so each pixel becomes a 2 x 2 block.
  canvas.CopyRect(RECT{0, 0, 4, 4}, source.Canvas(), RECT{0, 0, 2, 2});
  EXPECT_EQ(target.Picture(kLegend), (std::vector<std::string>{"rrmm", "rrmm", "mmbb", "mmbb"}));

  canvas.Brush()->SetColor(static_cast<TColor>(kGreen));
  // BrushCopy copies the top-left quarter again, replacing magenta with the green brush colour,
  // while the rest of the target keeps the stretched copy.
  canvas.BrushCopy(RECT{0, 0, 2, 2}, &source, RECT{0, 0, 2, 2}, static_cast<TColor>(kMagenta));
  EXPECT_EQ(target.Picture(kLegend), (std::vector<std::string>{"rgmm", "gbmm", "mmbb", "mmbb"}));
}

TEST_F(Graphics, BitmapLoadsEveryDepthFromStreams) {
  // A 3 x 2 white image with red at (0, 0) and blue at (2, 1), encoded at each depth in turn.
  BmpCodec::Image image(3, 2, BmpCodec::Rgb(255, 255, 255));
  image.At(0, 0) = BmpCodec::Rgb(255, 0, 0);
  image.At(2, 1) = BmpCodec::Rgb(0, 0, 255);
  struct {
    int Depth;
    TPixelFormat Format;
  } const cases[] = {{1, pf1bit}, {4, pf4bit}, {8, pf8bit}, {24, pf24bit}, {32, pf32bit}};
  for (const auto& c : cases) {
    BmpCodec::Image source = image;
    if (c.Depth == 1)  // two colours only
      source.At(2, 1) = BmpCodec::Rgb(255, 255, 255);
    const auto bytes = BmpCodec::Encode(source, c.Depth);
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    stream.WriteBuffer("tail", 4);  // data after the bitmap stays unread
    stream.SetPosition(0);
    TBitmap bitmap;
    bitmap.LoadFromStream(&stream);
    // Loading stops right after the bitmap, leaving the four tail bytes unread.
    EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(bytes.size())) << c.Depth;
    EXPECT_EQ(bitmap.PixelFormat(), c.Format) << c.Depth;
    ASSERT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), static_cast<TColor>(kRed)) << c.Depth;
    EXPECT_EQ(bitmap.Canvas()->Pixels(2, 1),
              c.Depth == 1 ? static_cast<TColor>(kWhite) : static_cast<TColor>(kBlue))
        << c.Depth;
    if (c.Depth <= 8) {
      EXPECT_NE(bitmap.Palette(), nullptr);
    }

    // Saved in its own depth, read back the same.
    TMemoryStream saved;
    bitmap.SaveToStream(&saved);
    // Decoding the saved bytes must give the original depth and the same pixels as decoding the
    // source.
    const auto again = BmpCodec::Decode(StreamBytes(saved));
    EXPECT_EQ(again.BitCount, c.Depth);
    EXPECT_EQ(again.Pixels, BmpCodec::Decode(bytes).Pixels) << c.Depth;
  }
}

TEST_F(Graphics, MalformedBmpStreamRaisesAndKeepsThePicture) {
  // A 2 x 2 picture that a failed load must keep.
  TBitmap bitmap(2, 2);
  const std::uint8_t junk[] = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0};
  TMemoryStream stream;
  stream.WriteBuffer(junk, sizeof(junk));
  stream.SetPosition(0);
  // LoadFromStream must reject this sixteen-byte stream without touching the picture.
  EXPECT_THROW(bitmap.LoadFromStream(&stream), EInvalidGraphic);
  EXPECT_EQ(bitmap.Width(), 2);
  TMemoryStream empty;
  // An empty stream is rejected in the same way.
  EXPECT_THROW(bitmap.LoadFromStream(&empty), EInvalidGraphic);
}

TEST_F(Graphics, IconFromFileDrawsWithItsMask) {
  // Two images: a red 32 x 32 and a blue 16 x 16 whose left column has alpha 0.
  BmpCodec::Image large(32, 32, BmpCodec::Rgb(255, 0, 0));
  large.BitCount = 24;
  BmpCodec::Image small(16, 16, BmpCodec::Rgb(0, 0, 255));
  small.BitCount = 8;
  for (int y = 0; y < 16; ++y) small.At(0, y).A = 0;  // left column transparent
  const BmpCodec::Image images[] = {large, small};
  const auto bytes = BmpCodec::EncodeIcon(images);
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
  stream.SetPosition(0);

  TIcon icon;
  icon.LoadFromStream(&stream);
  // Width reports the system's large icon size, and both images are kept.
  EXPECT_EQ(icon.Width(), GetSystemMetrics(SM_CXICON));
  ASSERT_EQ(icon.ImageSizes().size(), 2u);
  ASSERT_NE(icon.Handle(), nullptr);

  // CreateHandle(16) gives an owned handle at 16 x 16. Drawn on green, column 0 lets the green
  // through and column 1 is blue.
  TOwnedIcon smallIcon = icon.CreateHandle(16);
  ASSERT_TRUE(smallIcon);
  TTarget target(16, 16, kGreen);
  DrawIconEx(target.DC(), 0, 0, smallIcon.Get(), 16, 16, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(target.At(0, 5), kGreen);
  EXPECT_EQ(target.At(1, 5), kBlue);
  // The window's small icon is the file's own 16 x 16 image, not the large one shrunk.
  ASSERT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
  TTarget smallTarget(16, 16, kGreen);
  DrawIconEx(smallTarget.DC(), 0, 0, icon.SmallHandle(), 16, 16, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(smallTarget.At(0, 5), kGreen);
  EXPECT_EQ(smallTarget.At(1, 5), kBlue);
  // SmallHandle returns the same handle on each call rather than making a new one.
  EXPECT_EQ(icon.SmallHandle(), icon.SmallHandle());

  TTarget big(32, 32, kGreen);
  TCanvas canvas;
  canvas.SetHandle(big.DC());
  // Drawing on a canvas uses the large red image at 32 x 32.
  canvas.Draw(0, 0, &icon);
  EXPECT_EQ(big.At(31, 31), kRed);

  TMemoryStream saved;
  icon.SaveToStream(&saved);
  // Saving writes back exactly the bytes that were loaded.
  EXPECT_EQ(StreamBytes(saved), bytes);

  TMemoryStream junk;
  junk.WriteBuffer("\0\0\1\0\0\0", 6);
  junk.SetPosition(0);
  // These six bytes must not load as an icon.
  EXPECT_THROW(icon.LoadFromStream(&junk), EInvalidGraphic);
}

TEST_F(Graphics, IconFromHandleSavesAsAFile) {
  TIcon icon;
  // CopyImage gives the TIcon its own copy of the shared system icon to hold.
  icon.SetHandle(static_cast<HICON>(CopyImage(LoadIconA(nullptr, MAKEINTRESOURCEA(32512)),
                                              IMAGE_ICON, 0, 0, 0)));  // IDI_APPLICATION
  ASSERT_FALSE(icon.Empty());
  TMemoryStream saved;
  icon.SaveToStream(&saved);
  // An icon made from a handle saves as a file with one image of the icon's width.
  const auto images = BmpCodec::DecodeIcon(StreamBytes(saved));
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].Width, icon.Width());
}

TEST_F(Graphics, NothingLeaksAndHandlesReallyGo) {
  // Starts counting GDI objects here; Growth and NothingGrew compare against this starting point.
  const voded::test::GdiLeakScope scope;
  HBITMAP bitmapHandle = nullptr;
  HFONT fontHandle = nullptr;
  {
    TBitmap bitmap(16, 16);
    bitmap.Canvas()->Font()->SetHeight(-12);
    bitmap.Canvas()->TextOut(0, 0, "Ag");
    bitmap.SetTransparent(true);
    TBitmap other(8, 8, pf8bit);
    other.Palette();
    TTarget target(20, 20, kWhite);
    TCanvas canvas;
    canvas.SetHandle(target.DC());
    canvas.StretchDraw(RECT{0, 0, 20, 20}, &bitmap);
    canvas.Draw(0, 0, &other);
    fontHandle = bitmap.Canvas()->Font()->Handle();
    bitmapHandle = bitmap.Handle();
    // Inside the block the counter must see the new bitmaps and fonts; otherwise the final check
    // would prove nothing.
    EXPECT_GT(scope.Growth(voded::test::GdiKind::Bitmap), 0);
    EXPECT_GT(scope.Growth(voded::test::GdiKind::Font), 0);
  }
  EXPECT_TRUE(scope.NothingGrew());
  // Handles taken while the objects were alive are invalid after the block, so GetObjectType
  // returns 0.
  EXPECT_EQ(GetObjectType(bitmapHandle), 0u);
  EXPECT_EQ(GetObjectType(fontHandle), 0u);
}

// Wine's colour-to-monochrome conversion does not match a 32-bit pixel whose fourth byte is
// set; the framework's masks compare red, green and blue only.
TEST_F(Graphics, KeyColourMatchesThirtyTwoBitPixelsWithAlpha) {
  TBitmap sprite(2, 1, pf32bit);
  auto* row = static_cast<std::uint32_t*>(sprite.ScanLine(0));
  row[0] = 0xFFFF00FF;  // magenta, alpha 255
  row[1] = 0xFF0000FF;  // blue, alpha 255
  sprite.SetTransparentColor(static_cast<TColor>(kMagenta));
  sprite.SetTransparent(true);
  TTarget target(2, 1, kGreen);
  TCanvas canvas;
  canvas.SetHandle(target.DC());
  canvas.Draw(0, 0, &sprite);
  // The magenta pixel is the hole despite its alpha byte, and the blue one is drawn.
  EXPECT_EQ(target.Picture(kLegend), (std::vector<std::string>{"gb"}));
}

// comctl32 carries the standard tool bar bitmaps as RT_BITMAP resources; the framework's
// loader must see the same pixels as the system's.
TEST_F(Graphics, BitmapResourcesLoadAsTheSystemLoadsThem) {
  HINSTANCE comctl = GetModuleHandleA("comctl32.dll");
  ASSERT_NE(comctl, nullptr);
  constexpr int kStdSmallColor = 120;
  TBitmap bitmap;
  // Loads the resource with the framework here, and again below with LoadImageA as a DIB section,
  // so every pixel can be compared.
  bitmap.LoadFromResourceID(comctl, kStdSmallColor);
  ASSERT_FALSE(bitmap.Empty());

  HBITMAP system = static_cast<HBITMAP>(LoadImageA(comctl, MAKEINTRESOURCEA(kStdSmallColor),
                                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(system, nullptr);
  BITMAP bm{};
  GetObjectA(system, sizeof(bm), &bm);
  EXPECT_EQ(bitmap.Width(), bm.bmWidth);
  EXPECT_EQ(bitmap.Height(), bm.bmHeight);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, system);
  int differences = 0;
  // Compares GetPixel on the system bitmap against the framework canvas's Pixels, counting every
  // mismatch.
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      differences += GetPixel(dc, x, y) != static_cast<COLORREF>(bitmap.Canvas()->Pixels(x, y));
  EXPECT_EQ(differences, 0);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(system);

  // An unknown name raises EResNotFound, and the picture loaded before stays.
  EXPECT_THROW(bitmap.LoadFromResourceName(comctl, "NO_SUCH_BITMAP"), EResNotFound);
  EXPECT_FALSE(bitmap.Empty());  // the picture stays
}

TEST_F(Graphics, CanvasLockCountsNestedLocks) {
  TCanvas canvas;
  canvas.Lock();
  canvas.Lock();
  EXPECT_EQ(canvas.LockCount(), 2);
  // TryLock succeeds on a canvas this thread already holds and adds to the count, so three Unlocks
  // are needed to bring it to 0.
  EXPECT_TRUE(canvas.TryLock());
  canvas.Unlock();
  canvas.Unlock();
  canvas.Unlock();
  EXPECT_EQ(canvas.LockCount(), 0);
}

namespace {

// Collects the "Data" reader and writer a graphic declares for form descriptions.
struct TDataFiler : TFiler {
  // The reader and writer the graphic declared for Data; both stay empty until Collect runs.
  TStreamProc Read, Write;
  // Other properties are ignored.
  void DefineProperty(const String&, TReaderProc) override {}
  void DefineBinaryProperty(const String& Name, TStreamProc R, TStreamProc W, bool) override {
    if (Name == "Data") Read = R, Write = W;
  }
  // Has Instance declare its properties to this filer, which keeps only Data.
  void Collect(TPersistent* Instance) { CallDefineProperties(Instance, this); }
};

}  // namespace

TEST_F(Graphics, FormDataOfBitmapsAndIcons) {
  BmpCodec::Image image(2, 1, BmpCodec::Rgb(255, 0, 0));
  const auto bmp = BmpCodec::Encode(image, 24);
  const std::int32_t length = static_cast<std::int32_t>(bmp.size());
  // The reader accepts Data both with and without a leading 4-byte length.
  for (bool prefixed : {false, true}) {
    TMemoryStream data;
    if (prefixed) data.WriteBuffer(&length, 4);
    data.WriteBuffer(bmp.data(), length);
    data.SetPosition(0);
    TBitmap bitmap;
    TDataFiler filer;
    filer.Collect(&bitmap);
    filer.Read(&data);
    ASSERT_EQ(bitmap.Width(), 2) << prefixed;
    EXPECT_EQ(bitmap.Canvas()->Pixels(1, 0), static_cast<TColor>(kRed));
    TMemoryStream written;
    filer.Write(&written);
    EXPECT_EQ(StreamBytes(written), bmp);  // written without the length
  }

  BmpCodec::Image face(16, 16, BmpCodec::Rgb(0, 0, 255));
  face.BitCount = 24;
  // An icon file holding one blue 16 x 16 image; reading it as Data must still give a small
  // handle.
  const auto ico = BmpCodec::EncodeIcon(std::span(&face, 1));
  TMemoryStream data;
  data.WriteBuffer(ico.data(), static_cast<std::int32_t>(ico.size()));
  data.SetPosition(0);
  TIcon icon;
  TDataFiler filer;
  filer.Collect(&icon);
  filer.Read(&data);
  ASSERT_EQ(icon.ImageSizes().size(), 1u);
  EXPECT_NE(icon.SmallHandle(), nullptr);
}
