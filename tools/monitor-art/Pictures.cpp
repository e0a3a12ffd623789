#include "Pictures.h"

#include <cmath>

namespace monitor_art {

namespace {

constexpr Bgra kWhite = Rgb(255, 255, 255);
constexpr Bgra kBlack = Rgb(0, 0, 0);
constexpr Bgra kMagenta = Rgb(255, 0, 255);

// The colours of one circuit board: live (orange) or dead (grey).
struct BoardColours {
  Bgra Border, Top, Bottom, Trace, Hole, Chip, ChipTop, Pin;
};

constexpr BoardColours kLiveBoard{Rgb(150, 70, 0),    Rgb(255, 170, 50), Rgb(225, 115, 0),
                                  Rgb(255, 220, 120), Rgb(120, 55, 0),   Rgb(40, 40, 40),
                                  Rgb(90, 90, 90),    Rgb(215, 215, 220)};
constexpr BoardColours kDeadBoard{Rgb(105, 105, 105), Rgb(205, 205, 205), Rgb(165, 165, 165),
                                  Rgb(230, 230, 230), Rgb(110, 110, 110), Rgb(80, 80, 80),
                                  Rgb(120, 120, 120), Rgb(215, 215, 215)};

// A board 34 x 22 at the left of a connector picture, its socket on the right edge.
void DrawBoard(Raster& r, const BoardColours& c) {
  r.RoundBox(0, 1, 34, 22, 3, c.Border, c.Top, c.Bottom);
  // Copper: a bus along the top and bottom edges and two lines from the chip to the socket.
  r.Fill(4, 3, 24, 1, c.Trace);
  r.Fill(4, 20, 24, 1, c.Trace);
  r.Fill(21, 9, 7, 1, c.Trace);
  r.Fill(21, 14, 7, 1, c.Trace);
  r.Fill(2, 11, 4, 2, c.Trace);  // a pad on the left edge
  r.Disc(3.5, 5.5, 1.2, c.Hole);
  r.Disc(3.5, 18.5, 1.2, c.Hole);
  // The chip with its pins reaching the buses.
  for (int x = 9; x <= 19; x += 2) {
    r.Fill(x, 4, 1, 2, c.Pin);
    r.Fill(x, 18, 1, 2, c.Pin);
  }
  r.Fill(8, 6, 13, 12, c.Chip);
  r.Fill(8, 6, 13, 1, c.ChipTop);
  r.Set(10, 8, c.ChipTop);  // pin-one mark
  // The socket: a metal housing open to the right.
  r.Fill(27, 7, 8, 10, Rgb(175, 175, 180));
  r.Frame(27, 7, 8, 10, Rgb(85, 85, 90));
  r.Fill(30, 9, 5, 6, Rgb(30, 30, 30));
}

// The plug with its cable, its metal tip starting at TipX.
void DrawPlug(Raster& r, int TipX) {
  r.Fill(TipX, 9, 6, 6, Rgb(205, 205, 210));
  r.Fill(TipX, 9, 6, 1, Rgb(240, 240, 245));
  r.Fill(TipX, 14, 6, 1, Rgb(130, 130, 135));
  const int body = TipX + 6;
  r.RoundBox(body, 6, 12, 12, 2, Rgb(20, 20, 20), Rgb(100, 100, 105), Rgb(45, 45, 50));
  for (int x = body + 4; x < body + 11; x += 2) r.Fill(x, 9, 1, 6, Rgb(25, 25, 25));
  r.Fill(body + 12, 9, 2, 6, Rgb(30, 30, 30));  // strain relief
  r.Fill(body + 14, 10, 60, 4, Rgb(35, 35, 35));
  r.Fill(body + 14, 10, 60, 1, Rgb(95, 95, 95));
}

BmpCodec::Image Connector(bool Plugged) {
  Raster r(60, 24);
  DrawBoard(r, Plugged ? kLiveBoard : kDeadBoard);
  if (Plugged) {
    DrawPlug(r, 31);
  } else {
    DrawPlug(r, 40);
    // The cross over the gap between socket and plug: red with a dark rim.
    r.Stroke(30, 5, 45, 19, 4.6, Rgb(110, 0, 0));
    r.Stroke(45, 5, 30, 19, 4.6, Rgb(110, 0, 0));
    r.Stroke(30, 5, 45, 19, 3, Rgb(230, 25, 25));
    r.Stroke(45, 5, 30, 19, 3, Rgb(230, 25, 25));
  }
  return r.Image();
}

// A shape's pixels in Metal, their edges in Rim, lit from the top left.
BmpCodec::Image Shade(const Raster& Shape, Bgra Background, Bgra Rim, Bgra Light, Bgra Metal,
                      Bgra Dark) {
  Raster out(Shape.Width(), Shape.Height(), Background);
  auto solid = [&](int x, int y) { return Shape.Get(x, y).A != 0; };
  for (int y = 0; y < Shape.Height(); ++y)
    for (int x = 0; x < Shape.Width(); ++x) {
      if (!solid(x, y)) continue;
      const bool edge =
          !solid(x - 1, y) || !solid(x + 1, y) || !solid(x, y - 1) || !solid(x, y + 1);
      if (edge)
        out.Set(x, y, Rim);
      else if (!solid(x - 1, y - 1))
        out.Set(x, y, Light);
      else if (!solid(x + 1, y + 1))
        out.Set(x, y, Dark);
      else
        out.Set(x, y, Metal);
    }
  return out.Image();
}

std::string Hex(const std::vector<std::uint8_t>& Bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < Bytes.size(); ++i) {
    text += kDigits[Bytes[i] >> 4];
    text += kDigits[Bytes[i] & 15];
    if (i % 32 == 31 || i + 1 == Bytes.size()) text += '\n';
  }
  return text;
}

std::vector<std::uint8_t> Bytes(const std::string& Text) {
  return {Text.begin(), Text.end()};
}

// Transparent pixels painted in Key, for a plain BMP.
BmpCodec::Image Keyed(BmpCodec::Image Image, Bgra Key) {
  for (Bgra& p : Image.Pixels) p = p.A == 0 ? Key : Bgra{p.B, p.G, p.R, 255};
  return Image;
}

// An image list's "Bitmap" bytes: the pictures side by side (black where transparent), then
// their masks (white where transparent).
std::vector<std::uint8_t> ImageListData(const std::vector<BmpCodec::Image>& Pictures) {
  const int w = Pictures[0].Width, h = Pictures[0].Height;
  BmpCodec::Image strip(w * static_cast<int>(Pictures.size()), h);
  BmpCodec::Image mask(strip.Width, h, kBlack);
  for (std::size_t i = 0; i < Pictures.size(); ++i)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Bgra p = Pictures[i].At(x, y);
        const int at = static_cast<int>(i) * w + x;
        strip.At(at, y) = p.A == 0 ? kBlack : Bgra{p.B, p.G, p.R, 255};
        mask.At(at, y) = p.A == 0 ? kWhite : kBlack;
      }
  std::vector<std::uint8_t> data = BmpCodec::Encode(strip, 24);
  const std::vector<std::uint8_t> maskBmp = BmpCodec::Encode(mask, 1);
  data.insert(data.end(), maskBmp.begin(), maskBmp.end());
  return data;
}

}  // namespace

