// The load sequence: a parsed skin definition and its package members become skin data
// objects. Loading never raises for content: missing sections give nil members, missing keys
// their defaults, missing or unreadable bitmaps empty images.
#include <algorithm>

#include "Imgutil.h"
#include "SkinLoadPainter.h"
#include "Vuvadiddata.h"
#include "Vuvadidini.h"

namespace {

// Set through SetSkinLoadPainter and not owned here. While it is null, ReBuildCombobox composes no
// faces and ForgetComposedFaces does nothing.
const TSkinLoadPainter* LoadPainter = nullptr;

constexpr TColor Magenta = 0xFF00FF;

bool StartsWith(const String& Text, const char* Prefix) {
  return Text.rfind(Prefix, 0) == 0;
}

// The file-name part of a member reference ("skins\a.bmp" -> "a.bmp").
String FileNamePart(const String& Name) {
  // Cuts after the last backslash, slash or colon, so "c:a.bmp" also gives "a.bmp".
  size_t cut = Name.find_last_of("\\/:");
  return cut == String::npos ? Name : Name.substr(cut + 1);
}

// The extension with its dot, compared byte for byte by the caller.
String ExtensionOf(const String& Name) {
  // Uses the last dot, so "a.b.bmp" gives ".bmp". A member named "A.BMP" gives ".BMP", which the
  // caller does not accept.
  size_t dot = Name.rfind('.');
  return dot == String::npos ? String() : Name.substr(dot);
}

void EmptyBitmap(TBitmap* Bitmap) {
  // A null handle leaves the bitmap empty, which the loader treats as "no picture".
  Bitmap->SetHandle(nullptr);
}

// A 24-bit bitmap filled with one colour.
std::unique_ptr<TBitmap> SolidBitmap(int Width, int Height, TColor Color) {
  auto bmp = std::make_unique<TBitmap>(Width, Height, pf24bit);
  TCanvas* canvas = bmp->Canvas();
  canvas->Brush()->SetColor(Color);
  canvas->Brush()->SetStyle(bsSolid);
  RECT all{0, 0, Width, Height};
  canvas->FillRect(all);
  return bmp;
}

// Copies Source's Width x Height block at (SX, SY) to (DX, DY) of Dest, unscaled.
void CopyBlock(TBitmap* Dest, int DX, int DY, TBitmap* Source, int SX, int SY, int Width,
               int Height) {
  // Copies pixels one for one (SRCCOPY), with no scaling or blending.
  BitBlt(Dest->Canvas()->Handle(), DX, DY, Width, Height, Source->Canvas()->Handle(), SX, SY,
         SRCCOPY);
}

}  // namespace

void SetSkinLoadPainter(const TSkinLoadPainter* Painter) {
  // Only the pointer is stored, so the painter must stay alive while skins load or are freed.
  LoadPainter = Painter;
}

const TSkinLoadPainter* SkinLoadPainter() {
  return LoadPainter;
}

void ForgetComposedFaces() noexcept {
  // Exceptions are swallowed because this function is noexcept and is called from FreeSkinMembers,
  // which the destructor uses.
  if (!LoadPainter || !LoadPainter->PicturesFreed) return;
  try {
    LoadPainter->PicturesFreed();
  } catch (...) {
    // Nothing was freed; the cache's own limits still bound it.
  }
}

// ---------------------------------------------------------------------------------------------
// The readers, one per kind of section, working on one definition and one package.

class TSkinLoader {
 public:
  // Holds references only. LoadFromIni builds the loader as a temporary, so Data, Ini and Members
  // outlive it.
  TSkinLoader(TSkinData& Data, const TQuickIni& Ini, const TSkinData::TMemberSource& Members)
      : D(Data), Ini(Ini), Members(Members) {}

  void LoadFromIni();

 private:
  String Str(const String& Section, const String& Key, const String& Default = String()) const {
    return Ini.ReadString(Section, Key, Default);
  }
  int Int(const String& Section, const String& Key, int Default) const {
    return Ini.ReadInteger(Section, Key, Default);
  }
  TColor ColorText(const String& Section, const String& Key, TColor Default) const {
    return TSkinData::GetColor(Str(Section, Key), Default);
  }
  // Replaces only values above Limit: AtMost(5, 1, 1) is 1, while AtMost(-3, 1, 1) stays -3.
  static int AtMost(int Value, int Limit, int Replacement) {
    return Value > Limit ? Replacement : Value;
  }

