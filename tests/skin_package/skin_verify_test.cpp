// skinpack's verifier: what it refuses in a skin, one fault at a time.
#include "BmpCodec.h"
#include "SkinVerify.h"
#include "Skinread.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A 24-bit BMP of w by h pixels.
Bytes Picture(int w, int h) {
  return BmpCodec::Encode(BmpCodec::Image(w, h), 24);
}

// A small good skin; each case changes one thing.
struct Skin {
  // btn.bmp is 50 wide, and the expected message puts its frame width at 10. Margins of 3 + 3 fit
  // that frame, so the good skin passes.
  std::string Definition =
      "[Buttons]\r\nBitmap=Btn.bmp\r\nLeftWidth=3\r\nRightwidth=3\r\nTopHeight=2\r\n"
      "BottomHeight=2\r\n"
      "[Scrollbar]\r\nImage=arrows.bmp\r\n"
      "[Button0]\r\nButtonImage=close.bmp\r\nAction=0\r\n"
      "[Personality]\r\nTop=top.bmp\r\nTopFrame=2\r\nTopTopHeight=8\r\nTopBotHeight=8\r\n";
  // The pictures are listed in lower case while the definition says "Btn.bmp", so the reader's
  // case-blind lookup has to find them.
  std::vector<TSkinMember> Pictures = {{"btn.bmp", Picture(50, 10)},
                                       {"arrows.bmp", Picture(23 * 4, 4)},
                                       {"close.bmp", Picture(126, 21)},
                                       {"top.bmp", Picture(40, 20)}};

  // Packs the pictures and a skin.ini built from Definition as version 70000, loads the package
  // and verifies the reader's contents.
  VerifyReport Verify() const {
    auto members = Pictures;
    members.push_back({"skin.ini", Bytes(Definition.begin(), Definition.end())});
    const Bytes stream = PackSkinPackage(70000, members);
    TMemoryStream input;
    input.WriteBuffer(stream.data(), static_cast<std::int32_t>(stream.size()));
    TSkinReader reader;
    EXPECT_TRUE(reader.Loadfromstream(&input));
    return VerifySkin(reader);
  }
};

std::string Errors(const VerifyReport& report) {
  std::string all;
  for (const auto& e : report.Errors) all += e + "\n";
  return all;
}

// from must occur in text. Otherwise find returns npos and replace throws std::out_of_range.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
}

}  // namespace

TEST(SkinVerify, AGoodSkinPasses) {
  const VerifyReport report = Skin().Verify();
  EXPECT_EQ(Errors(report), "");
  // One check for each of the four pictures.
  EXPECT_EQ(report.PicturesChecked, 4);
}

// Each case spoils a single thing in a fresh good skin, and exactly one error line must come out.
TEST(SkinVerify, EachFaultIsReported) {
  struct Case {
    const char* name;
    std::function<void(Skin&)> spoil;
    const char* expected;  // part of the one error line
  };
  const Case cases[] = {
      {"margins wider than a frame",
       [](Skin& s) { Replace(s.Definition, "LeftWidth=3", "LeftWidth=8"); },
       "left and right margins 8 + 3 exceed the frame width 10"},
      {"frames that do not divide the width",
       [](Skin& s) { s.Pictures[1].Data = Picture(23 * 4 + 1, 4); }, "23 frames do not divide"},
      {"stacked frames of the top border", [](Skin& s) { s.Pictures[3].Data = Picture(40, 21); },
       "2 frames do not divide the height"},
      {"a missing member", [](Skin& s) { s.Pictures.erase(s.Pictures.begin() + 2); },
       "no such member"},
      {"an extension in capitals", [](Skin& s) { Replace(s.Definition, "Btn.bmp", "Btn.BMP"); },
       "only names ending in"},
      {"a picture that does not load",
       [](Skin& s) {
         // The BMP signature followed by three bytes, too short to load.
         s.Pictures[0].Data = {'B', 'M', 1, 2, 3};
       },
       "does not load"},
      {"a caption button of 63 x 21 has 3 frames",
       [](Skin& s) { s.Pictures[2].Data = Picture(64, 21); }, "3 frames do not divide"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Skin skin;
    c.spoil(skin);
    const VerifyReport report = skin.Verify();
    ASSERT_EQ(report.Errors.size(), 1u) << Errors(report);
    EXPECT_NE(report.Errors[0].find(c.expected), std::string::npos) << report.Errors[0];
  }
}

// The pictures alone, with no skin.ini member.
TEST(SkinVerify, APackageWithoutDefinitionFails) {
  Skin skin;
  const Bytes stream = PackSkinPackage(70000, skin.Pictures);
  TMemoryStream input;
  input.WriteBuffer(stream.data(), static_cast<std::int32_t>(stream.size()));
  TSkinReader reader;
  ASSERT_TRUE(reader.Loadfromstream(&input));
  EXPECT_NE(Errors(VerifySkin(reader)).find("no definition"), std::string::npos);
}