BmpCodec::Image ConnectorPlugged() {
  return Connector(true);
}

BmpCodec::Image ConnectorUnplugged() {
  return Connector(false);
}

BmpCodec::Image StatusPicture(std::string_view Word, Bgra Colour) {
  Raster r(64, 24);
  r.RoundBox(0, 0, 64, 24, 4, Mix(Colour, kBlack, 0.45), Mix(Colour, kWhite, 0.4),
             Mix(Colour, kBlack, 0.05));
  r.Fill(3, 1, 58, 1, Mix(Colour, kWhite, 0.7));  // a glint under the top edge
  const int gap = TextWidth(Word, 2) <= 56 ? 2 : 1;
  r.Text((64 - TextWidth(Word, gap)) / 2, (24 - TextHeight()) / 2, Word, gap, kBlack);
  return r.Image();
}

BmpCodec::Image SetupGlyph() {
  // The spanner's outline: an open jaw at the top right, a ring at the bottom left.
  Raster shape(22, 18);
  const Bgra ink = kBlack;
  shape.Disc(15.8, 6.2, 5.3, ink);
  shape.Stroke(15, 7, 5.5, 12.5, 4.2, ink);
  shape.Disc(5, 12.5, 4.4, ink);
  shape.Shape(
      [](double x, double y) {
        // The jaw's slot, about 3.5 pixels wide, from near the head's centre to the top right.
        const double u = (x - 15.8) * 0.7071 - (y - 6.2) * 0.7071;  // along the slot
        const double v = (x - 15.8) * 0.7071 + (y - 6.2) * 0.7071;  // across it
        return u > 0.2 && std::abs(v) < 1.8;
      },
      [](int, int) { return kClear; });
  shape.Disc(5, 12.5, 1.7, kClear);
  return Shade(shape, kMagenta, Rgb(40, 45, 55), Rgb(235, 238, 242), Rgb(180, 185, 195),
               Rgb(120, 125, 135));
}