  void Readbmp(TBitmap* Target, const String& Name);
  void ReadBord();
  void ReadColor();
  void ReadSysButton();
  void CreateMdibtn(int First);
  void ReadButton();
  void ReadTitle(TDataSkinTitle* Title, const String& Section);
  void ReadObject(std::unique_ptr<TDataSkinObject>& Object, const String& Section);
  void ReadObject2(std::unique_ptr<TDataSkinBorder>& Object, const String& Section,
                   const String& SecondKey);
  void ReadProgress(std::unique_ptr<TDataSkinBorder>& Object, const String& Section);
  void ReadBoxLabel(std::unique_ptr<TDataSkinBoxLabel>& Object, const String& Section);
  void ReadMenuBar(std::unique_ptr<TDataSkinObject>& Object, const String& Section);
  void ReadTrack(std::unique_ptr<TDataSkinObject>& Object, const String& Resource);
  void ReadRGB(const String& Section, const String& Name, TColor& Color) const;
  void ReadMargins(TDataSkinObject* Object, const String& Section) const;
  void ReadImageKeys(TDataSkinObject* Object, const String& Section);
  void SetFrame();
  void ReBuildCombobox();
  void ReBuildComboxArrow();
  void RebuildToolbar();
  void ReadSectionNames();

  TSkinData& D;
  const TQuickIni& Ini;
  const TSkinData::TMemberSource& Members;
  // Holds the full section list at first; ReadSysButton later refills it and filters it down to
  // button sections.
  TStringList FSections;
  // One buffer reused by every Readbmp call, and cleared before each one.
  TMemoryStream FMember;
};

void TSkinLoader::ReadSectionNames() {
  Ini.ReadSections(&FSections);
}

void TSkinLoader::LoadFromIni() {
  // The order matters. ReadColor must see the full section list before ReadSysButton filters it,
  // and it must fill csButtonText before ReadButton and ReadImageKeys use it as a default.
  // SetFrame must run before the combobox rebuilds, which rely on frame counts, and the borders
  // must be read before GetCaptionColor samples BorderTop.
  ReadSectionNames();
  D.SkinName = Str("TitlebarSkin", "SkinName");
  ReadBord();
  ReadColor();
  ReadSysButton();
  ReadButton();
  ReadTitle(D.Title.get(), "Personality");
  ReadProgress(D.Progress, "Progress");
  ReadObject(D.ProgressChunk, "Progress.Chunk");
  ReadMenuBar(D.MenuBar, "Personality");
  ReadObject(D.GroupBoxEdge, "GroupBoxEdge");
  ReadBoxLabel(D.GroupBox, "GroupBox");
  ReadObject2(D.Tabs, "Tabs", "Border");
  ReadObject(D.StatusBarEdges, "StatusBarEdges");
  ReadObject(D.TabPane, "Tab.Pane");
  if (D.TabPane) {
    // Each tab-pane margin is capped at 4 pixels.
    RECT& m = D.TabPane->Margins;
    m.left = std::min<LONG>(m.left, 4);
    m.top = std::min<LONG>(m.top, 4);
    m.right = std::min<LONG>(m.right, 4);
    m.bottom = std::min<LONG>(m.bottom, 4);
  }
  ReadObject(D.ToolBars, "ToolBars");
  ReadObject2(D.ComboButton, "ComboButton", String());
  ReadObject(D.SunkEdge, "SunkEdge");
  // Bitmap2 receives a horizontally mirrored 24-bit copy of the combo button image.
  if (D.ComboButton && !D.ComboButton->Bitmap->Empty()) {
    D.ComboButton->Bitmap2->Assign(D.ComboButton->Bitmap.get());
    D.ComboButton->Bitmap2->SetPixelFormat(pf24bit);
    SpiegelnHorizontal(D.ComboButton->Bitmap2.get());
  }
  ReadObject(D.ExtraImages, "ExtraImages");
  ReadObject(D.Headerbar, "Headerbar");
  ReadObject(D.MenuItem, "MenuItem");
  ReadObject(D.MenuBackground, "MenuBackground");
  ReadObject(D.Scrollbar, "Scrollbar");
  ReadObject(D.HorzScroll, "HorzScroll");
  ReadObject(D.VertScroll, "VertScroll");
  ReadObject(D.HorzScrollThumb, "HorzScrollThumb");
  ReadObject(D.VertScrollThumb, "VertScrollThumb");
  ReadObject(D.ThumbHorz, "Trackbar.ThumbHorz");
  ReadObject(D.ThumbVert, "Trackbar.ThumbVert");
  ReadObject(D.ThumbLeft, "Trackbar.ThumbLeft");
  ReadObject(D.ThumbRight, "Trackbar.ThumbRight");
  ReadObject(D.ThumbUp, "Trackbar.ThumbUp");
  ReadObject(D.ThumbDown, "Trackbar.ThumbDown");
  ReadObject2(D.UpDownHorz, "UpDown.Horz", "GlyphImage");
  ReadObject2(D.UpDownVert, "UpDown.Vert", "GlyphImage");
  ReadObject(D.Track, "Track");
  ReadObject(D.TrackVert, "TRACKVERT");
  // When the package has no track sections, the track images come from the module's own resources
  // instead.
  if (!D.Track) ReadTrack(D.Track, "TRACK");
  if (!D.TrackVert) ReadTrack(D.TrackVert, "TRACKVERT");
  SetFrame();
  ReBuildCombobox();
  ReBuildComboxArrow();
  RebuildToolbar();
  D.Colors[csCaption] = D.GetCaptionColor();
  // FaceBrush takes a new solid brush in the button-face colour and releases the one it held.
  D.FaceBrush.Reset(CreateSolidBrush(ColorToRGB(D.Colors[csButtonFace])));
  FSections.Clear();
  // Empty is cleared only here, so an exception anywhere above leaves it at 1.
  D.Empty = 0;
}

