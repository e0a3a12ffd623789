// The gallery's MDI sample, made of framework MDI forms: a frame whose File menu opens
// document children and whose Window menu arranges and lists them; each child has a memo, a
// tool bar and a menu of its own that merges into the frame's while the child is active.
#pragma once

#include "ComCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"

class TGalleryMdiChild : public TForm {
 public:
  explicit TGalleryMdiChild(TComponent* AOwner, int Number);

  TMainMenu* MainMenu1 = nullptr;
  TToolBar* ToolBar1 = nullptr;
  TMemo* Memo1 = nullptr;
  TMenuItem* WrapItem = nullptr;

  void CutClick(TObject* Sender);
  void CopyClick(TObject* Sender);
  void PasteClick(TObject* Sender);
  void SelectAllClick(TObject* Sender);
  void ClearClick(TObject* Sender);
  void WrapClick(TObject* Sender);
};

class TGalleryMdiFrame : public TForm {
 public:
  explicit TGalleryMdiFrame(TComponent* AOwner);

  TMainMenu* MainMenu1 = nullptr;
  TMenuItem* WindowItem = nullptr;
  TStatusBar* StatusBar1 = nullptr;

  // File > New child: a document child, active, in the frame's current state.
  TGalleryMdiChild* NewChild();
  void NewChildClick(TObject* Sender);
  void CloseChildClick(TObject* Sender);
  void CloseClick(TObject* Sender);
  void CascadeClick(TObject* Sender);
  void TileHorizontallyClick(TObject* Sender);
  void TileVerticallyClick(TObject* Sender);
  void ArrangeIconsClick(TObject* Sender);
  void FrameClose(TObject* Sender, TCloseAction& Action);

 private:
  int FMade = 0;
};

// Opens a new sample frame with two children, the second maximised, so that a skinned menu
// strip shows that child's minimise, restore and close buttons; Tiled: three children side by
// side instead. Returns the frame.
TGalleryMdiFrame* OpenMdiSample(bool Tiled = false);
