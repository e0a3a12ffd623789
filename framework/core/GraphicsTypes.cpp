/*
 * Translates colours and font charsets between their numbers and the identifiers that form
 * descriptions use. It also supplies type information that hands these translators to property
 * code. Two value/name tables feed the shared linear lookups ToIdent and FromIdent, and the colour
 * and charset wrappers differ only in the table they pass and in colours being narrowed to 32 bits
 * first. ColorToString and StringToColor fall back to hexadecimal and numeric text when no name
 * matches.
 */
#include "GraphicsTypes.h"

#include <cstdint>

namespace {

// One row of a value/name table. Value is 64-bit so the same rows serve colours, stored
// sign-extended, and charsets.
struct TIdentEntry {
  std::int64_t Value;
  const char* Name;
};

// Only names listed here are read or written. The aliases clLtGray and clDkGray are absent, so
// those values are written as clSilver and clGray, and reading "clLtGray" fails.
constexpr TIdentEntry kColors[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

constexpr TIdentEntry kCharsets[] = {
    {0, "ANSI_CHARSET"},      {1, "DEFAULT_CHARSET"},    {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},      {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},   {134, "GB2312_CHARSET"},   {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},   {162, "TURKISH_CHARSET"},  {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},  {178, "ARABIC_CHARSET"},   {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"}, {222, "THAI_CHARSET"},     {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
};

// A linear search in which the first row holding the value wins, so if two rows shared a value the
// earlier name would be written.
template <std::size_t N>
bool ToIdent(const TIdentEntry (&Table)[N], std::int64_t Value, String& Ident) {
  for (const TIdentEntry& e : Table) {
    if (e.Value == Value) {
      Ident = e.Name;
      return true;
    }
  }
  return false;
}

// Case-insensitive through SameText, so "CLBTNFACE" reads as clBtnFace.
template <std::size_t N>
bool FromIdent(const TIdentEntry (&Table)[N], const String& Ident, std::int64_t& Value) {
  for (const TIdentEntry& e : Table) {
    if (SameText(Ident, e.Name)) {
      Value = e.Value;
      return true;
    }
  }
  return false;
}

}  // namespace

bool ColorToIdent(std::int64_t Color, String& Ident) {
  // Narrowing to TColor first lets both 4278190095 and -16777201 match clBtnFace, whose bit
  // pattern is $FF00000F.
  return ToIdent(kColors, static_cast<TColor>(Color), Ident);
}

bool IdentToColor(const String& Ident, std::int64_t& Color) {
  return FromIdent(kColors, Ident, Color);
}

String ColorToString(TColor Color) {
  String ident;
  if (ColorToIdent(Color, ident)) return ident;
  // Unnamed colours print their unsigned 32-bit pattern. SystemColor(25), which is absent from the
  // table, becomes "$FF000019".
  String text = "$";
  text += IntToHex(static_cast<std::uint32_t>(Color), 8);
  return text;
}

TColor StringToColor(const String& S) {
  std::int64_t value = 0;
  if (IdentToColor(S, value)) return static_cast<TColor>(value);
  // Colours are 32-bit patterns: "$FF00000F" (a system colour) is as valid as -16777201.
  if (!TryStrToInt64(S, value) || value < INT32_MIN || value > UINT32_MAX)
    throw EConvertError("'" + S + "' is not a valid colour value");
  // Going through uint32 means that reading back anything ColorToString writes, name or "$" form,
  // gives the original colour.
  return static_cast<TColor>(static_cast<std::uint32_t>(value));
}

const TTypeInfo* ColorTypeInfo() {
  // Built once, on the first call; the returned pointer stays valid for the whole program.
  static const TTypeInfo info = [] {
    TTypeInfo i;
    i.Kind = tkInteger;
    i.Name = "TColor";
    i.IdentToInt = &IdentToColor;
    i.IntToIdent = &ColorToIdent;
    return i;
  }();
  return &info;
}

bool CharsetToIdent(std::int64_t Charset, String& Ident) {
  // Unlike colours, the value is not narrowed, so 256 finds no name even though TFontCharset is
  // 8-bit.
  return ToIdent(kCharsets, Charset, Ident);
}

bool IdentToCharset(const String& Ident, std::int64_t& Charset) {
  return FromIdent(kCharsets, Ident, Charset);
}

const TTypeInfo* CharsetTypeInfo() {
  // Built once, like ColorTypeInfo, with the charset table behind the converters.
  static const TTypeInfo info = [] {
    TTypeInfo i;
    i.Kind = tkInteger;
    i.Name = "TFontCharset";
    i.IdentToInt = &IdentToCharset;
    i.IntToIdent = &CharsetToIdent;
    return i;
  }();
  return &info;
}