void TSkinLoader::Readbmp(TBitmap* Target, const String& Name) {
  String file = FileNamePart(Name);
  FMember.Clear();
  // Only names ending in ".bmp" are requested. A name that is empty, has another extension or is
  // not found leaves FMember empty and the target empty.
  if (!file.empty() && ExtensionOf(file) == ".bmp") Members(file, &FMember);
  if (FMember.Size() == 0) {
    EmptyBitmap(Target);
    return;
  }
  try {
    FMember.SetPosition(0);
    Target->LoadFromStream(&FMember);
  } catch (const std::exception&) {
    EmptyBitmap(Target);  // a damaged picture is no picture
  }
}

void TSkinLoader::ReadBord() {
  struct TSide {
    TDataSkinBorder* Border;
    const char* Name;
    bool Vertical;
  };
  const TSide sides[] = {{D.BorderLeft.get(), "Left", true},
                         {D.BorderRight.get(), "Right", true},
                         {D.BorderTop.get(), "Top", false},
                         {D.BorderBottom.get(), "Bottom", false}};
  for (const TSide& side : sides) {
    const String s = side.Name;
    TDataSkinBorder* b = side.Border;
    Readbmp(b->Bitmap.get(), Str("Personality", s));
    int first = Int("Personality", s + "TopHeight", 0);
    int last = Int("Personality", s + "BotHeight", 0);
    // Left and right borders take TopHeight and BotHeight as top and bottom margins; top and
    // bottom borders take them as left and right margins. LeftTopHeight=10 gives Left the margins
    // {0, 10, 0, bot}.
    b->Margins = side.Vertical ? RECT{0, first, 0, last} : RECT{first, 0, last, 0};
    b->FrameCount = Int("Personality", s + "Frame", 1);
    // A Stretch value above 1 becomes 1.
    b->Tile = AtMost(Int("Personality", s + "Stretch", 1), 1, 1);
    b->Trans = Int("Personality", s + "Trans", 1);
  }
}

void TSkinLoader::ReadColor() {
  struct TSlot {
    const char* Key;
    TShemeColor Slot;
    TColor Default;
  };
  auto& c = D.Colors;
  const TSlot slots[] = {
      {"WindowText", csText, clWindowText},
      {"ButtonFace", csButtonFace, clBtnFace},
      {"Scrollbar", csScrollbar, clScrollBar},
      {"HilightText", csHilightText, clHighlightText},
      {"Hilight", csHilight, clHighlight},
      {"Menubar", csMenuBar, 0},  // defaults to the face just read
      {"Menu", csMenubg, clMenu},
      {"MenuText", csMenuText, clMenuText},
      {"ButtonText", csButtonText, clBtnText},
      {"ButtonHilight", csButtonHilight, clBtnHighlight},
      {"Buttonlight", csButtonlight, clBtnHighlight},
      {"ButtonShadow", csButtonShadow, clBtnShadow},
      {"ButtonDkShadow", csButtonDkshadow, cl3DDkShadow},
      {"MenuBarText", csMenuBarText, clMenuText},
      {"TitleTextActive", csTitleTextActive, clCaptionText},
      {"TitleTextNoActive", csTitleTextNoActive, clInactiveCaptionText},
  };
  for (const TSlot& slot : slots) {
    // The Menubar default is the ButtonFace value read earlier in this same loop, which relies on
    // ButtonFace coming first in the table.
    TColor def = slot.Slot == csMenuBar ? c[csButtonFace] : slot.Default;
    c[slot.Slot] = ColorText("Colours", slot.Key, def);
  }

  D.SectionColors.clear();
  for (int i = 0; i < FSections.Count(); ++i) {
    String upper = UpperCase(FSections[i]);
    // Sections whose upper-cased names start with COLOUR, other than COLOURS, give SectionColors
    // in the ini's section order. GetPrecolor reads them by that index.
    if (StartsWith(upper, "COLOUR") && upper != "COLOURS")
      D.SectionColors.push_back(ColorText(FSections[i], "color", clWindowText));
  }
  // Reads Color0 through Color9 from Customcolors, each defaulting to white.
  for (int i = 0; i < 10; ++i)
    D.CustomColors[i] = ColorText("Customcolors", "Color" + IntToStr(i), clWhite);
}

