// MPlayer: TMediaPlayer, a media player over the media control interface (winmm's MCI): it
// opens a file or device, plays, pauses, stops, seeks, steps, records and ejects, and draws
// its own row of nine buttons that run those commands when clicked.
//
// A command the device refuses raises EMCIDeviceError with the system's text of the error.
// Completion notices (MM_MCINOTIFY) come to the control's window and call OnNotify.
#pragma once

#include <windows.h>

#include <mmsystem.h>

#include <array>
#include <memory>

#include "Controls.h"

// The button kinds. Scoped: btNext and btPrev are also up-down button names (ComCtrls).
enum class TMPBtnType {
  btPlay,
  btPause,
  btStop,
  btNext,
  btPrev,
  btStep,
  btBack,
  btRecord,
  btEject
};
VODED_ENUM_INFO(TMPBtnType, btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord,
                btEject)
using TButtonSet = TSet<TMPBtnType>;
constexpr int MPButtonCount = 9;
// Each button's glyph comes in three kinds, from the program's bitmap resources named
// "EN_MPPLAY", "DI_MPPLAY", "CL_MPPLAY" and so on; olive is their transparent colour.
enum class TMPGlyph { mgEnabled, mgDisabled, mgColored };

VODED_ENUM(TMPModes, mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen)
VODED_ENUM(TMPNotifyValues, nvSuccessful, nvSuperseded, nvAborted, nvFailure)
VODED_ENUM(TMPDeviceTypes, dtAutoSelect, dtAVIVideo, dtCDAudio, dtDAT, dtDigitalVideo, dtMMMovie,
           dtOther, dtOverlay, dtScanner, dtSequencer, dtVCR, dtVideodisc, dtWaveAudio)

// A command of the media control interface failed; the message says which and why.
VODED_EXCEPTION(EMCIDeviceError, Exception)

class TMediaPlayer;
using TMPBtnClick = TDelegate<void(TObject* Sender, TMPBtnType Button, bool& DoDefault)>;
using TMPPostEvent = TDelegate<void(TObject* Sender, TMPBtnType Button)>;

class TMediaPlayer : public TCustomControl {
  VODED_DECLARE_CLASS(TMediaPlayer, TCustomControl)
 public:
  explicit TMediaPlayer(TComponent* AOwner);
  ~TMediaPlayer() override;

  // --- the device
  const String& FileName() const { return FFileName; }
  void SetFileName(const String& Value) { FFileName = Value; }
  TMPDeviceTypes DeviceType() const { return FDeviceType; }
  void SetDeviceType(TMPDeviceTypes Value) { FDeviceType = Value; }
  // Opens the device when the form has been read.
  bool AutoOpen() const { return FAutoOpen; }
  void SetAutoOpen(bool Value) { FAutoOpen = Value; }
  // The buttons' EnabledButtons follow the mode while a device is open.
  bool AutoEnable() const { return FAutoEnable; }
  void SetAutoEnable(bool Value);
  // Play starts over from the beginning when the position is at the end.
  bool AutoRewind() const { return FAutoRewind; }
  void SetAutoRewind(bool Value) { FAutoRewind = Value; }
  bool Shareable() const { return FShareable; }
  void SetShareable(bool Value) { FShareable = Value; }

  void Open();
  void Close();
  void Play();
  // Pauses; a paused device resumes.
  void Pause();
  void Resume();
  void Stop();
  // Without tracks: to the end and to the start.
  void Next();
  void Previous();
  // Forward and back by Frames.
  void Step();
  void Back();
  void Rewind();
  void StartRecording();
  void Eject();

  bool Opened() const { return FDeviceID != 0; }
  MCIDEVICEID DeviceID() const { return FDeviceID; }
  TMPModes Mode();
  // In the device's time format (milliseconds for wave audio).
  int Position();
  void SetPosition(int Value);
  int Length();
  int Tracks();
  int Frames() const { return FFrames; }
  void SetFrames(int Value) { FFrames = Value; }
  // The last command's error code and its text (0 and empty when it worked).
  MCIERROR Error() const { return FError; }
  String ErrorMessage() const;

