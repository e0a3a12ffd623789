// TMediaPlayer: the device side, commands of the media control interface.
#include "MPlayer.h"

#include <algorithm>

// Registers EMCIDeviceError with the class system, so it can be created and named like the
// framework's other exception classes.
VODED_CLASS(EMCIDeviceError)

namespace {

// The device type names MCI_OPEN takes, by TMPDeviceTypes (none for dtAutoSelect).
const char* const kDeviceTypeNames[] = {
    nullptr,   "avivideo", "cdaudio",   "dat", "digitalvideo", "mmmovie",  "other",
    "overlay", "scanner",  "sequencer", "vcr", "videodisc",    "waveaudio"};

// Wraps names in double quotes for error messages, so a file name with spaces still reads as one
// name.
String Quoted(const String& S) {
  return "\"" + S + "\"";
}

}  // namespace

VODED_BEGIN_CLASS(TMediaPlayer)
    .Property("FileName", &TMediaPlayer::FileName, &TMediaPlayer::SetFileName)
    .Property("DeviceType", &TMediaPlayer::DeviceType, &TMediaPlayer::SetDeviceType)
    .Property("AutoOpen", &TMediaPlayer::AutoOpen, &TMediaPlayer::SetAutoOpen)
    .Property("AutoEnable", &TMediaPlayer::AutoEnable, &TMediaPlayer::SetAutoEnable)
    .Property("AutoRewind", &TMediaPlayer::AutoRewind, &TMediaPlayer::SetAutoRewind)
    .Property("Shareable", &TMediaPlayer::Shareable, &TMediaPlayer::SetShareable)
    .Property("Frames", &TMediaPlayer::Frames, &TMediaPlayer::SetFrames)
    .Property("VisibleButtons", &TMediaPlayer::VisibleButtons, &TMediaPlayer::SetVisibleButtons)
    .Property("EnabledButtons", &TMediaPlayer::EnabledButtons, &TMediaPlayer::SetEnabledButtons)
    .Property("ColoredButtons", &TMediaPlayer::ColoredButtons, &TMediaPlayer::SetColoredButtons)
    .Property("OnClick", &TMediaPlayer::OnClick)
    .Property("OnPostClick", &TMediaPlayer::OnPostClick)
    .Property("OnNotify", &TMediaPlayer::OnNotify) VODED_END_CLASS

    TMediaPlayer::~TMediaPlayer() {
  // The MCI_CLOSE below carries no MCI_NOTIFY and waits, so no MM_MCINOTIFY is posted for this
  // window afterwards. Clearing *FAlive lets a MouseUp still on the stack, whose click handler
  // freed the control, return without touching it.
  Destroying();
  // No notice may reach a window that is about to go.
  if (FDeviceID) mciSendCommandA(FDeviceID, MCI_CLOSE, MCI_WAIT, 0);
  FDeviceID = 0;
  *FAlive = false;
}

void TMediaPlayer::Loaded() {
  // The base Loaded runs first, so FileName, DeviceType and Shareable already hold their form
  // values when Open reads them; an open failure raises out of form loading.
  TCustomControl::Loaded();
  if (FAutoOpen) Open();
}

// --- errors ----------------------------------------------------------------------------------

String TMediaPlayer::ErrorMessage() const {
  // The text goes by FError, the code of the last command. When the system has no text for it, the
  // code is given as a number.
  if (!FError) return String();
  char text[MAXERRORLENGTH] = "";
  if (!mciGetErrorStringA(FError, text, sizeof text) || !text[0])
    return "media control error " + IntToStr(FError);
  return text;
}

// FError is stored first because ErrorMessage reads it. Trailing dots and spaces are cut so the
// message ends cleanly after "What: ", e.g. "Text. " becomes "Text".
void TMediaPlayer::Fail(const String& What, MCIERROR Code) {
  FError = Code;
  String reason = ErrorMessage();
  while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) reason.pop_back();
  throw EMCIDeviceError(What + ": " + reason);
}

String TMediaPlayer::DeviceName() const {
  // A file name wins over the device type; with neither, a generic phrase is used.
  if (!FFileName.empty()) return Quoted(FFileName);
  if (const char* type = kDeviceTypeNames[FDeviceType]) return Quoted(type);
  return "the media player";
}

// Every public command and query calls this first, because Seek, Status and Command send to
// FDeviceID without checking it.
void TMediaPlayer::CheckOpen(const char* What) const {
  if (!FDeviceID)
    throw EMCIDeviceError(String("Cannot ") + What + " " + DeviceName() + ": no device is open");
}

