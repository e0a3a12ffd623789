// Form descriptions: parsing, building, Loaded order and errors with their lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes.h"
#include "FormText.h"
#include "TypInfo.h"

namespace {

// Null except while a FormTextTest runs: SetUp points it at the fixture's log and TearDown clears
// it, so TThing::Loaded records names only inside these tests.
std::vector<std::string>* gLoadedLog = nullptr;

// The descriptions refer to these values by their identifiers, as in Face.Style = [stBold,
// stUnderline], so an identifier not listed here, such as stWavy, is an error.
VODED_ENUM(TStyleItem, stBold, stItalic, stUnderline)
using TStyleSet = TSet<TStyleItem>;
VODED_ENUM(TSide, sdLeft, sdRight)

// A nested persistent object, reached as Face.Style or Face.Size.
class TFace : public TPersistent {
  VODED_DECLARE_CLASS(TFace, TPersistent)
 public:
  TStyleSet Style;
  int Size = 8;
  String Family = "Tahoma";
};

// Each "item ... end" block under Steps creates one of these, and the block's assignments go to
// its Caption and Width.
class TStep : public TCollectionItem {
  VODED_DECLARE_CLASS(TStep, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;
  String Caption;
  int Width = 0;
};

// Returns 1 and stores 0xFF only for "clRed"; any other text returns 0 and leaves v as it was,
// which lets the Color property fall back to other readings.
int ColorIdent(const std::string& s, int64_t& v) {
  if (s == "clRed") return v = 0xFF, 1;
  return 0;
}

// Carries one property of each kind the reader handles: integer, float, Boolean, enumeration,
// narrow and wide string, nested object, string list, collection, component reference, event and
// binary data.
class TThing : public TComponent {
  VODED_DECLARE_CLASS(TThing, TComponent)
 public:
  // The collection is constructed with this component and the TStep class, so the items it creates
  // for the description are TSteps.
  explicit TThing(TComponent* AOwner) : TComponent(AOwner), Steps(this, TStep::StaticClass()) {}
  int Left = 0;
  int Color = 0;
  double Ratio = 0;
  bool Visible = true;
  TSide Side = sdLeft;
  String Caption;
  WideString Hint;
  // Returns the embedded FFace, so a dotted name such as Face.Size writes into this instance's own
  // subobject rather than into a new object.
  TFace* Face() { return &FFace; }
  TStrings* Lines() { return &FLines; }
  TCollection* GetSteps() { return &Steps; }
  // The reader assigns this by component name, which may appear later in the text: First.Buddy
  // names Second before Second is read.
  TThing* Buddy = nullptr;
  TNotifyEvent OnClick;
  // Filled only through SetParentComponent, so it shows which object the reader placed this
  // component in, as distinct from its Owner.
  TThing* ParentThing = nullptr;
  std::vector<uint8_t> Blob;
  TOwnedCollection Steps;

  // The dynamic_cast leaves ParentThing null when the enclosing object is not a TThing.
  void SetParentComponent(TComponent* Value) override {
    ParentThing = dynamic_cast<TThing*>(Value);
  }

 protected:
  // Appends "!" when csReading is still set. The expected logs contain no "!", so they show that
  // Loaded runs only after reading has finished for the whole form.
  void Loaded() override {
    TComponent::Loaded();
    if (gLoadedLog)
      gLoadedLog->push_back(Name() + (ComponentState().Contains(csReading) ? "!" : ""));
  }
  // Blob has no published property. The reader reaches it only through this definition, which
  // gives a reading handler and no writing one.
  void DefineProperties(TFiler* Filer) override {
    TComponent::DefineProperties(Filer);
    Filer->DefineBinaryProperty("Blob", MakeMethod<&TThing::ReadBlob>(this), nullptr,
                                !Blob.empty());
  }

