// Colour and charset identifiers as form descriptions write them.
#include <gtest/gtest.h>

#include "GraphicsTypes.h"

// Each case is checked in both directions. Named colours read and write as their identifiers and
// the rest as $ with eight hex digits. SystemColor(25) writes as $FF000019, with 25 in the low
// byte as 0x19.
TEST(GraphicsTypes, ColoursToAndFromText) {
  struct {
    TColor Color;
    const char* Text;
  } const cases[] = {{clBtnFace, "clBtnFace"}, {clWindowText, "clWindowText"},
                     {clFuchsia, "clFuchsia"}, {clNone, "clNone"},
                     {0x123456, "$00123456"},  {SystemColor(25), "$FF000019"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ColorToString(c.Color), c.Text);
    EXPECT_EQ(StringToColor(c.Text), c.Color) << c.Text;
  }
  // Identifiers are matched without regard to case. Plain decimal is also read, as the 32-bit
  // pattern, so -16777201 has the same bits as $FF00000F.
  EXPECT_EQ(StringToColor("CLBTNFACE"), clBtnFace);
  EXPECT_EQ(StringToColor("16711935"), clFuchsia);
  EXPECT_EQ(StringToColor("-16777201"), clBtnFace);
  EXPECT_TRUE(IsSystemColor(clBtnFace));
  EXPECT_FALSE(IsSystemColor(clWhite));
  // An unknown name, empty text, a value wider than 32 bits and trailing junk each throw rather
  // than returning a default.
  for (const char* bad : {"clNoSuchColour", "", "$1FFFFFFFF", "12x"})
    EXPECT_THROW(StringToColor(bad), EConvertError) << bad;
}

TEST(GraphicsTypes, TypeInformationReadsIdentifiers) {
  const TTypeInfo* color = ColorTypeInfo();
  EXPECT_EQ(color->Kind, tkInteger);
  std::int64_t value = 0;
  ASSERT_TRUE(color->IdentToInt("clHighlight", value));
  EXPECT_EQ(value, clHighlight);
  String ident;
  // A colour with no identifier makes IntToIdent return false, so the writer must fall back to the
  // $ form.
  EXPECT_FALSE(color->IntToIdent(0x010203, ident));

  const TTypeInfo* charset = CharsetTypeInfo();
  // Charset identifiers are matched without regard to case, but IntToIdent writes them in
  // capitals.
  ASSERT_TRUE(charset->IdentToInt("ansi_charset", value));
  EXPECT_EQ(value, 0);
  ASSERT_TRUE(charset->IntToIdent(1, ident));
  EXPECT_EQ(ident, "DEFAULT_CHARSET");
  EXPECT_EQ(TypeInfo<TFontStyles>()->Kind, tkSet);
  EXPECT_EQ(TypeInfo<TFontStyles>()->CompType->EnumName(fsBold), "fsBold");
}