// Wine's wave and MIDI devices accept playing without any output device and only report the
// failure in the completion notice; say so at once instead.
void TMediaPlayer::CheckOutput(const char* What, bool Recording) {
  // Starts at 1 so that device kinds other than wave audio and the MIDI sequencer always pass;
  // MIDI recording is not counted either.
  UINT devices = 1;
  if (FDeviceKind == MCI_DEVTYPE_WAVEFORM_AUDIO)
    devices = Recording ? waveInGetNumDevs() : waveOutGetNumDevs();
  else if (FDeviceKind == MCI_DEVTYPE_SEQUENCER && !Recording)
    devices = midiOutGetNumDevs();
  if (devices == 0)
    throw EMCIDeviceError(String("Cannot ") + What + " " + DeviceName() +
                          ": there is no sound device");
}

// --- commands --------------------------------------------------------------------------------

DWORD TMediaPlayer::CommandFlags() {
  // By default FUseNotify is false, so every command asks for MCI_NOTIFY. After SetNotify(false),
  // only the next command goes without it. MCI_WAIT is added only after SetWait(true). Both
  // one-shot settings are cleared here, whether or not the command then succeeds.
  DWORD flags = 0;
  if (!FUseNotify || FNotify) flags |= MCI_NOTIFY;
  if (FUseWait && FWait) flags |= MCI_WAIT;
  FUseNotify = false;
  FUseWait = false;
  return flags;
}

void TMediaPlayer::SetNotify(bool Value) {
  FNotify = Value;
  FUseNotify = true;
}

void TMediaPlayer::SetWait(bool Value) {
  FWait = Value;
  FUseWait = true;
}

void TMediaPlayer::Command(const String& What, UINT Msg, DWORD Flags, void* Params) {
  // The code is kept in FError even on success (0), which is what Error() reports.
  FError = mciSendCommandA(FDeviceID, Msg, Flags, reinterpret_cast<DWORD_PTR>(Params));
  if (FError) Fail("Cannot " + What + " " + DeviceName(), FError);
}

DWORD TMediaPlayer::Status(DWORD Item, DWORD Track) {
  MCI_STATUS_PARMS p{};
  p.dwItem = Item;
  p.dwTrack = Track;
  // MCI_TRACK is added only for a nonzero Track, so the default Track 0 asks about the whole
  // media.
  DWORD flags = MCI_STATUS_ITEM | MCI_WAIT | (Track ? MCI_TRACK : 0);
  Command("read the status of", MCI_STATUS, flags, &p);
  return static_cast<DWORD>(p.dwReturn);
}

// Unlike Status, a failure is not raised. It reads as 0: no device kind, no recording, no
// ejecting.
DWORD TMediaPlayer::Capability(DWORD Item) {
  MCI_GETDEVCAPS_PARMS p{};
  p.dwItem = Item;
  if (mciSendCommandA(FDeviceID, MCI_GETDEVCAPS, MCI_GETDEVCAPS_ITEM | MCI_WAIT,
                      reinterpret_cast<DWORD_PTR>(&p)))
    return 0;
  return p.dwReturn;
}

void TMediaPlayer::Open() {
  // Only one device is open at a time; reopening first closes the previous one.
  if (FDeviceID) Close();
  const char* type = kDeviceTypeNames[FDeviceType];
  if (FFileName.empty() && !type)
    throw EMCIDeviceError("Cannot open the media player: it has no file name and no device type");
  MCI_OPEN_PARMSA p{};
  DWORD flags = MCI_WAIT;
  if (!FFileName.empty()) {
    p.lpstrElementName = FFileName.c_str();
    flags |= MCI_OPEN_ELEMENT;
  }
  if (type) {
    p.lpstrDeviceType = type;
    flags |= MCI_OPEN_TYPE;
  }
  if (FShareable) flags |= MCI_OPEN_SHAREABLE;
  // Device 0 with MCI_OPEN asks the system for a new device; its ID comes back in p.wDeviceID.
  FError = mciSendCommandA(0, MCI_OPEN, flags, reinterpret_cast<DWORD_PTR>(&p));
  if (FError) Fail("Cannot open " + DeviceName(), FError);
  FDeviceID = p.wDeviceID;
  // The capabilities are read once, at open. CheckOutput, StepBy and AutoButtonSet use them later
  // without asking the device again.
  FDeviceKind = Capability(MCI_GETDEVCAPS_DEVICE_TYPE);
  FCanRecord = Capability(MCI_GETDEVCAPS_CAN_RECORD) != 0;
  FCanEject = Capability(MCI_GETDEVCAPS_CAN_EJECT) != 0;
  AutoButtonSet();
}

