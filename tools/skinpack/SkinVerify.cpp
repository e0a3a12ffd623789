/*
 * Verifies a skin package by loading its definition member into an INI view and checking each
 * picture it names against a frame count and margins derived for that key. VerifySkin builds a
 * Verifier that appends to a caller-owned VerifyReport. Run parses the definition, then runs the
 * button, section, caption-button, border and catch-all passes in turn. Every pass reaches
 * pictures through Picture, which remembers each section and key pair, and Load, which reads and
 * decodes each member file once. So a member named by several keys is decoded and counted once,
 * and its load error is recorded only under the first key that reaches it.
 */
#include "SkinVerify.h"

#include <algorithm>
#include <map>
#include <optional>

#include "BmpCodec.h"
#include "Vuvadidini.h"

namespace {

// How a section's picture is laid out and cut.
struct Layout {
  // Number of equal frames the picture is cut into; Check treats any value below 1 as one frame.
  int Frames = 1;
  // When true, frames are stacked top to bottom and the height is divided; otherwise they sit side
  // by side and the width is divided.
  bool Stacked = false;
  // Margins: left, top, right, bottom.
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class Verifier {
 public:
  Verifier(TSkinReader& reader, VerifyReport& report) : FReader(reader), FReport(report) {}

  // Records one error and stops early when the definition is missing or has no sections; otherwise
  // every pass runs and only adds to the report.
  void Run();

 private:
  void Error(const std::string& text) { FReport.Errors.push_back(text); }
  void Warn(const std::string& text) { FReport.Warnings.push_back(text); }

  // The picture a key names, loaded once; null when the key is empty or the
  // picture is unusable (an error is recorded).
  const BmpCodec::Image* Picture(const String& section, const String& key);
  // Takes the file part of value, reads and decodes that member once per lower-cased file name,
  // and records an error for a wrong extension, a missing member or a decode failure.
  const BmpCodec::Image* Load(const String& section, const String& key, const String& value);
  void Check(const String& section, const String& key, const Layout& layout);
  // Reads the four margin keys of section, each defaulting to 0, paired with the given frame
  // count; Stacked stays false.
  Layout Margins(const String& section, int frames) const;
  void CheckSections();
  void CheckButtons();
  void CheckCaptionButtons();
  void CheckBorders();
  void CheckAllNames();

  TSkinReader& FReader;
  VerifyReport& FReport;
  TQuickIni FIni;
  // Decoded pictures keyed by lower-cased file name; an empty optional marks a member that was
  // missing or failed to decode, so it is never read again.
  std::map<String, std::optional<BmpCodec::Image>> FPictures;
  // Result per lower-cased "section|key" pair, null results included, so a key reached by two
  // passes is judged once.
  std::map<String, const BmpCodec::Image*> FVisited;
};

// Keeps only the text after the last backslash, slash or colon, e.g. skins\a\Face.bmp gives
// Face.bmp.
String FilePart(const String& name) {
  const auto slash = name.find_last_of("\\/:");
  return slash == String::npos ? name : name.substr(slash + 1);
}

// Compares case-sensitively, so a value ending in ".BMP" is reported by Load as not ending in
// ".bmp".
bool EndsWithBmp(const String& name) {
  return name.size() >= 4 && name.compare(name.size() - 4, 4, ".bmp") == 0;
}

const BmpCodec::Image* Verifier::Picture(const String& section, const String& key) {
  const String value = FIni.ReadString(section, key, "");
  // An empty or absent value returns null without recording an error or caching the visit.
  if (value.empty()) return nullptr;
  // Each key is judged once, however many checks ask for it.
  const String visit = LowerCase(section) + "|" + LowerCase(key);
  if (const auto seen = FVisited.find(visit); seen != FVisited.end()) return seen->second;
  const BmpCodec::Image* image = Load(section, key, value);
  FVisited.emplace(visit, image);
  return image;
}

const BmpCodec::Image* Verifier::Load(const String& section, const String& key,
                                      const String& value) {
  const String where = "[" + section + "] " + key + "=" + value;
  const String file = FilePart(value);
  if (!EndsWithBmp(file)) {
    Error(where + ": the engine reads only names ending in \".bmp\"");
    return nullptr;
  }
  // Lookup by lower-cased file name, so FACE.bmp and face.bmp share one cache entry.
  auto found = FPictures.find(LowerCase(file));
  if (found == FPictures.end()) {
    TMemoryStream member;
    // An empty result stream is taken as a missing member, whatever made it empty.
    FReader.readfile(file, &member);
    std::optional<BmpCodec::Image> image;
    if (member.Size() == 0) {
      Error(where + ": no such member in the package");
    } else {
      try {
        image = BmpCodec::Decode({static_cast<const std::uint8_t*>(member.Memory()),
                                  static_cast<std::size_t>(member.Size())});
        // Counts distinct decoded files rather than keys, since this runs only on a cache miss.
        ++FReport.PicturesChecked;
      } catch (const std::exception& e) {
        Error(where + ": the picture does not load (" + e.what() + ")");
      }
    }
    // The optional is cached even when empty, so later keys naming the same file get null with no
    // second read and no second error.
    found = FPictures.emplace(LowerCase(file), std::move(image)).first;
  }
  return found->second ? &*found->second : nullptr;
}

Layout Verifier::Margins(const String& section, int frames) const {
  Layout l;
  l.Frames = frames;
  l.Left = FIni.ReadInteger(section, "LeftWidth", 0);
  l.Top = FIni.ReadInteger(section, "TopHeight", 0);
  l.Right = FIni.ReadInteger(section, "RightWidth", 0);
  l.Bottom = FIni.ReadInteger(section, "BottomHeight", 0);
  return l;
}

void Verifier::Check(const String& section, const String& key, const Layout& layout) {
  const BmpCodec::Image* image = Picture(section, key);
  if (!image) return;
  const String where = "[" + section + "] " + key + " " + FIni.ReadString(section, key, "") + " (" +
                       std::to_string(image->Width) + " x " + std::to_string(image->Height) + ")";
  // A frame count read as 0 from an absent key still counts as one frame, so the division below
  // never divides by zero.
  const int frames = std::max(layout.Frames, 1);
  const int along = layout.Stacked ? image->Height : image->Width;
  // Example: width 100 with 5 frames gives frames 20 wide; width 102 stops here with one error and
  // the margin checks are skipped.
  if (along % frames != 0) {
    Error(where + ": " + std::to_string(frames) + " frames do not divide the " +
          (layout.Stacked ? "height" : "width") + " " + std::to_string(along));
    return;
  }
  const int fw = layout.Stacked ? image->Width : image->Width / frames;
  const int fh = layout.Stacked ? image->Height / frames : image->Height;
  // The margin tests are independent, so one picture can record the negative, horizontal and
  // vertical errors together.
  if (layout.Left < 0 || layout.Right < 0 || layout.Top < 0 || layout.Bottom < 0)
    Error(where + ": a margin is negative");
  // Example: frame width 20 with LeftWidth 12 and RightWidth 10 reports 22 exceeding 20.
  if (layout.Left + layout.Right > fw)
    Error(where + ": left and right margins " + std::to_string(layout.Left) + " + " +
          std::to_string(layout.Right) + " exceed the frame width " + std::to_string(fw));
  if (layout.Top + layout.Bottom > fh)
    Error(where + ": top and bottom margins " + std::to_string(layout.Top) + " + " +
          std::to_string(layout.Bottom) + " exceed the frame height " + std::to_string(fh));
}

void Verifier::CheckSections() {
  // Image sections with the frame counts the loader fixes after reading.
  struct Fixed {
    const char* Section;
    int Frames;  // 0: the section's own key decides
  };
  const Fixed fixed[] = {
      {"StatusBarEdges", 3},
      {"ToolBars", 5},
      {"ComboButton", 4},
      {"SunkEdge", 4},
      {"ExtraImages", 5},
      {"MenuItem", 5},
      {"MenuBackground", 1},
      {"Scrollbar", 23},
      {"HorzScroll", 4},
      {"VertScroll", 4},
      {"GroupBoxEdge", 2},
      {"GroupBox", 1},
      {"Tabs", 5},
      {"Trackbar.ThumbHorz", 5},
      {"Trackbar.ThumbVert", 5},
      {"Trackbar.ThumbLeft", 5},
      {"Trackbar.ThumbRight", 5},
      {"Trackbar.ThumbUp", 5},
      {"Trackbar.ThumbDown", 5},
      {"Track", 1},
      {"TRACKVERT", 1},
  };
  // Each listed section's Image key is checked with that section's own margin keys; a section with
  // no Image key is skipped silently by Picture.
  for (const Fixed& f : fixed) Check(f.Section, "Image", Margins(f.Section, f.Frames));

  Layout pane = Margins("Tab.Pane", 1);
  // Each Tab.Pane margin is clamped to at most 4 before checking, so a larger value in the
  // definition is judged as 4.
  for (int* m : {&pane.Left, &pane.Top, &pane.Right, &pane.Bottom}) *m = std::min(*m, 4);
  Check("Tab.Pane", "Image", pane);
  (void)Picture("Tabs", "Border");

  // A missing or zero Frame key means 5 header frames.
  const int headerFrames = FIni.ReadInteger("Headerbar", "Frame", 0);
  Check("Headerbar", "Image", Margins("Headerbar", headerFrames == 0 ? 5 : headerFrames));
  Check("Progress.Chunk", "Image",
        Margins("Progress.Chunk", FIni.ReadInteger("Progress.Chunk", "Frame", 0)));
  // A nonzero Style means one frame; zero or absent means two.
  Check("Progress", "Bitmap",
        Margins("Progress", FIni.ReadInteger("Progress", "Style", 0) ? 1 : 2));
  for (const char* thumb : {"HorzScrollThumb", "VertScrollThumb"})
    Check(thumb, "Image", Margins(thumb, FIni.ReadInteger(thumb, "FrameCount", 3)));
  for (const char* updown : {"UpDown.Horz", "UpDown.Vert"}) {
    Check(updown, "Image", Margins(updown, 8));
    // The glyph picture is cut into 8 frames with no margins.
    Check(updown, "GlyphImage", Layout{8});
  }
  // Only the width is tested, against 12 columns (three buttons of four frames); the height is not
  // checked.
  if (const BmpCodec::Image* mdi = Picture("MDICONTROLS", "Image")) {
    if (mdi->Width % 12 != 0)
      Error("[MDICONTROLS] Image: the width " + std::to_string(mdi->Width) +
            " does not split into three buttons of four frames");
  }
}

void Verifier::CheckButtons() {
  Check("Buttons", "Bitmap", Margins("Buttons", 5));
  for (const char* kind : {"Check", "Radio"}) {
    const String key = String(kind) + "Button";
    const BmpCodec::Image* image = Picture("Buttons", key);
    if (!image) continue;
    int frames = FIni.ReadInteger("Buttons", key + "Frame", 0);
    // Without a frame key, frames are taken as 13 wide for pictures under 16 high and 16 wide
    // otherwise, with at least 4: 65 x 13 gives 5 frames, 32 x 16 gives max(2, 4) = 4.
    if (frames == 0) frames = std::max(image->Width / (image->Height < 16 ? 13 : 16), 4);
    Check("Buttons", key, Layout{frames});
  }
}

void Verifier::CheckCaptionButtons() {
  TStringList sections;
  FIni.ReadSections(&sections);
  for (int i = 0; i < sections.Count(); ++i) {
    const String name = sections.Get(i);
    const String upper = UpperCase(name);
    // Only sections whose upper-cased name starts with BUTTON are taken, leaving out the plain
    // Button, Buttons and the radio and check box sections.
    if (upper.rfind("BUTTON", 0) != 0 || upper == "BUTTON" || upper == "BUTTONS" ||
        upper == "BUTTON.RADIO" || upper == "BUTTON.CHECKBOX")
      continue;
    const BmpCodec::Image* image = Picture(name, "ButtonImage");
    if (!image) continue;
    int frames = FIni.ReadInteger(name, "frame", 0);
    if (frames == 0) {
      // Width over height picks the default: 57 x 19 gives 3.0, so 3 frames; 120 x 20 gives 6.0,
      // so 6. The height is floored at 1 to avoid dividing by zero.
      frames = image->Width / double(std::max(image->Height, 1)) <= 3.8 ? 3 : 6;
      // A negative Action forces 6 frames whatever the ratio.
      if (FIni.ReadInteger(name, "Action", 0) < 0) frames = 6;
    }
    Check(name, "ButtonImage", Layout{frames});
  }
}

void Verifier::CheckBorders() {
  for (const char* side : {"Left", "Right", "Top", "Bottom"}) {
    const String s = side;
    const bool vertical = s == "Left" || s == "Right";
    Layout l;
    l.Frames = FIni.ReadInteger("Personality", s + "Frame", 1);
    // Left and Right pictures lay frames across the width and Top and Bottom stack them, so the
    // end heights become top and bottom margins for the vertical sides and left and right margins
    // for the horizontal ones.
    l.Stacked = !vertical;
    const int first = FIni.ReadInteger("Personality", s + "TopHeight", 0);
    const int last = FIni.ReadInteger("Personality", s + "BotHeight", 0);
    (vertical ? l.Top : l.Left) = first;
    (vertical ? l.Bottom : l.Right) = last;
    Check("Personality", s, l);
  }
  // TextBack has two frames side by side; menuBar has two stacked frames, with tile margins
  // defaulting to 1.
  Check("Personality", "TextBack",
        Layout{2, false, FIni.ReadInteger("Personality", "TXTBackleft", 0), 0,
               FIni.ReadInteger("Personality", "TXTBackRight", 0), 0});
  Check("Personality", "menuBar",
        Layout{2, true, FIni.ReadInteger("Personality", "TileLeftMenu", 1), 0,
               FIni.ReadInteger("Personality", "TileRightMenu", 1), 0});
}

// Any other value naming a picture must name one that is there and loads.
void Verifier::CheckAllNames() {
  TStringList sections, lines;
  FIni.ReadSections(&sections);
  for (int i = 0; i < sections.Count(); ++i) {
    FIni.ReadSection(sections.Get(i), &lines);
    for (int k = 0; k < lines.Count(); ++k) {
      const String value = FIni.ReadString(sections.Get(i), lines.Get(k), "");
      // The suffix test here ignores case; Load then rejects any value whose last four characters
      // are not exactly ".bmp". Keys already judged by earlier passes are answered from FVisited.
      if (value.size() >= 4 && LowerCase(value.substr(value.size() - 4)) == ".bmp")
        (void)Picture(sections.Get(i), lines.Get(k));
    }
  }
}

void Verifier::Run() {
  TMemoryStream text;
  String name;
  // name receives the definition's member name, used in the error below.
  FReader.readIni(".ini", &text, name);
  if (text.Size() == 0) {
    Error("the package has no definition (no member name contains \".ini\")");
    return;
  }
  FIni.LoadFromStream(&text);
  TStringList sections;
  FIni.ReadSections(&sections);
  if (sections.Count() == 0) {
    Error("the definition " + name + " has no sections");
    return;
  }
  // Stray lines only warn and do not stop the checks.
  for (const String& line : FIni.Lines())
    if (line.find('=') == String::npos && !(line.front() == '[' && line.back() == ']'))
      Warn("the definition line \"" + line + "\" is neither a header nor a key");
  // Pass order decides which key a shared member's load error is reported under, since Load
  // records it once.
  CheckButtons();
  CheckSections();
  CheckCaptionButtons();
  CheckBorders();
  CheckAllNames();
}

}  // namespace

// Returns the report by value; an empty Errors list means the package passed.
VerifyReport VerifySkin(TSkinReader& Reader) {
  VerifyReport report;
  Verifier(Reader, report).Run();
  return report;
}