std::vector<BmpCodec::Image> IconImages() {
  Raster large(32, 32);
  large.RoundBox(1, 4, 30, 24, 3, kLiveBoard.Border, kLiveBoard.Top, kLiveBoard.Bottom);
  large.Fill(4, 7, 20, 1, kLiveBoard.Trace);
  large.Fill(4, 24, 20, 1, kLiveBoard.Trace);
  large.Fill(23, 15, 6, 2, kLiveBoard.Trace);
  for (int x = 10; x <= 20; x += 2) {
    large.Fill(x, 8, 1, 2, kLiveBoard.Pin);
    large.Fill(x, 22, 1, 2, kLiveBoard.Pin);
  }
  large.Fill(9, 10, 13, 12, kLiveBoard.Chip);
  large.Fill(9, 10, 13, 1, kLiveBoard.ChipTop);
  large.Disc(4.5, 15.5, 1.5, kLiveBoard.Hole);
  large.Disc(26, 10, 2.6, Rgb(0, 110, 20));  // the status light, lit green
  large.Disc(26, 10, 1.8, Rgb(40, 220, 70));
  large.Set(25, 9, Rgb(200, 255, 210));
  BmpCodec::Image big = large.Image();
  big.BitCount = 24;

  Raster little(16, 16);
  little.RoundBox(0, 2, 16, 12, 2, kLiveBoard.Border, kLiveBoard.Top, kLiveBoard.Bottom);
  for (int x = 4; x <= 9; x += 2) {
    little.Set(x, 4, kLiveBoard.Pin);
    little.Set(x, 11, kLiveBoard.Pin);
  }
  little.Fill(3, 5, 8, 6, kLiveBoard.Chip);
  little.Fill(3, 5, 8, 1, kLiveBoard.ChipTop);
  little.Fill(12, 4, 3, 3, Rgb(0, 110, 20));
  little.Set(13, 5, Rgb(40, 220, 70));
  little.Fill(11, 9, 4, 1, kLiveBoard.Trace);
  BmpCodec::Image small = little.Image();
  small.BitCount = 8;
  return {big, small};
}

std::vector<OutputFile> Files() {
  const BmpCodec::Image plugged = ConnectorPlugged(), unplugged = ConnectorUnplugged();
  const BmpCodec::Image idle = StatusPicture("IDLE", Rgb(70, 200, 70));
  const BmpCodec::Image error = StatusPicture("ERROR", Rgb(230, 45, 40));
  const BmpCodec::Image busy = StatusPicture("BUSY", kOrangeStatus);
  const BmpCodec::Image message = StatusPicture("MESSAGE", Rgb(250, 225, 40));
  const BmpCodec::Image glyph = SetupGlyph();
  const std::vector<BmpCodec::Image> icon = IconImages();

  std::vector<OutputFile> files;
  auto bmp = [&](const char* name, const BmpCodec::Image& image, int bitCount) {
    files.push_back({name, BmpCodec::Encode(Keyed(image, kMagenta), bitCount)});
  };
  bmp("connector-plugged.bmp", plugged, 24);
  bmp("connector-unplugged.bmp", unplugged, 24);
  bmp("status-idle.bmp", idle, 24);
  bmp("status-error.bmp", error, 24);
  bmp("status-busy.bmp", busy, 24);
  bmp("status-message.bmp", message, 24);
  bmp("setup-glyph.bmp", glyph, 8);
  const std::vector<std::uint8_t> iconFile = BmpCodec::EncodeIcon(icon);
  files.push_back({"VoDEDMonitor.ico", iconFile});
  files.push_back({"FormMonitor.Icon.hex", Bytes(Hex(iconFile))});
  // In the image lists' order: connector 0 plugged, 1 unplugged; status 0 IDLE, 1 ERROR,
  // 2 BUSY, 3 MESSAGE.
  files.push_back({"ImageListVoDEDStatus.hex", Bytes(Hex(ImageListData({plugged, unplugged})))});
  files.push_back({"ImageListStatus.hex", Bytes(Hex(ImageListData({idle, error, busy, message})))});
  files.push_back({"SpeedButtonSetup.Glyph.hex", Bytes(Hex(BmpCodec::Encode(glyph, 8)))});
  return files;
}

}  // namespace monitor_art