void TSkinLoader::ReadSysButton() {
  D.SysButtons.clear();
  // Refills the list and walks it backwards, so each Delete shifts only entries already visited.
  ReadSectionNames();
  for (int i = FSections.Count() - 1; i >= 0; --i) {
    const String name = FSections[i];
    const String upper = UpperCase(name);
    bool keep = StartsWith(upper, "BUTTON") && upper != "BUTTONS" && upper != "BUTTON.RADIO" &&
                upper != "BUTTON.CHECKBOX" && upper != "BUTTON";
    // A hidden action survives only with an explicit Visibility = 0.
    if (keep && Int(name, "Action", 0) == -1 && Int(name, "Visibility", -1) != 0) keep = false;
    if (!keep) FSections.Delete(i);
  }

  const int n = FSections.Count();
  for (int i = 0; i < n; ++i) {
    const String section = FSections[i];
    auto b = std::make_unique<TDataSkinSysButton>(UpperCase(section));
    b->Action = Int(section, "Action", 0);
    b->Align = Int(section, "Align", 0);
    b->Xcoord = Int(section, "Xcoord", 0);
    b->Ycoord = Int(section, "Ycoord", 0);
    b->Visibility = Int(section, "Visibility", 0);
    b->Visibility1 = Int(section, "Visibility1", b->Action == -1 ? -1 : 0);
    b->CombineOp = Int(section, "CombineOp", -1);
    b->FrameCount = Int(section, "frame", 0);
    Readbmp(b->Bitmap.get(), Str(section, "ButtonImage"));
    if (b->FrameCount == 0) {
      b->FrameCount = 6;
      TBitmap* image = b->Bitmap.get();
      if (!image->Empty()) {
        // Guesses the frame count from the image shape: 60×20 has a ratio of 3.0 and gets 3
        // frames, while 120×20 gets 6. Negative actions always get 6.
        double ratio = static_cast<double>(image->Width()) / image->Height();
        b->FrameCount = ratio <= 3.8 ? 3 : 6;
        if (b->Action < 0) b->FrameCount = 6;
        // These show the window icon instead of an image.
        if (b->Action == 3 || b->Action == 11) EmptyBitmap(image);
      }
    }
    D.SysButtons.push_back(std::move(b));
  }

  // Three MDI buttons with actions 7, 8 and 9 are appended after the n section buttons, so
  // CreateMdibtn(n) finds them from index n onward.
  for (int action : {7, 8, 9}) {
    auto b = std::make_unique<TDataSkinSysButton>("MDICONTROLS");
    b->Action = action;
    b->Align = 100;
    b->Visibility = 100;
    b->Visibility1 = 100;
    b->FrameCount = 4;
    D.SysButtons.push_back(std::move(b));
  }
  CreateMdibtn(n);
}

void TSkinLoader::CreateMdibtn(int First) {
  TBitmap image;
  Readbmp(&image, Str("MDICONTROLS", "Image"));
  // Without an image, the three MDI buttons keep empty bitmaps and an Xcoord of 0.
  if (image.Empty()) return;
  const int h = image.Height();
  // The image is split into 12 cells of width a, four cells per button. At 120 pixels wide, a is
  // 10: the buttons get 40-pixel strips starting at 0, 40 and 80, and their Xcoord values are 42,
  // 28 and 14.
  const int a = image.Width() / 12;
  for (int i = 0; i < 3; ++i) {
    TDataSkinSysButton* b = D.SysButtons[First + i].get();
    b->Bitmap->SetPixelFormat(pf24bit);
    b->Bitmap->SetSize(4 * a, h);
    CopyBlock(b->Bitmap.get(), 0, 0, &image, 4 * a * i, 0, 4 * a, h);
    b->Xcoord = (a + 4) * (3 - i);
  }
}

