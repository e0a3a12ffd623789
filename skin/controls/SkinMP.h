// SkinMP: media player controls painted from the skin.
//
// A media player draws its own row of buttons and offers no hook into that drawing, so its
// control skin lays a panel of its own exactly over the control and paints the buttons there
// from the skin's [Buttons] image, with the player's glyphs on top. Presses on the panel are
// handed on to the control, which runs the button's command as if it had been clicked itself.
// The panel follows the control's bounds and visibility, and goes with the control.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "ExtCtrls.h"
#include "Winsubclass.h"

class TSkinMP;

// The player's buttons, in the player's own order, and the three looks of a glyph.
constexpr int MPSkinButtonCount = 9;
constexpr std::uint8_t MPNoButton = 9;  // FindButton's answer when no button is hit
enum class TMPSkinGlyph { mgEnabled, mgDisabled, mgColored };

class TWMediaPlayer : public TCustomPanel {
  VODED_DECLARE_CLASS(TWMediaPlayer, TCustomPanel)

 public:
  explicit TWMediaPlayer(TComponent* AOwner);
  ~TWMediaPlayer() override;

  // Covers Control and takes its look from Skin.
  void Attach(TSkinMP* Skin, TControl* Control);
  // Takes Control's left, top, width and height.
  void SetPosition(TControl* Control);
  // The 27 glyphs from the program's resources ("EN_MPPLAY", "DI_MPPLAY", "CL_MPPLAY", ...);
  // a missing one stays empty and its button shows only its frame.
  void LoadBitmaps();
  void DestroyBitmaps();
  // The visible button whose column holds X (a shared boundary belongs to the left button);
  // MPNoButton when none does. Also kept in FHitButton.
  std::uint8_t FindButton(int X);
  void DrawButton(TCanvas* Canvas, int Button, const RECT& Rect);

  struct TButton {
    bool BtnVisible = false;
    bool BtnEnabled = false;
    bool BtnColored = false;
    std::array<std::unique_ptr<TBitmap>, 3> BtnGlyphs;  // by TMPSkinGlyph
  };
  std::array<TButton, MPSkinButtonCount> FButtons;
  int FVisibleCount = 0;
  TSkinData* FSkinData = nullptr;
  bool FMouseDown = false;
  std::uint8_t FPressedButton = MPNoButton;
  std::uint8_t FHitButton = MPNoButton;
  int FButtonWidth = 0;
  TControl* FMediaPlayer = nullptr;
  TSkinMP* FSkinControl = nullptr;

 protected:
  void Paint() override;
  void Dispatch(TMessage& Message) override;
  void WMLButtonDown(TMessage& Message);
  void WMLButtonUp(TMessage& Message);
  void WMCancelMode(TMessage& Message);

 private:
  // Re-reads the player's three button sets; the number of visible buttons.
  int ReadButtons();
  // Cleared when the panel goes: the player's click handler may free it.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

class TSkinMP : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinMP, TSkinControl)

 public:
  explicit TSkinMP(TComponent* AOwner);
  // Frees the panel when it is still there: a control destroyed on its own takes it along.
  ~TSkinMP() override;

  void Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
            bool ChangeColor) override;
  void Unsubclass() override;
  void AfterProc(TMessage& Message) override;
  // The panel is painted anew from the changed skin.
  void SkinChange() override;

  TWMediaPlayer* FPlayer = nullptr;

 protected:
  // The form skin that owns the panel may free it first.
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void FreePlayer();
  void PlaceAbove();
};