// The ID is cleared before MCI_CLOSE is sent, so the control counts as closed even if closing
// fails; that failure is kept in FError and not raised.
void TMediaPlayer::Close() {
  if (!FDeviceID) return;
  const MCIDEVICEID id = FDeviceID;
  FDeviceID = 0;
  FDeviceKind = 0;
  FError = mciSendCommandA(id, MCI_CLOSE, MCI_WAIT, 0);
  Invalidate();
}

void TMediaPlayer::Play() {
  CheckOpen("play");
  CheckOutput("play", false);
  // Example: length 5000, position 5000, seek to start first. That seek passes flags 0, so the
  // one-shot Notify and Wait settings are left for the play command.
  if (FAutoRewind) {
    const int length = Length();
    if (length > 0 && Position() >= length) Seek(MCI_SEEK_TO_START, 0, 0);
  }
  MCI_PLAY_PARMS p{};
  // The window handle is the callback, so MM_MCINOTIFY reaches this control's Dispatch when
  // MCI_NOTIFY is set.
  p.dwCallback = reinterpret_cast<DWORD_PTR>(Handle());
  Command("play", MCI_PLAY, CommandFlags(), &p);
  AutoButtonSet();
}

void TMediaPlayer::Pause() {
  CheckOpen("pause");
  // The same button toggles: a paused device is resumed, and the one-shot flags go to the resume
  // command.
  if (Mode() == mpPaused) {
    Resume();
    return;
  }
  MCI_GENERIC_PARMS p{};
  p.dwCallback = reinterpret_cast<DWORD_PTR>(Handle());
  Command("pause", MCI_PAUSE, CommandFlags(), &p);
  AutoButtonSet();
}

void TMediaPlayer::Resume() {
  CheckOpen("resume");
  MCI_GENERIC_PARMS p{};
  p.dwCallback = reinterpret_cast<DWORD_PTR>(Handle());
  Command("resume", MCI_RESUME, CommandFlags(), &p);
  AutoButtonSet();
}

void TMediaPlayer::Stop() {
  CheckOpen("stop");
  MCI_GENERIC_PARMS p{};
  p.dwCallback = reinterpret_cast<DWORD_PTR>(Handle());
  Command("stop", MCI_STOP, CommandFlags(), &p);
  AutoButtonSet();
}

// Callers check that a device is open first. Negative targets are raised to 0, e.g.
// SetPosition(-20) seeks to 0.
void TMediaPlayer::Seek(DWORD Where, int To, DWORD Flags) {
  MCI_SEEK_PARMS p{};
  p.dwCallback = reinterpret_cast<DWORD_PTR>(Handle());
  p.dwTo = static_cast<DWORD>(std::max(To, 0));
  Command("seek in", MCI_SEEK, Where | Flags, &p);
}

void TMediaPlayer::Rewind() {
  CheckOpen("rewind");
  // Rewind and Previous send the same seek to the start.
  Seek(MCI_SEEK_TO_START, 0, CommandFlags());
  AutoButtonSet();
}

void TMediaPlayer::Next() {
  CheckOpen("go to the end of");
  Seek(MCI_SEEK_TO_END, 0, CommandFlags());
  AutoButtonSet();
}

void TMediaPlayer::Previous() {
  CheckOpen("go to the start of");
  Seek(MCI_SEEK_TO_START, 0, CommandFlags());
  AutoButtonSet();
}

void TMediaPlayer::SetPosition(int Value) {
  CheckOpen("seek in");
  Seek(MCI_TO, Value, CommandFlags());
  AutoButtonSet();
}

