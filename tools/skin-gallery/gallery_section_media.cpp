// The media section: a media player over a short tone that the gallery writes itself, with a
// line saying what the player did last.
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "MPlayer.h"
#include "StdCtrls.h"
#include "gallery_sections.h"

namespace {

constexpr int SampleRate = 8000;
constexpr int ToneMilliseconds = 1200;

// A RIFF WAVE file of 8-bit mono PCM: a soft two-note chime, faded in and out.
std::vector<std::uint8_t> ChimeWave() {
  const int samples = SampleRate * ToneMilliseconds / 1000;
  std::vector<std::uint8_t> b;
  auto text = [&](const char* s) { b.insert(b.end(), s, s + 4); };
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  text("RIFF");
  u32(36 + static_cast<std::uint32_t>(samples));
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);           // PCM
  u16(1);           // mono
  u32(SampleRate);  // samples a second
  u32(SampleRate);  // bytes a second
  u16(1);           // block size
  u16(8);           // bits a sample
  text("data");
  u32(static_cast<std::uint32_t>(samples));
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / SampleRate;
    const double pitch = i < samples / 2 ? 660.0 : 880.0;
    const double fade = std::fmin(1.0, std::fmin(i, samples - i) / 400.0);
    const double v = 0.4 * fade * std::sin(2 * pi * pitch * t);
    b.push_back(static_cast<std::uint8_t>(128 + static_cast<int>(v * 127)));
  }
  return b;
}

// The tone's file, written when the section is made and removed with the player (which owns
// this and has closed its device by the time its components go).
class TToneFile : public TComponent {
 public:
  explicit TToneFile(TComponent* AOwner) : TComponent(AOwner) {
    char dir[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, dir);
    Path =
        std::string(dir) + "voded-gallery-chime-" + std::to_string(GetCurrentProcessId()) + ".wav";
    const std::vector<std::uint8_t> bytes = ChimeWave();
    if (FILE* f = std::fopen(Path.c_str(), "wb")) {
      Written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
      Written = std::fclose(f) == 0 && Written;
    }
  }
  ~TToneFile() override { DeleteFileA(Path.c_str()); }

  std::string Path;
  bool Written = false;
};

// Says what the player did last.
class TPlayerReport : public TComponent {
 public:
  TPlayerReport(TComponent* AOwner, TLabel* ALine) : TComponent(AOwner), Line(ALine) {}
  void Notify(TObject* Sender) {
    auto* player = static_cast<TMediaPlayer*>(Sender);
    const char* how = player->NotifyValue() == nvSuccessful ? "finished"
                      : player->NotifyValue() == nvAborted  ? "stopped"
                      : player->NotifyValue() == nvFailure  ? "failed"
                                                            : "was replaced by another";
    Line->SetCaption(String("The last command ") + how + ".");
  }
  TLabel* Line;
};

}  // namespace

int AddMediaSection(TWinControl* Parent, int Left, int Top) {
  auto* player = new TMediaPlayer(Parent);
  player->SetParent(Parent);
  player->SetBounds(Left, Top, 253, 30);
  auto* line = new TLabel(Parent);
  line->SetParent(Parent);
  line->SetBounds(Left, Top + 38, 330, 16);
  auto* report = new TPlayerReport(player, line);
  player->OnNotify = MakeMethod<&TPlayerReport::Notify>(report);

  auto* tone = new TToneFile(player);
  if (!tone->Written) {
    line->SetCaption("Could not write the chime to " + tone->Path);
    return 54;
  }
  player->SetFileName(tone->Path);
  try {
    player->Open();
    line->SetCaption("A chime of " + IntToStr(player->Length()) +
                     " ms that the gallery wrote; press Play.");
  } catch (const EMCIDeviceError& e) {
    line->SetCaption(e.Message());
  }
  return 54;
}
