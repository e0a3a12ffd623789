/*
 * Runs the monitor window. The constructor reads the form description, registers with the
 * MonitorLink, and restores the saved controller name and window position. After that the timer
 * sends status requests while the name is not being edited, and the link posts kWmStatusChanged.
 * The handler copies the link's snapshot into FShown, which the labels, both pictures and the
 * status history read. The set-up button and Enter switch name editing on and off, and ending it
 * takes the typed name; closing saves the position and name and frees the form.
 */
#include "form_monitor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host_lookup.h"
#include "number_label.h"
#include "settings.h"
#include "status_history_log.h"
#include "status_request.h"
#include "version_text.h"

using namespace voded;

// Lists each component and handler under the name the form description uses, so that reading the
// description can link them.
VODED_BEGIN_CLASS(TFormMonitor)
    .Field("PaintBoxVoDEDStatus", &TFormMonitor::PaintBoxVoDEDStatus)
    .Field("LabelZ", &TFormMonitor::LabelZ)
    .Field("Label3", &TFormMonitor::Label3)
    .Field("Label2", &TFormMonitor::Label2)
    .Field("LabelY", &TFormMonitor::LabelY)
    .Field("LabelX", &TFormMonitor::LabelX)
    .Field("Label1", &TFormMonitor::Label1)
    .Field("LabelCurrentRPM", &TFormMonitor::LabelCurrentRPM)
    .Field("LabelRPM", &TFormMonitor::LabelRPM)
    .Field("PaintBoxStatus", &TFormMonitor::PaintBoxStatus)
    .Field("LabelMode", &TFormMonitor::LabelMode)
    .Field("LabelVersion", &TFormMonitor::LabelVersion)
    .Field("Panel1", &TFormMonitor::Panel1)
    .Field("SpeedButtonSetup", &TFormMonitor::SpeedButtonSetup)
    .Field("LabelComputer", &TFormMonitor::LabelComputer)
    .Field("EditRemoteComputerName", &TFormMonitor::EditRemoteComputerName)
    .Field("Timer1", &TFormMonitor::Timer1)
    .Field("ImageListVoDEDStatus", &TFormMonitor::ImageListVoDEDStatus)
    .Field("ImageListStatus", &TFormMonitor::ImageListStatus)
    .Field("SkinData1", &TFormMonitor::SkinData1)
    .Method<&TFormMonitor::Timer1Timer>("Timer1Timer")
    .Method<&TFormMonitor::PaintBoxVoDEDStatusPaint>("PaintBoxVoDEDStatusPaint")
    .Method<&TFormMonitor::PaintBoxStatusPaint>("PaintBoxStatusPaint")
    .Method<&TFormMonitor::SpeedButtonSetupClick>("SpeedButtonSetupClick")
    .Method<&TFormMonitor::EditRemoteComputerNameKeyDown>("EditRemoteComputerNameKeyDown")
    .Method<&TFormMonitor::FormClose>("FormClose") VODED_END_CLASS

    namespace {
  constexpr char kMonitorName[] = "RaZEVUdurera";
  constexpr char kSettingsWindow[] = "Window";
  constexpr char kKeyLeft[] = "Left";
  constexpr char kKeyTop[] = "Top";
  constexpr char kKeyRemoteName[] = "RemoteComputerName";
  // Appended to the caption once, on the first failed history write.
  constexpr char kHistoryNotice[] = " - the status history cannot be written";

  // Only a real change is passed to the control.
  void SetEnabledWhenDiffers(TControl * Control, bool Enabled) {
    if (Control->Enabled() != Enabled) Control->SetEnabled(Enabled);
  }
}  // namespace