// Wave audio has no frames to step by, and some devices refuse to step: those seek instead.
void TMediaPlayer::StepBy(int Direction) {
  CheckOpen(Direction > 0 ? "step forward in" : "step back in");
  const DWORD flags = CommandFlags();
  // Example: Frames 0 and length 25000 step by 2500; a length under 10 still steps by 1.
  const int frames = FFrames > 0 ? FFrames : std::max(Length() / 10, 1);
  // Preset so that wave audio, which skips the step command, takes the seek branch below.
  FError = MCIERR_UNSUPPORTED_FUNCTION;
  if (FDeviceKind != MCI_DEVTYPE_WAVEFORM_AUDIO) {
    MCI_ANIM_STEP_PARMS p{};
    p.dwCallback = reinterpret_cast<DWORD_PTR>(Handle());
    p.dwFrames = static_cast<DWORD>(frames);
    FError =
        mciSendCommandA(FDeviceID, MCI_STEP,
                        flags | MCI_ANIM_STEP_FRAMES | (Direction < 0 ? MCI_ANIM_STEP_REVERSE : 0),
                        reinterpret_cast<DWORD_PTR>(&p));
  }
  if (FError == MCIERR_UNSUPPORTED_FUNCTION || FError == MCIERR_UNRECOGNIZED_COMMAND) {
    // Example: position 24000, stepping forward by 2500 gives 26500, clamped to the length 25000.
    // The seek reuses the flags already taken from CommandFlags.
    const int to = std::clamp(Position() + Direction * frames, 0, Length());
    Seek(MCI_TO, to, flags);
  } else if (FError) {
    Fail(String(Direction > 0 ? "Cannot step forward in " : "Cannot step back in ") + DeviceName(),
         FError);
  }
  AutoButtonSet();
}

void TMediaPlayer::Step() {
  StepBy(1);
}

void TMediaPlayer::Back() {
  StepBy(-1);
}

void TMediaPlayer::StartRecording() {
  CheckOpen("record with");
  CheckOutput("record with", true);
  MCI_RECORD_PARMS p{};
  p.dwCallback = reinterpret_cast<DWORD_PTR>(Handle());
  Command("record with", MCI_RECORD, CommandFlags(), &p);
  AutoButtonSet();
}

void TMediaPlayer::Eject() {
  CheckOpen("eject");
  MCI_SET_PARMS p{};
  p.dwCallback = reinterpret_cast<DWORD_PTR>(Handle());
  Command("eject", MCI_SET, CommandFlags() | MCI_SET_DOOR_OPEN, &p);
  AutoButtonSet();
}

// --- state -----------------------------------------------------------------------------------

TMPModes TMediaPlayer::Mode() {
  if (!FDeviceID) return mpNotReady;
  MCI_STATUS_PARMS p{};
  p.dwItem = MCI_STATUS_MODE;
  if (mciSendCommandA(FDeviceID, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT,
                      reinterpret_cast<DWORD_PTR>(&p)))
    return mpNotReady;
  const DWORD_PTR mode = p.dwReturn;
  // MCI_MODE_NOT_READY to MCI_MODE_OPEN run in the same order as TMPModes, so the offset is the
  // enum value; e.g. MCI_MODE_PAUSE is 5 past it, giving mpPaused. Any other value, or a failed
  // query, reads as mpNotReady.
  if (mode < MCI_MODE_NOT_READY || mode > MCI_MODE_OPEN) return mpNotReady;
  return static_cast<TMPModes>(mode - MCI_MODE_NOT_READY);
}

int TMediaPlayer::Position() {
  CheckOpen("read the position of");
  return static_cast<int>(Status(MCI_STATUS_POSITION));
}

int TMediaPlayer::Length() {
  CheckOpen("read the length of");
  return static_cast<int>(Status(MCI_STATUS_LENGTH));
}

int TMediaPlayer::Tracks() {
  CheckOpen("count the tracks of");
  return static_cast<int>(Status(MCI_STATUS_NUMBER_OF_TRACKS));
}

void TMediaPlayer::SetAutoEnable(bool Value) {
  FAutoEnable = Value;
  AutoButtonSet();
}

// While a device is open and AutoEnable is set, the buttons that make sense in its mode.
void TMediaPlayer::AutoButtonSet() {
  // With AutoEnable off or no device open, EnabledButtons is left as the program set it.
  if (!FAutoEnable || !FDeviceID) return;
  using B = TMPBtnType;
  const TButtonSet moves{B::btNext, B::btPrev, B::btStep, B::btBack};
  TButtonSet set;
  switch (Mode()) {
    case mpStopped:
    case mpOpen:
      set = moves + TButtonSet{B::btPlay};
      if (FCanRecord) set.Include(B::btRecord);
      break;
    case mpPlaying:
    case mpRecording:
    case mpSeeking:
      set = moves + TButtonSet{B::btPause, B::btStop};
      break;
    case mpPaused:
      set = moves + TButtonSet{B::btPlay, B::btPause, B::btStop};
      break;
    // A device that is not ready gets no buttons but Eject, when it can eject.
    case mpNotReady:
      break;
  }
  if (FCanEject) set.Include(B::btEject);
  SetEnabledButtons(set);
}

// Called from Dispatch after NotifyValue and the buttons have been updated for the notice.
void TMediaPlayer::DoNotify() {
  if (OnNotify) OnNotify(this);
}
