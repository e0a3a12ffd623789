// Published properties by name, for every kind, including names that do not exist.
#include <gtest/gtest.h>

#include "Classes.h"
#include "TypInfo.h"

namespace {

VODED_ENUM(TShade, shLight, shMedium, shDark)
using TShades = TSet<TShade>;

// Publishes one property of each kind. Width goes through a getter and setter pair, and ReadOnly
// has only a getter.
class TGadget : public TComponent {
  VODED_DECLARE_CLASS(TGadget, TComponent)
 public:
  using TComponent::TComponent;

  int Width() const { return FWidth; }
  void SetWidth(int Value) { FWidth = Value; }
  TShade Shade = shLight;
  TShades Shades;
  bool Active = false;
  String Caption;
  WideString Hint;
  TStrings* Lines() const { return FLines; }
  void SetLines(TStrings* Value) { FLines = Value; }
  TNotifyEvent OnClick;
  // Registered without a setter, so every write to it fails and returns false.
  int ReadOnly() const { return 42; }

 private:
  int FWidth = 0;
  TStrings* FLines = nullptr;
};

// A plain object whose Click becomes the target of the OnClick method pointer.
struct Handler {
  int Clicks = 0;
  void Click(TObject*) { ++Clicks; }
};

}  // namespace

VODED_BEGIN_CLASS(TGadget)
    .Property("Width", &TGadget::Width, &TGadget::SetWidth)
    .Property("Shade", &TGadget::Shade)
    .Property("Shades", &TGadget::Shades)
    .Property("Active", &TGadget::Active)
    .Property("Caption", &TGadget::Caption)
    .Property("Hint", &TGadget::Hint)
    .Property("Lines", &TGadget::Lines, &TGadget::SetLines)
    .Property("OnClick", &TGadget::OnClick)
    .Property("ReadOnly", &TGadget::ReadOnly) VODED_END_CLASS

    TEST(TypInfo, KindsAndInheritedProperties) {
  TGadget g(nullptr);
  // The lowercase "width" still finds Width, so property lookup ignores case.
  EXPECT_EQ(PropType(&g, "width"), tkInteger);
  EXPECT_EQ(PropType(&g, "Shade"), tkEnumeration);
  EXPECT_EQ(PropType(&g, "Shades"), tkSet);
  // A bool property reports tkEnumeration, and GetEnumProp reads it as "False" or "True".
  EXPECT_EQ(PropType(&g, "Active"), tkEnumeration);
  EXPECT_EQ(PropType(&g, "Caption"), tkLString);
  EXPECT_EQ(PropType(&g, "Hint"), tkWString);
  EXPECT_EQ(PropType(&g, "Lines"), tkClass);
  EXPECT_EQ(PropType(&g, "OnClick"), tkMethod);
  EXPECT_EQ(PropType(&g, "Tag"), tkInteger);  // from TComponent
  EXPECT_EQ(PropType(&g, "Nope"), tkUnknown);
  auto list = GetPropList(&g);
  // At least 11 entries: the nine properties registered here plus Name and Tag inherited from
  // TComponent.
  ASSERT_GE(list.size(), 11u);
  EXPECT_EQ(list[0]->Name, "Name");  // ancestors first
}

