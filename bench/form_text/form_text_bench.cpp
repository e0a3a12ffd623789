// Form descriptions the size of the monitor's: twenty components with typical properties and
// a stored skin of 200 KB as hexadecimal text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "FormText.h"

namespace {

// Components carrying the properties registered at the end of the file, plus a binary SkinStream
// that only ReadStream reads; the form and all its parts are of this type.
class TBenchPart : public TComponent {
  VODED_DECLARE_CLASS(TBenchPart, TComponent)
 public:
  using TComponent::TComponent;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  String Caption;
  bool Enabled = true;
  std::vector<uint8_t> Stream;

 protected:
  void DefineProperties(TFiler* Filer) override {
    Filer->DefineBinaryProperty("SkinStream", MakeMethod<&TBenchPart::ReadStream>(this), nullptr,
                                false);
  }

 private:
  // Sizes Stream to the whole stream and reads it in one call; an empty stream leaves Stream empty
  // and skips ReadBuffer.
  void ReadStream(TStream* S) {
    Stream.resize(static_cast<size_t>(S->Size()));
    if (!Stream.empty()) S->ReadBuffer(Stream.data(), static_cast<int32_t>(Stream.size()));
  }
};

class TBenchForm : public TBenchPart {
  VODED_DECLARE_CLASS(TBenchForm, TBenchPart)
 public:
  using TBenchPart::TBenchPart;
};

// Part i sits at Left 3i and Top 7i. SkinData1 holds skinBytes bytes in hexadecimal, 32 per
// indented line, and byte i is the low 8 bits of i*7: for i = 40 that is 280, written "18".
String Description(size_t skinBytes) {
  String text = "object BenchForm: TBenchForm\n  Caption = 'VoDED Monitor'\n";
  for (int i = 0; i < 20; ++i) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "  object Part%d: TBenchPart\n    Left = %d\n    Top = %d\n    Width = 91\n"
                  "    Height = 22\n    Caption = '12.0000'\n    Enabled = False\n  end\n",
                  i, i * 3, i * 7);
    text += buf;
  }
  text += "  object SkinData1: TBenchPart\n    SkinStream = {\n";
  static const char hex[] = "0123456789ABCDEF";
  for (size_t i = 0; i < skinBytes; ++i) {
    if (i % 32 == 0) text += "      ";
    text += hex[(i * 7) >> 4 & 15];
    text += hex[(i * 7) & 15];
    // A byte count that is not a multiple of 32 leaves the last line unended before the closing
    // brace.
    if (i % 32 == 31) text += '\n';
  }
  text += "}\n  end\nend\n";
  return text;
}

void ReadForm(benchmark::State& state) {
  // Registration lets ReadComponentText create the parts by class name; the text is built once,
  // outside the timed loop.
  RegisterClasses({TBenchPart::StaticClass(), TBenchForm::StaticClass()});
  const String text = Description(static_cast<size_t>(state.range(0)));
  // Each iteration reads into a fresh form, so no iteration sees components left by an earlier
  // read.
  for (auto _ : state) {
    TBenchForm form(nullptr);
    ReadComponentText(text, &form);
    benchmark::DoNotOptimize(form.ComponentCount());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
// Arg 0 gives an empty SkinStream; 200 * 1024 gives the 200 KB skin.
BENCHMARK(ReadForm)->Arg(0)->Arg(200 * 1024)->Unit(benchmark::kMicrosecond);

}  // namespace

VODED_BEGIN_CLASS(TBenchPart)
    .Property("Left", &TBenchPart::Left)
    .Property("Top", &TBenchPart::Top)
    .Property("Width", &TBenchPart::Width)
    .Property("Height", &TBenchPart::Height)
    .Property("Caption", &TBenchPart::Caption)
    .Property("Enabled", &TBenchPart::Enabled) VODED_END_CLASS VODED_CLASS(TBenchForm)