  // Applies to the next command only: ask for a completion notice (set by default), or wait
  // until the command has finished.
  bool Notify() const { return FNotify; }
  void SetNotify(bool Value);
  bool Wait() const { return FWait; }
  void SetWait(bool Value);
  // How the command of the last notice ended.
  TMPNotifyValues NotifyValue() const { return FNotifyValue; }

  // --- the buttons
  TButtonSet VisibleButtons() const { return FVisibleButtons; }
  void SetVisibleButtons(TButtonSet Value);
  TButtonSet EnabledButtons() const { return FEnabledButtons; }
  void SetEnabledButtons(TButtonSet Value);
  TButtonSet ColoredButtons() const { return FColoredButtons; }
  void SetColoredButtons(TButtonSet Value);
  // The visible button at X of the client area; false when none is there.
  bool ButtonAt(int X, TMPBtnType& Button);

  // A button was clicked; leaving DoDefault true runs its command afterwards.
  TMPBtnClick OnClick;
  // After a clicked button's command ran.
  TMPPostEvent OnPostClick;
  // A command asked to notify has finished (NotifyValue says how).
  TNotifyEvent OnNotify;

 protected:
  void Paint() override;
  void Dispatch(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Loaded() override;
  virtual void Click(TMPBtnType Button, bool& DoDefault);
  virtual void PostClick(TMPBtnType Button);
  virtual void DoNotify();

 private:
  struct TGlyphs {
    std::array<std::unique_ptr<TBitmap>, 3> Kind;  // by TMPGlyph
  };
  void LoadGlyphs();
  void DrawButton(TCanvas* Canvas, TMPBtnType Button, const RECT& Rect);
  int ButtonWidth();
  void RunDefault(TMPBtnType Button);
  void EndPress();
  // "\"file\"", or the device type, for messages.
  String DeviceName() const;
  // Flags for the next command (MCI_NOTIFY, MCI_WAIT), which also ends the one-shot settings.
  DWORD CommandFlags();
  // Sends a command to the open device; raises EMCIDeviceError on failure.
  void Command(const String& What, UINT Msg, DWORD Flags, void* Params);
  void CheckOpen(const char* What) const;
  void CheckOutput(const char* What, bool Recording);
  DWORD Status(DWORD Item, DWORD Track = 0);
  DWORD Capability(DWORD Item);
  void Seek(DWORD Where, int To, DWORD Flags);
  void StepBy(int Direction);
  void AutoButtonSet();
  [[noreturn]] void Fail(const String& What, MCIERROR Code);

  String FFileName;
  TMPDeviceTypes FDeviceType = TMPDeviceTypes::dtAutoSelect;
  bool FAutoOpen = false;
  bool FAutoEnable = true;
  bool FAutoRewind = true;
  bool FShareable = false;
  MCIDEVICEID FDeviceID = 0;
  UINT FDeviceKind = 0;  // MCI_DEVTYPE_* of the open device
  bool FCanRecord = false;
  bool FCanEject = false;
  int FFrames = 0;
  MCIERROR FError = 0;
  bool FNotify = true;
  bool FUseNotify = false;
  bool FWait = false;
  bool FUseWait = false;
  TMPNotifyValues FNotifyValue = nvSuccessful;

  TButtonSet FVisibleButtons;
  TButtonSet FEnabledButtons;
  TButtonSet FColoredButtons;
  std::array<TGlyphs, MPButtonCount> FGlyphs;
  bool FMouseDown = false;
  bool FPressedLook = false;  // the mouse is still over the pressed button
  int FPressed = -1;          // index of the pressed button, -1 none
  // Cleared when the control goes: a click handler may free it.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