void TSkinLoader::ReadButton() {
  TDataSkinButton* b = D.Buttons.get();
  const String s = "Buttons";
  ReadMargins(b, s);
  b->Trans = Int(s, "Trans", 0);
  Readbmp(b->Bitmap.get(), Str(s, "Bitmap"));
  b->Tile = AtMost(Int(s, "Tile", 0), 1, 0);
  Readbmp(b->CheckBitmap.get(), Str(s, "CheckButton"));
  Readbmp(b->RadioBitmap.get(), Str(s, "RadioButton"));
  // These colours are read as raw integers and are -1 when the key is absent.
  b->NormalColour = Int(s, "NormalColour", -1);
  b->MouseOverColour = Int(s, "MouseOverColour", -1);
  b->PressedColour = Int(s, "PressedColour", -1);
  b->RadioFrameCount = Int(s, "RadioButtonFrame", 0);
  b->CheckFrameCount = Int(s, "CheckButtonFrame", 0);
  const TColor text = D.Colors[csButtonText];
  b->NormalColour2 = ColorText(s, "NormalColour2", text);
  b->MouseOverColour2 = ColorText(s, "MouseOverColour2", text);
  b->PressedColour2 = ColorText(s, "PressedColour2", text);
  // The Has flags tell a colour given in the file apart from the button-text default filled in
  // above.
  b->HasNormalColour2 = !Str(s, "NormalColour2").empty();
  b->HasMouseOverColour2 = !Str(s, "MouseOverColour2").empty();
  b->HasPressedColour2 = !Str(s, "PressedColour2").empty();
}

void TSkinLoader::ReadTitle(TDataSkinTitle* Title, const String& Section) {
  Readbmp(Title->Bitmap.get(), Str(Section, "TextBack"));
  Title->Margins = RECT{Int(Section, "TextShift", 0), Int(Section, "TextShiftVert", 0),
                        Int(Section, "TextRightClip", 0), 0};
  Title->TextAlignment = Int(Section, "TextAlignment", 0);
  Title->TextBackground = Int(Section, "Textbackground", 0);
  Title->TxtBackLeft = Int(Section, "TXTBackleft", 0);
  Title->TxtBackRight = Int(Section, "TXTBackRight", 0);
  // The colour stays TitleColorNotGiven unless all three keys, R, G and B, are present.
  Title->ActiveTextColor = TitleColorNotGiven;
  ReadRGB(Section, "ActiveText", Title->ActiveTextColor);
  Title->InactiveTextColor = TitleColorNotGiven;
  ReadRGB(Section, "InActiveText", Title->InactiveTextColor);
  // The font height comes from the Fonts section, not from Section, and defaults to 14.
  Title->FontHeight = Int("Fonts", "FontHeight", 14);
}

void TSkinLoader::ReadMargins(TDataSkinObject* Object, const String& Section) const {
  Object->Margins = RECT{Int(Section, "LeftWidth", 0), Int(Section, "TopHeight", 0),
                         Int(Section, "RightWidth", 0), Int(Section, "BottomHeight", 0)};
}

// The keys every image section shares, except Frame and FrameCount.
void TSkinLoader::ReadImageKeys(TDataSkinObject* Object, const String& Section) {
  Readbmp(Object->Bitmap.get(), Str(Section, "Image"));
  Object->Style = Int(Section, "Style", 0);
  ReadMargins(Object, Section);
  Object->Trans = Int(Section, "Trans", 0);
  Object->Tile = AtMost(Int(Section, "Tile", 0), 1, 0);
  Object->NormalColour = Int(Section, "NormalColour", -1);
  Object->MouseOverColour = Int(Section, "MouseOverColour", -1);
  Object->PressedColour = Int(Section, "PressedColour", -1);
  const TColor text = D.Colors[csButtonText];
  Object->NormalColour2 = ColorText(Section, "NormalColour2", text);
  Object->MouseOverColour2 = ColorText(Section, "MouseOverColour2", text);
  Object->PressedColour2 = ColorText(Section, "PressedColour2", text);
}

void TSkinLoader::ReadObject(std::unique_ptr<TDataSkinObject>& Object, const String& Section) {
  Object.reset();
  // Without an Image key the member stays null. Each section reader here resets its member first
  // and builds it only when its image key is present, so later code can test the pointer.
  if (Str(Section, "Image").empty()) return;
  auto o = std::make_unique<TDataSkinObject>(Section);
  ReadImageKeys(o.get(), Section);
  o->FrameCount = Int(Section, "Frame", 0);
  // The scroll thumbs read FrameCount, defaulting to 3, instead of Frame. SetFrame does not
  // override them.
  if (Section == "HorzScrollThumb" || Section == "VertScrollThumb")
    o->FrameCount = Int(Section, "FrameCount", 3);
  Object = std::move(o);
}