 private:
  // Takes the whole stream as the new contents. For Blob = {0102FF 10} the stream holds 4 bytes,
  // giving {1, 2, 0xFF, 0x10}. An empty stream leaves Blob empty and skips ReadBuffer.
  void ReadBlob(TStream* Stream) {
    Blob.resize(static_cast<size_t>(Stream->Size()));
    if (!Blob.empty()) Stream->ReadBuffer(Blob.data(), static_cast<int32_t>(Blob.size()));
  }
  TFace FFace;
  TStringList FLines;
};

// The root class. First and Second are published as fields so that child components with those
// names are stored in them. FirstClick is what OnClick = FirstClick resolves to, and WrongShape
// takes an int, so it does not fit a TNotifyEvent.
class TTestForm : public TThing {
  VODED_DECLARE_CLASS(TTestForm, TThing)
 public:
  using TThing::TThing;
  TThing* First = nullptr;
  TThing* Second = nullptr;
  int Clicks = 0;
  void FirstClick(TObject*) { ++Clicks; }
  void WrongShape(int) {}
};

// Publishes nothing of its own, so it can be placed where a TThing is required, to produce type
// errors.
class TPlain : public TComponent {
  VODED_DECLARE_CLASS(TPlain, TComponent)
 public:
  using TComponent::TComponent;
};

// Built once on first call. It tells the reader that Color is an integer whose value may also be
// written as an identifier, which ColorIdent resolves.
const TTypeInfo* ColorType() {
  static const TTypeInfo info = [] {
    TTypeInfo i;
    i.Kind = tkInteger;
    i.Name = "TColor";
    i.IdentToInt = [](const std::string& s, int64_t& v) { return ColorIdent(s, v) != 0; };
    return i;
  }();
  return &info;
}

}  // namespace

// These registrations are the names the reader looks up: properties on TFace, TStep and TThing,
// and fields and methods on TTestForm. Color alone gets ColorType so that clRed is accepted for
// it.
VODED_BEGIN_CLASS(TFace)
    .Property("Style", &TFace::Style)
    .Property("Size", &TFace::Size)
    .Property("Family", &TFace::Family) VODED_END_CLASS

    VODED_BEGIN_CLASS(TStep)
    .Property("Caption", &TStep::Caption)
    .Property("Width", &TStep::Width) VODED_END_CLASS

    VODED_BEGIN_CLASS(TThing)
    .Property("Left", &TThing::Left)
    .Property("Color", &TThing::Color, &TThing::Color, ColorType())
    .Property("Ratio", &TThing::Ratio)
    .Property("Visible", &TThing::Visible)
    .Property("Side", &TThing::Side)
    .Property("Caption", &TThing::Caption)
    .Property("Hint", &TThing::Hint)
    .Property("Face", &TThing::Face)
    .Property("Lines", &TThing::Lines)
    .Property("Steps", &TThing::GetSteps)
    .Property("Buddy", &TThing::Buddy)
    .Property("OnClick", &TThing::OnClick) VODED_END_CLASS

    VODED_CLASS(TPlain)

        VODED_BEGIN_CLASS(TTestForm)
    .Field("First", &TTestForm::First)
    .Field("Second", &TTestForm::Second)
    .Method<&TTestForm::FirstClick>("FirstClick")
    .Method<&TTestForm::WrongShape>("WrongShape") VODED_END_CLASS

    namespace {
  struct FormTextTest : testing::Test {
    void SetUp() override {
      // Registration makes the class names after the colon in an "object" line resolvable; an
      // unregistered name produces the "not found" error.
      RegisterClasses({TThing::StaticClass(), TTestForm::StaticClass(), TPlain::StaticClass()});
      gLoadedLog = &log;
    }
    void TearDown() override { gLoadedLog = nullptr; }
    std::vector<std::string> log;
  };

