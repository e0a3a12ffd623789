// The gallery's main form: a menu bar, a context menu, a status line and buttons that open the
// things the engine skins, all skinned by the form's TSkinData.
#pragma once

#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "ImgList.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "Vuvadiddata.h"

class TGalleryForm : public TForm {
 public:
  explicit TGalleryForm(TComponent* AOwner);

  TSkinData* SkinData1 = nullptr;
  TMainMenu* MainMenu1 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  TImageList* MenuImages = nullptr;
  TMenuItem* RightToLeftItem = nullptr;
  TLabel* StatusLabel = nullptr;
  TPanel* ButtonPanel = nullptr;
  TButton* SecondFormButton = nullptr;
  TButton* OpenFileButton = nullptr;
  TButton* MessageBoxButton = nullptr;
  TButton* SkinToggleButton = nullptr;
  TEdit* NameEdit = nullptr;
  TSpeedButton* SpeedButton1 = nullptr;
  // The tool bar under the menu bar (gallery_toolbar.cpp).
  TToolBar* ToolBar1 = nullptr;
  TImageList* ToolImages = nullptr;
  TPopupMenu* RecentMenu = nullptr;
  TMainMenu* ToolsMenu = nullptr;

  void SecondFormClick(TObject* Sender);
  void OpenFileClick(TObject* Sender);
  void MessageBoxClick(TObject* Sender);
  void SkinToggleClick(TObject* Sender);
  void ExitClick(TObject* Sender);
  // Check items toggle, radio items take the check of their group.
  void CheckClick(TObject* Sender);
  void ControlsPageClick(TObject* Sender);
  void TabsListsMediaPageClick(TObject* Sender);
  // Opens the MDI sample: framework MDI forms, a child maximised.
  void MdiSampleClick(TObject* Sender);
  // Switches the menu bar and the context menu between the two reading orders.
  void RightToLeftClick(TObject* Sender);
  void SetRightToLeftMenus(bool RightToLeft);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void SkinChanged(TObject* Sender);
  void RecentClick(TObject* Sender);
  // Tool buttons without a command of their own report themselves in the status line.
  void ToolStatusClick(TObject* Sender);

  // Opens the second form (non-modal) and returns it.
  TForm* OpenSecondForm();
  // Opens the controls page (non-modal) and returns it.
  TForm* OpenControlsPage();
  // Opens the page of tabs, lists and media (non-modal) and returns it.
  TForm* OpenTabsListsMediaPage();
  void SetStatus(const String& Text);
  // Clicks some tool buttons and checks what they did (the self-test).
  bool CheckToolBar();

 private:
  void BuildToolBar();
};

// The default skin stored in the program as the form-stream blob (4-byte count + package).
bool LoadGallerySkin(TSkinData* Data);