void TSkinLoader::ReadObject2(std::unique_ptr<TDataSkinBorder>& Object, const String& Section,
                              const String& SecondKey) {
  Object.reset();
  if (Str(Section, "Image").empty()) return;
  auto o = std::make_unique<TDataSkinBorder>(Section);
  ReadImageKeys(o.get(), Section);
  if (!SecondKey.empty()) {
    String second = Str(Section, SecondKey);
    // A second bitmap is read only when SecondKey is given and present. ComboButton passes an
    // empty key, so its Bitmap2 comes from mirroring instead.
    if (!second.empty()) Readbmp(o->Bitmap2.get(), second);
  }
  Object = std::move(o);
}

void TSkinLoader::ReadProgress(std::unique_ptr<TDataSkinBorder>& Object, const String& Section) {
  Object.reset();
  String image = Str(Section, "Bitmap");
  if (image.empty()) return;
  auto o = std::make_unique<TDataSkinBorder>(Section);
  Readbmp(o->Bitmap.get(), image);
  o->Style = Int(Section, "Style", 0);
  ReadMargins(o.get(), Section);
  o->Trans = Int(Section, "Trans", 0);
  // Unlike the other image sections, Progress defaults to tiling (1).
  o->Tile = AtMost(Int(Section, "Tile", 0), 1, 1);
  Object = std::move(o);
}

void TSkinLoader::ReadBoxLabel(std::unique_ptr<TDataSkinBoxLabel>& Object, const String& Section) {
  Object.reset();
  if (Str(Section, "Image").empty()) return;
  auto o = std::make_unique<TDataSkinBoxLabel>(Section);
  ReadImageKeys(o.get(), Section);
  o->BackgroundAlignment = Int(Section, "BackgroundAlignment", 0);
  o->BackgroundLeftShift = Int(Section, "BackgroundLeftShift", 0);
  o->BackgroundRightShift = Int(Section, "BackgroundRightShift", 0);
  Object = std::move(o);
}

void TSkinLoader::ReadMenuBar(std::unique_ptr<TDataSkinObject>& Object, const String& Section) {
  Object.reset();
  String image = Str(Section, "menuBar");
  if (image.empty()) return;
  auto o = std::make_unique<TDataSkinObject>("MenuBar");
  Readbmp(o->Bitmap.get(), image);
  o->Tile = AtMost(Int(Section, "TileMenu", 1), 1, 1);
  o->Margins = RECT{Int(Section, "TileLeftMenu", 1), 0, Int(Section, "TileRightMenu", 1), 0};
  Object = std::move(o);
}

void TSkinLoader::ReadTrack(std::unique_ptr<TDataSkinObject>& Object, const String& Resource) {
  // Always produces an object, even when the resource is missing, so Track and TrackVert are never
  // null after a load.
  auto o = std::make_unique<TDataSkinObject>(Resource);
  try {
    o->Bitmap->LoadFromResourceName(SkinResourceInstance(), Resource);
  } catch (const std::exception&) {
    EmptyBitmap(o->Bitmap.get());  // a module built without the engine's resources
  }
  o->Margins = RECT{3, 3, 3, 3};
  o->Tile = 0;
  o->FrameCount = 1;
  o->Trans = 0;
  Object = std::move(o);
}