TEST(TypInfo, TypedAndTextAccessPerKind) {
  TGadget g(nullptr);
  // integer
  EXPECT_TRUE(SetOrdProp(&g, "Width", 17));
  EXPECT_EQ(g.Width(), 17);
  // "$20" is read as hexadecimal 32, and GetPropValue always writes integers in decimal.
  EXPECT_TRUE(SetPropValue(&g, "Width", "$20"));
  EXPECT_EQ(GetPropValue(&g, "Width"), "32");
  // An existing property given unreadable text throws EConvertError, whereas a missing property
  // only returns false.
  EXPECT_THROW(SetPropValue(&g, "Width", "wide"), EConvertError);
  // enumeration and Boolean
  EXPECT_TRUE(SetEnumProp(&g, "Shade", "shDark"));
  EXPECT_EQ(g.Shade, shDark);
  EXPECT_EQ(GetEnumProp(&g, "Shade"), "shDark");
  // An unknown identifier for an existing enumeration throws EPropertyError and leaves the value
  // unchanged.
  EXPECT_THROW(SetEnumProp(&g, "Shade", "shPurple"), EPropertyError);
  EXPECT_EQ(GetEnumProp(&g, "Active"), "False");
  EXPECT_TRUE(SetPropValue(&g, "Active", "true"));
  EXPECT_EQ(GetPropValue(&g, "Active"), "True");
  EXPECT_TRUE(g.Active);
  // set
  EXPECT_TRUE(SetSetProp(&g, "Shades", "[shDark, shLight]"));
  EXPECT_TRUE(g.Shades.Contains(shLight) && g.Shades.Contains(shDark));
  EXPECT_FALSE(g.Shades.Contains(shMedium));
  // The elements are written in ordinal order, not in the order they were set. Passing false drops
  // the brackets.
  EXPECT_EQ(GetSetProp(&g, "Shades"), "[shLight,shDark]");
  EXPECT_EQ(GetSetProp(&g, "Shades", false), "shLight,shDark");
  EXPECT_TRUE(SetPropValue(&g, "Shades", "[]"));
  EXPECT_TRUE(g.Shades.Empty());
  EXPECT_THROW(SetSetProp(&g, "Shades", "[shPurple]"), EPropertyError);
  // strings, narrow and wide, each readable as the other
  EXPECT_TRUE(SetStrProp(&g, "Caption", "Hello"));
  // A narrow and a wide string property can each be read and written as the other kind.
  EXPECT_EQ(GetWideStrProp(&g, "Caption"), L"Hello");
  EXPECT_TRUE(SetWideStrProp(&g, "Hint", L"Wide"));
  EXPECT_EQ(GetStrProp(&g, "Hint"), "Wide");
  EXPECT_TRUE(SetPropValue(&g, "Hint", "Text"));
  EXPECT_EQ(g.Hint, L"Text");
  // object, with a class check both ways
  TStringList lines;
  TComponent notStrings(nullptr);
  // TComponent is not a TStrings, so the assignment is refused and Lines stays null.
  EXPECT_FALSE(SetObjectProp(&g, "Lines", &notStrings));
  EXPECT_EQ(g.Lines(), nullptr);
  EXPECT_TRUE(SetObjectProp(&g, "Lines", &lines));
  EXPECT_EQ(GetObjectProp(&g, "Lines"), &lines);
  // The optional class argument filters the result: the stored object comes back only if it is of
  // that class, and nullptr otherwise.
  EXPECT_EQ(GetObjectProp(&g, "Lines", TStringList::StaticClass()), &lines);
  EXPECT_EQ(GetObjectProp(&g, "Lines", TComponent::StaticClass()), nullptr);
  // method
  Handler h;
  TNotifyEvent click = MakeMethod<&Handler::Click>(&h);
  // SetMethodProp takes the raw TMethod, so the code pointer and data pointer both come from
  // MakeMethod.
  EXPECT_TRUE(SetMethodProp(&g, "OnClick", click.Method()));
  g.OnClick(&g);
  EXPECT_EQ(h.Clicks, 1);
  EXPECT_EQ(GetMethodProp(&g, "OnClick"), click.Method());
  // read-only
  EXPECT_EQ(GetOrdProp(&g, "ReadOnly"), 42);
  EXPECT_FALSE(SetOrdProp(&g, "ReadOnly", 1));
  EXPECT_FALSE(SetPropValue(&g, "ReadOnly", "1"));
}

TEST(TypInfo, MissingNamesAndNilObjectsGiveDefaults) {
  TGadget g(nullptr);
  TObject* none = nullptr;
  // The same calls are made on an object without such a property and on a null object. Each must
  // return an empty default or false without throwing.
  for (TObject* o : {static_cast<TObject*>(&g), none}) {
    EXPECT_EQ(GetPropInfo(o, "Missing"), nullptr);
    EXPECT_EQ(GetOrdProp(o, "Missing"), 0);
    EXPECT_EQ(GetEnumProp(o, "Missing"), "");
    EXPECT_EQ(GetSetProp(o, "Missing"), "");
    EXPECT_EQ(GetStrProp(o, "Missing"), "");
    EXPECT_EQ(GetWideStrProp(o, "Missing"), L"");
    EXPECT_EQ(GetObjectProp(o, "Missing"), nullptr);
    EXPECT_FALSE(GetMethodProp(o, "Missing"));
    EXPECT_EQ(GetPropValue(o, "Missing"), "");
    EXPECT_FALSE(SetOrdProp(o, "Missing", 1));
    EXPECT_FALSE(SetEnumProp(o, "Missing", "x"));
    EXPECT_FALSE(SetSetProp(o, "Missing", "[x]"));
    EXPECT_FALSE(SetStrProp(o, "Missing", "x"));
    EXPECT_FALSE(SetObjectProp(o, "Missing", &g));
    EXPECT_FALSE(SetMethodProp(o, "Missing", TMethod{}));
    EXPECT_FALSE(SetPropValue(o, "Missing", "1"));
  }
  // A name of the wrong kind is treated like a missing one by the kind-specific readers.
  EXPECT_EQ(GetEnumProp(&g, "Caption"), "");
  EXPECT_EQ(GetObjectProp(&g, "Width"), nullptr);
}