  // Caption shows the string rules: '' inside quotes is one quote, #65 is a character code, #$263A
  // is a hexadecimal one, and + joins pieces across lines, so 'It''s '#65'B' + 'C' gives "It's
  // ABC".
  const char* kForm = R"(object TestForm: TTestForm
  Left = -12
  Caption = 'It''s '#65'B' +
    'C'
  object First: TThing
    Color = clRed
    Ratio = 1.5
    Visible = False
    Side = sdRight
    Hint = 'wide '#$263A
    Face.Style = [stBold, stUnderline]
    Face.Size = 14
    Lines.Strings = (
      'one'
      'two=2')
    Steps = <
      item
        Caption = 'a'
        Width = 10
      end
      item
        Caption = 'b'
      end>
    Buddy = Second
    OnClick = FirstClick
    Blob = {
      0102FF
      10}
    object Inner: TThing
      Tag = 7
    end
  end
  object Second: TThing
    Buddy = TestForm
  end
end
)";

}  // namespace

TEST_F(FormTextTest, BuildsComponentsPropertiesAndLinks) {
  // The form has an owner of its own, so the test shows that the children are owned by the form
  // being read, not by the form's owner.
  TComponent app(nullptr);
  TTestForm form(&app);
  // Reads into an existing root. The text's class name must fit the root's class; a TStringList
  // root is rejected in ErrorsNameTheirLine.
  ReadComponentText(kForm, &form);

  EXPECT_EQ(form.Name(), "TestForm");
  EXPECT_EQ(form.Left, -12);
  EXPECT_EQ(form.Caption, "It's ABC");
  ASSERT_NE(form.First, nullptr);
  ASSERT_NE(form.Second, nullptr);
  TThing& a = *form.First;
  EXPECT_EQ(a.Owner(), &form);
  EXPECT_EQ(a.ParentThing, &form);
  EXPECT_EQ(a.Color, 0xFF);
  EXPECT_DOUBLE_EQ(a.Ratio, 1.5);
  EXPECT_FALSE(a.Visible);
  EXPECT_EQ(a.Side, sdRight);
  EXPECT_EQ(a.Hint, L"wide \x263A");
  EXPECT_EQ(a.Face()->Style, (TStyleSet{stBold, stUnderline}));
  EXPECT_EQ(a.Face()->Size, 14);
  EXPECT_EQ(a.Lines()->Text(), "one\r\ntwo=2\r\n");
  ASSERT_EQ(a.Steps.Count(), 2);
  EXPECT_EQ(static_cast<TStep*>(a.Steps.Items(0))->Width, 10);
  EXPECT_EQ(static_cast<TStep*>(a.Steps.Items(1))->Caption, "b");
  EXPECT_EQ(a.Buddy, form.Second);  // a forward reference
  EXPECT_EQ(form.Second->Buddy, &form);
  EXPECT_EQ(a.Blob, (std::vector<uint8_t>{1, 2, 0xFF, 0x10}));
  // OnClick was bound to the root's FirstClick, so calling the child's event counts on the form.
  a.OnClick(&a);
  EXPECT_EQ(form.Clicks, 1);
  auto* inner = dynamic_cast<TThing*>(form.FindComponent("Inner"));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->Owner(), &form);   // every component belongs to the root
  EXPECT_EQ(inner->ParentThing, &a);  // and sits in its enclosing object
  EXPECT_EQ(inner->Tag(), 7);
  // Reading has finished when ReadComponentText returns, so no component may still be marked as
  // loading.
  EXPECT_FALSE(inner->ComponentState().Contains(csLoading));
}

TEST_F(FormTextTest, LoadedRunsOnceForEveryComponentAfterTheWholeFormIsRead) {
  TTestForm form(nullptr);
  // Because gLoadedLog is set, each Loaded call adds one entry. Inner is nested inside First yet
  // comes before Second because it is read first.
  ReadComponentText(kForm, &form);
  // Root first, then reading order; none of them still reading, each exactly once.
  EXPECT_EQ(log, (std::vector<std::string>{"TestForm", "First", "Inner", "Second"}));
}

TEST_F(FormTextTest, CreatesTheRootByClassName) {
  TComponent owner(nullptr);
  // The root's class comes from the class name in the text, and the new component is given the
  // passed owner.
  TComponent* c = CreateComponentFromText("object X: TThing\n  Left = 3\nend", &owner);
  EXPECT_EQ(c->ClassName(), "TThing");
  EXPECT_EQ(GetOrdProp(c, "Left"), 3);
  EXPECT_EQ(owner.ComponentCount(), 1);
  // A failing description leaves nothing behind.
  EXPECT_THROW(CreateComponentFromText("object Y: TThing\n  Nope = 1\nend", &owner), EParserError);
  // The count is still 1 after the throw, so the half-built Y component was removed from the
  // owner.
  EXPECT_EQ(owner.ComponentCount(), 1);
}

