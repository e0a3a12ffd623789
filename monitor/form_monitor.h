// TFormMonitor, the monitor's only window: the controller's status as two pictures, the axis
// positions and spindle speed, the mode, the program version, and the controller's name with
// a set-up button for changing it. Built from its form description (resource TFORMMONITOR).
#pragma once

#include <windows.h>

#include <memory>

#include "Buttons.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "ImgList.h"
#include "StdCtrls.h"
#include "Vuvadiddata.h"
#include "monitor_view.h"
#include "status_snapshot.h"

namespace voded {

class WinsockSession;

// What the window needs from the status protocol. The program binds it to the listener;
// tests supply their own.
class MonitorLink {
 public:
  virtual ~MonitorLink() = default;
  // The window that WM_STATUS_CHANGED goes to (nullptr: none).
  virtual void SetStatusWindow(HWND window) = 0;
  // The window's copy of the status snapshot.
  virtual StatusSnapshot Snapshot() = 0;
  // One status request to `remote_computer` unless one is pending.
  virtual void SendStatusRequest(const char* own_computer, const char* remote_computer) = 0;
};

// The window message the listener posts when the window's copy changed.
inline constexpr UINT kWmStatusChanged = 6024;

}  // namespace voded

class TFormMonitor : public TForm {
  VODED_DECLARE_CLASS(TFormMonitor, TForm)

 public:
  // Reads the form description, then registers the window with `Link`, reads the settings,
  // places the window and shows the saved controller name.
  TFormMonitor(TComponent* AOwner, voded::MonitorLink& Link);
  ~TFormMonitor() override;

  // Components, linked by name when the description is read.
  TPaintBox* PaintBoxVoDEDStatus = nullptr;
  TLabel* LabelZ = nullptr;
  TLabel* Label3 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* LabelY = nullptr;
  TLabel* LabelX = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* LabelCurrentRPM = nullptr;
  TLabel* LabelRPM = nullptr;
  TPaintBox* PaintBoxStatus = nullptr;
  TLabel* LabelMode = nullptr;
  TLabel* LabelVersion = nullptr;
  TPanel* Panel1 = nullptr;
  TSpeedButton* SpeedButtonSetup = nullptr;
  TLabel* LabelComputer = nullptr;
  TEdit* EditRemoteComputerName = nullptr;
  TTimer* Timer1 = nullptr;
  TImageList* ImageListVoDEDStatus = nullptr;
  TImageList* ImageListStatus = nullptr;
  TSkinData* SkinData1 = nullptr;  // the skin, applied by the engine alone

  // Handlers named in the description.
  void Timer1Timer(TObject* Sender);
  void PaintBoxVoDEDStatusPaint(TObject* Sender);
  void PaintBoxStatusPaint(TObject* Sender);
  void SpeedButtonSetupClick(TObject* Sender);
  void EditRemoteComputerNameKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormClose(TObject* Sender, TCloseAction& Action);

  // Copies the window's snapshot into the labels.
  void RefreshStatusLabels();
  void RestoreWindowPosition();
  void SaveWindowPosition();

  const char* OwnComputerName() const { return FOwnComputer; }
  // The computer that requests go to (at most 15 characters of what was typed).
  const char* RemoteComputerName() const { return FRemoteComputer; }
  // The snapshot the labels and pictures show.
  const voded::StatusSnapshot& ShownSnapshot() const { return FShown; }

 protected:
  void Dispatch(TMessage& Message) override;

 private:
  void WMStatusChanged(TMessage& Message);
  // Takes the edit's text as the controller name, resolving a typed IPv4 address first.
  void TakeTypedName();
  static void DrawCentred(TPaintBox* Box, TImageList* Pictures, int Index);
  // Appends a shown change of status to the status history; the first failure of the run
  // is told in the window's title, later ones are not.
  void LogStatusChange();

  voded::MonitorLink& FLink;
  std::unique_ptr<voded::WinsockSession> FWinsock;
  voded::StatusSnapshot FShown;
  std::int32_t FLoggedStatus = voded::kStatusUnreachable;
  bool FHistoryNoticeShown = false;
  // Font height of the four number labels as designed (they share font A).
  int FNumberFontHeight = 0;
  char FOwnComputer[voded::kComputerNameBytes] = {};
  char FRemoteComputer[voded::kComputerNameBytes] = {};
};