TFormMonitor::TFormMonitor(TComponent* AOwner, MonitorLink& Link) : TForm(AOwner), FLink(Link) {
  // Form descriptions may name every framework class; the image list and the skin data
  // component are not among those the framework registers itself.
  RegisterFrameworkClasses();
  RegisterClasses({TImageList::StaticClass(), TSkinData::StaticClass()});
  // Must follow the class registrations and come before any use of the component fields, which
  // stay null until the description links them.
  ReadFormResource();
  // Taken before any fitting shrinks a font, so ShowFittedNumber always starts from the designed
  // height.
  FNumberFontHeight = LabelX->Font()->Height();

  // From here on the link may post kWmStatusChanged to this window.
  FLink.SetStatusWindow(Handle());
  FWinsock = std::make_unique<WinsockSession>();

  // In: the buffer size; if the call fails, the own name is left empty.
  DWORD size = kMaxComputerChars + 1;
  if (!GetComputerNameA(FOwnComputer, &size)) FOwnComputer[0] = '\0';

  char version[kComputerNameBytes];
  std::snprintf(version, sizeof version, "%s v%s", kMonitorName, ProgramVersionText());
  LabelVersion->SetCaption(version);

  // The saved controller name defaults to this computer's own name.
  ReadSettingsText(kKeyRemoteName, FRemoteComputer, kMaxComputerChars + 1, FOwnComputer);
  RestoreWindowPosition();
  EditRemoteComputerName->SetText(FRemoteComputer);

  // The pictures and labels are drawn once now, before any notice arrives.
  PaintBoxVoDEDStatus->Invalidate();
  PaintBoxStatus->Invalidate();
  RefreshStatusLabels();
}

TFormMonitor::~TFormMonitor() {
  // A late notice must not reach whatever window gets this handle next.
  FLink.SetStatusWindow(nullptr);
}

void TFormMonitor::Dispatch(TMessage& Message) {
  if (Message.Msg == kWmStatusChanged) {
    WMStatusChanged(Message);
    return;
  }
  TForm::Dispatch(Message);
}

void TFormMonitor::WMStatusChanged(TMessage& Message) {
  // A nonzero WParam means the pictures must change; the labels are refreshed either way.
  if (Message.WParam != 0) {
    PaintBoxVoDEDStatus->Invalidate();
    PaintBoxStatus->Invalidate();
  }
  RefreshStatusLabels();
  Message.Result = 0;
}

void TFormMonitor::RefreshStatusLabels() {
  // Copied once, so the labels, pictures and history all use the same values until the next
  // notice.
  FShown = FLink.Snapshot();
  // Numbers too wide for their labels give up decimals, then font size, never digits.
  ShowFittedNumber(LabelX, FShown.x, kAxisDecimals, FNumberFontHeight);
  ShowFittedNumber(LabelY, FShown.y, kAxisDecimals, FNumberFontHeight);
  ShowFittedNumber(LabelZ, FShown.z, kAxisDecimals, FNumberFontHeight);
  ShowFittedNumber(LabelRPM, FShown.rpm, kRpmDecimals, FNumberFontHeight);

  // An unreachable controller greys out the numbers and hides the mode.
  const bool reachable = FShown.status != kStatusUnreachable;
  for (TLabel* label : {LabelX, LabelY, LabelZ, LabelRPM}) SetEnabledWhenDiffers(label, reachable);

  LabelMode->SetCaption(ModeText(FShown.mode));
  if (LabelMode->Visible() != reachable) LabelMode->SetVisible(reachable);

  // FLoggedStatus starts as kStatusUnreachable, so the history gets its first entry only when the
  // status differs from that, and repeated notices with the same status add nothing.
  if (FShown.status != FLoggedStatus) {
    FLoggedStatus = FShown.status;
    LogStatusChange();
  }
}

void TFormMonitor::LogStatusChange() {
  // A successful write, or a failure after the notice was already shown, changes nothing.
  if (AppendStatusHistory(FShown, FRemoteComputer) || FHistoryNoticeShown) return;
  FHistoryNoticeShown = true;
  SetCaption(Caption() + kHistoryNotice);
}