void TSkinLoader::ReadRGB(const String& Section, const String& Name, TColor& Color) const {
  int r = Int(Section, Name + "R", -1);
  int g = Int(Section, Name + "G", -1);
  int b = Int(Section, Name + "B", -1);
  // The colour is applied only when all three values are non-negative. Values above 255 keep their
  // low byte through the cast, so 300 gives 44.
  if (r >= 0 && g >= 0 && b >= 0)
    Color = RGBToColor(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

void TSkinLoader::SetFrame() {
  // A strip of square-ish cells: 13 pixels wide for small images, 16 for larger ones.
  auto derive = [](TBitmap* image) {
    // A 13-high, 104-wide image gives 104 / 13 = 8 frames. A 16-high, 48-wide image gives 3, which
    // is raised to 4.
    int cell = image->Height() < 16 ? 13 : 16;
    return std::max(image->Width() / cell, 4);
  };
  TDataSkinButton* b = D.Buttons.get();
  // Buttons always get 5 frames and the title 2. Radio and check frame counts are derived only
  // when the file gave none.
  b->FrameCount = 5;
  if (b->RadioFrameCount == 0) b->RadioFrameCount = derive(b->RadioBitmap.get());
  if (b->CheckFrameCount == 0) b->CheckFrameCount = derive(b->CheckBitmap.get());
  D.Title->FrameCount = 2;

  auto set = [](auto& object, int frames) {
    if (object) object->FrameCount = frames;
  };
  // A progress bar whose Style is not 0 gets 1 frame; otherwise it gets 2. The set lambda skips
  // any member that is null.
  if (D.Progress) D.Progress->FrameCount = D.Progress->Style != 0 ? 1 : 2;
  set(D.MenuBar, 2);
  set(D.GroupBoxEdge, 2);
  set(D.Toolbar, 1);
  set(D.ToolBars, 5);
  set(D.Tabs, 5);
  set(D.TabPane, 1);
  set(D.StatusBarEdges, 3);
  set(D.GroupBox, 1);
  set(D.ComboButton, 4);
  set(D.SunkEdge, 4);
  set(D.ExtraImages, 5);
  // The header bar keeps a nonzero Frame from the file and gets 5 only when none was given.
  if (D.Headerbar && D.Headerbar->FrameCount == 0) D.Headerbar->FrameCount = 5;
  set(D.MenuItem, 5);
  set(D.MenuBackground, 1);
  set(D.Scrollbar, 23);
  set(D.HorzScroll, 4);
  set(D.VertScroll, 4);
  set(D.UpDownHorz, 8);
  set(D.UpDownVert, 8);
  for (auto* thumb :
       {&D.ThumbHorz, &D.ThumbVert, &D.ThumbLeft, &D.ThumbRight, &D.ThumbUp, &D.ThumbDown})
    set(*thumb, 5);
}

void TSkinLoader::ReBuildCombobox() {
  // The rebuild needs both a sunk edge and a combo button; otherwise the original images stay.
  if (!D.SunkEdge || !D.ComboButton) return;
  TDataSkinObject* sunk = D.SunkEdge.get();
  TDataSkinBorder* button = D.ComboButton.get();
  // Button width is the scroll-arrow width plus 2, so a 17-pixel arrow gives 19.
  const int b = GetSystemMetrics(SM_CXHSCROLL) + 2;
  const int n = std::max(sunk->FrameCount, 1);
  constexpr int cw = 50, ch = 21;

  auto result = SolidBitmap(cw * n, ch, Magenta);
  auto cell = SolidBitmap(cw, ch, Magenta);
  const RECT whole{0, 0, cw, ch};
  const RECT buttonRect{cw - b, 0, cw, ch};
  const RECT edit{2, 2, cw - 1 - b, 18};
  // Frames are counted from 1. Each 50×21 cell is cleared to magenta, then painted with frame k of
  // the sunk edge, the button in the right-hand b columns and the centred arrow from ExtraImages.
  // The edit area is then cleared again before the cell is copied into slot k-1 of the strip.
  for (int k = 1; k <= n; ++k) {
    HDC dc = cell->Canvas()->Handle();
    cell->Canvas()->Brush()->SetColor(Magenta);
    cell->Canvas()->FillRect(whole);
    if (const TSkinLoadPainter* painter = SkinLoadPainter()) {
      painter->NineSlice(dc, whole, sunk->Bitmap.get(), sunk->Margins, k, n, sunk->Trans == 1);
      painter->NineSlice(dc, buttonRect, button->Bitmap.get(), button->Margins, k,
                         button->FrameCount, true);
      if (D.ExtraImages)
        painter->Centred(dc, buttonRect, D.ExtraImages->Bitmap.get(), k, D.ExtraImages->FrameCount,
                         true);
    }
    cell->Canvas()->Brush()->SetColor(Magenta);
    cell->Canvas()->FillRect(edit);  // the edit area stays transparent
    CopyBlock(result.get(), cw * (k - 1), 0, cell.get(), 0, 0, cw, ch);
  }

  // Both objects get the composed strip. The button keeps it with margins of 2 on the left and b+2
  // on the right, and the sunk edge gets a mirrored copy with the margins swapped. With b = 19,
  // both wide margins are 21.
  button->Style = 2;
  button->Margins = sunk->Margins;
  button->Margins.left = 2;
  button->Margins.right = b + 2;
  button->Bitmap->Assign(result.get());
  SpiegelnHorizontal(result.get());
  sunk->Bitmap->Assign(result.get());
  sunk->Margins.left = b + 2;
  sunk->Margins.right = 2;
}

void TSkinLoader::ReBuildComboxArrow() {
  // ComboxArrow always exists after a load, even when there is no combo button; in that case its
  // bitmap stays as it was.
  if (!D.ComboxArrow) D.ComboxArrow = std::make_unique<TDataSkinObject>("ComboxArrow");
  TDataSkinObject* arrow = D.ComboxArrow.get();
  TDataSkinBorder* button = D.ComboButton.get();
  if (!button) return;
  if (!D.SunkEdge) {
    // Without a sunk edge, the arrow is the button image with its magenta pixels turned into the
    // face colour; ChangeTrans converts it to 24 bits.
    arrow->Bitmap->Assign(button->Bitmap.get());
    ChangeTrans(arrow->Bitmap.get(), ColorToRGB(D.Colors[csButtonFace]));
    arrow->FrameCount = button->FrameCount;
  } else if (button->Style == 2) {
    // Each composed cell is w wide, and a 17×17 arrow is cut at x = k*w - 19, y = 2. With w = 50,
    // the cuts start at 31, 81 and so on, 19 pixels in from each cell's right edge.
    const int n = std::max(D.SunkEdge->FrameCount, 1);
    const int w = button->Bitmap->Width() / n;
    TBitmap* image = arrow->Bitmap.get();
    image->SetPixelFormat(pf24bit);
    image->SetSize(17 * n, 17);
    for (int k = 1; k <= n; ++k)
      CopyBlock(image, 17 * (k - 1), 0, button->Bitmap.get(), k * w - 19, 2, 17, 17);
    arrow->FrameCount = n;
  }
}

void TSkinLoader::RebuildToolbar() {
  // Taken as it stands: GetHSV reads its three low bytes, Blend resolves a system colour.
  const TColor c = D.GetCaptionColor();
  TColor bottom = Blend(0x808080, c, 150);
  const TColor top = Blend(D.Colors[csButtonFace], 0xFFFFFF, 150);
  const int hsv = GetHSV(c);
  // For bright captions the bottom colour is recomputed with a weight of (225 - hsv) * 25 / 140 +
  // 50. An hsv of 225 gives 50, and an hsv of 111 gives 2850 / 140 + 50 = 70.
  if (hsv > 110) bottom = Blend(c, 0xFFFFFF, (225 - hsv) * 25 / 140 + 50);
  // The toolbar face is a 10×40 vertical gradient running from the top colour to the bottom
  // colour.
  auto gradient = std::make_unique<TBitmap>(10, 40, pf24bit);
  GradFill(gradient->Canvas()->Handle(), RECT{0, 0, 10, 40}, top, bottom, gdVertical);
  if (!D.Toolbar) D.Toolbar = std::make_unique<TDataSkinObject>("Toolbar");
  D.Toolbar->Bitmap->Assign(gradient.get());
  D.Toolbar->FrameCount = 1;
}

// ---------------------------------------------------------------------------------------------

void TSkinData::LoadFromIni(const TQuickIni& Ini, const TMemberSource& Members) {
  Empty = 1;
  // Cached composed faces are dropped before any member is replaced, and a temporary loader then
  // does the reading.
  ForgetComposedFaces();
  TSkinLoader(*this, Ini, Members).LoadFromIni();
}

TColor TSkinData::GetCaptionColor() const {
  TBitmap* top = BorderTop->Bitmap.get();
  // Without a top-border image, the caption colour is the button face.
  if (top->Empty()) return Colors[csButtonFace];
  int frames = std::max(BorderTop->FrameCount, 1);
  // Samples the first frame, with frames taken as stacked vertically, at one third across and one
  // third down. A 90×60 image with 2 frames gives pixel (30, 10).
  return top->Canvas()->Pixels(top->Width() / 3, (top->Height() / frames) / 3);
}

void TSkinData::CreateMinCaption() {
  if (!MinCaption) MinCaption = std::make_unique<TDataSkinObject>("MinCaption");
  const TColor c = GetCaptionColor();
  // Builds an 80×29 block in the caption colour, framed by a 1-pixel border blended toward black,
  // with 3-pixel margins on every side.
  auto image = SolidBitmap(80, 29, c);
  TCanvas* canvas = image->Canvas();
  canvas->Brush()->SetColor(Blend(0x000000, c, 50));
  canvas->FrameRect(RECT{0, 0, 80, 29});
  MinCaption->Bitmap->Assign(image.get());
  MinCaption->FrameCount = 1;
  MinCaption->Margins = RECT{3, 3, 3, 3};
}