// Each case gives the line the error must report, counted from 1 and including blank lines, plus a
// fragment of the message. "object a" after "object A" must fail with "already exists", so names
// clash regardless of case.
TEST_F(FormTextTest, ErrorsNameTheirLine) {
  struct Case {
    const char* text;
    int line;
    const char* fragment;
  };
  const Case cases[] = {
      {"object F: TTestForm\n  object A: TNoSuchClass\n  end\nend", 2, "TNoSuchClass not found"},
      {"object F: TTestForm\n\n  Nope = 1\nend", 3, "Nope does not exist"},
      {"object F: TTestForm\n  Side = sdMiddle\nend", 2, "sdMiddle"},
      {"object F: TTestForm\n  Left = 'x'\nend", 2, "Left"},
      {"object F: TTestForm\n  Visible = 1\nend", 2, "Visible"},
      {"object F: TTestForm\n  Face.Style = [stBold, stWavy]\nend", 2, "stWavy"},
      {"object F: TTestForm\n  Face.Nope = 1\nend", 2, "Face.Nope"},
      {"object F: TTestForm\n  Caption = 'open\nend", 2, "unterminated"},
      {"object F: TTestForm\n  Left 5\nend", 2, "'=' expected"},
      {"object F: TTestForm\n  Left = 5\n", 3, "'end' expected"},
      {"object F: TTestForm\n  OnClick = Missing\nend", 2, "Missing not found"},
      {"object F: TTestForm\n  OnClick = WrongShape\nend", 2, "does not fit"},
      {"object F: TTestForm\n  Buddy = Ghost\nend", 2, "Ghost not found"},
      {"object F: TTestForm\n  object First: TPlain\n  end\nend", 2, "is a TThing, not a TPlain"},
      {"object F: TTestForm\n  object P: TPlain\n  end\n  Buddy = P\nend", 4, "not a TThing"},
      {"object F: TTestForm\n  object A: TThing\n  end\n  object a: TThing\n  end\nend", 4,
       "already exists"},
      {"object F: TTestForm\n  Blob = {01 0}\nend", 2, "odd number"},
      {"object F: TTestForm\n  Blob = {01\n  0G}\nend", 3, "hexadecimal digit"},
      {"object F: TTestForm\n  Blob = 5\nend", 2, "Binary data expected"},
      {"object F: TTestForm\n  Lines.Strings = (1)\nend", 2, "string expected"},
      {"object F: TStringList\nend", 1, "cannot be read into"},
      {"object F: TTestForm\nend\nend", 3, "after the final"},
      {"object F: TTestForm\n  Left = 99999999999999999999\nend", 2, "invalid number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TTestForm form(nullptr);
    try {
      ReadComponentText(c.text, &form);
      ADD_FAILURE() << "no error";
    } catch (const EParserError& e) {
      EXPECT_EQ(e.Line(), c.line) << e.Message();
      EXPECT_NE(e.Message().find(c.fragment), std::string::npos) << e.Message();
      // An rfind starting at position 0 can only match at the start, so this requires the message
      // to begin with "Line N:".
      EXPECT_EQ(e.Message().rfind("Line " + std::to_string(c.line) + ":", 0), 0u) << e.Message();
    }
  }
}

TEST_F(FormTextTest, DeepNestingIsRejectedNotOverflowed) {
  // Opens 100000 nested lists. The test expects an EParserError, so the reader must stop at a
  // depth limit before its recursion exhausts the stack.
  std::string text = "object F: TTestForm\n  Lines.Strings = " + std::string(100000, '(');
  TTestForm form(nullptr);
  EXPECT_THROW(ReadComponentText(text, &form), EParserError);
}