void TFormMonitor::RestoreWindowPosition() {
  // kUnsetWindowEdge stands for no saved value. PlaceWindowEdge gets the saved edge, the window's
  // size and the full-screen size, and the window keeps its size.
  const int left = ReadSettingInt(kSettingsWindow, kKeyLeft, kUnsetWindowEdge);
  const int top = ReadSettingInt(kSettingsWindow, kKeyTop, kUnsetWindowEdge);
  SetBounds(PlaceWindowEdge(left, Width(), GetSystemMetrics(SM_CXFULLSCREEN)),
            PlaceWindowEdge(top, Height(), GetSystemMetrics(SM_CYFULLSCREEN)), Width(), Height());
}

void TFormMonitor::SaveWindowPosition() {
  WriteSettingInt(kSettingsWindow, kKeyLeft, Left());
  WriteSettingInt(kSettingsWindow, kKeyTop, Top());
}

void TFormMonitor::Timer1Timer(TObject*) {
  // No requests while the user edits the name.
  if (EditRemoteComputerName->Enabled()) return;
  FLink.SendStatusRequest(FOwnComputer, FRemoteComputer);
}

void TFormMonitor::DrawCentred(TPaintBox* Box, TImageList* Pictures, int Index) {
  // A negative picture index draws nothing.
  if (Index < 0) return;
  const int x = CentredOffset(Box->ClientWidth(), Pictures->Width());
  const int y = CentredOffset(Box->ClientHeight(), Pictures->Height());
  Pictures->Draw(Box->Canvas(), x, y, Index, true);
}

void TFormMonitor::PaintBoxVoDEDStatusPaint(TObject*) {
  DrawCentred(PaintBoxVoDEDStatus, ImageListVoDEDStatus, ConnectorPictureIndex(FShown.status));
}

void TFormMonitor::PaintBoxStatusPaint(TObject*) {
  DrawCentred(PaintBoxStatus, ImageListStatus, StatusPictureIndex(FShown.status));
}

void TFormMonitor::SpeedButtonSetupClick(TObject*) {
  // Down means editing: the edit is enabled and the timer stops sending. Releasing the button
  // disables the edit and takes the name.
  EditRemoteComputerName->SetEnabled(SpeedButtonSetup->Down());
  if (EditRemoteComputerName->Enabled()) return;
  TakeTypedName();
}

void TFormMonitor::TakeTypedName() {
  char typed[kComputerNameBytes] = {};
  const String text = EditRemoteComputerName->Text();
  // Copies at most kComputerNameBytes - 1 bytes, and the zeroed buffer keeps the copy terminated.
  std::memcpy(typed, text.data(), std::min(text.size(), sizeof typed - 1));

  char host[kComputerNameBytes];
  // A typed address that resolves is replaced by its host name, in the edit as well.
  if (FWinsock->HostNameOfAddress(typed, host, kMaxComputerChars + 1)) {
    std::memcpy(typed, host, sizeof typed);
    EditRemoteComputerName->SetText(typed);
  }
  TakeRemoteName(typed, FRemoteComputer);
}

void TFormMonitor::EditRemoteComputerNameKeyDown(TObject*, WORD& Key, TShiftState) {
  if (Key != VK_RETURN || !EditRemoteComputerName->Enabled()) return;
  // Zeroed so that the edit does not handle Enter any further.
  Key = 0;
  EditRemoteComputerName->SetEnabled(false);
  SpeedButtonSetup->SetDown(false);
  // Click runs SpeedButtonSetupClick with the button up, which leaves the edit disabled and takes
  // the typed name.
  SpeedButtonSetup->Click();
}

void TFormMonitor::FormClose(TObject*, TCloseAction& Action) {
  SaveWindowPosition();
  WriteSettingsText(kKeyRemoteName, FRemoteComputer);
  // caFree has the framework free the form once it is closed, and the destructor then clears the
  // link's window.
  Action = caFree;
}
