/*
 * Builds an MDI sample made of a frame form with File and Window menus and child documents, each
 * with its own menu, tool bar and memo. Children give their top-level menus groups 1 and 2,
 * between the frame's File (0) and Window (9). The frame's NewChild numbers children from its
 * FMade counter and makes them owned by Application. OpenMdiSample shows a frame and opens two or
 * three children, then either tiles them or maximises one. A child's wrap state lives in three
 * places (the memo, WrapItem and tool button 4), which WrapClick keeps in step.
 */
#include "gallery_mdi.h"

#include <string>

#include "gallery_form.h"

namespace {

// Entries inside a submenu pass group 0; the group is set before the item is added.
TMenuItem* AddItem(TMenuItem* Parent, TComponent* Owner, const char* Caption, int Group = 0,
                   TNotifyEvent OnClick = {}) {
  auto* item = new TMenuItem(Owner);
  item->SetCaption(Caption);
  item->SetGroupIndex(Group);
  item->OnClick = OnClick;
  Parent->Add(item);
  return item;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TGalleryMdiChild::TGalleryMdiChild(TComponent* AOwner, int Number) : TForm(AOwner) {
  // Number comes from the frame's counter, giving "Document 1", "Document 2" and so on.
  SetCaption("Document " + std::to_string(Number));
  SetBounds(0, 0, 300, 200);
  // Keeps the 300 by 200 size and lets the system choose the position.
  SetPosition(poDefaultPosOnly);

  // Edit and Document go in after the frame's File (group 0), before its Window (group 9).
  MainMenu1 = new TMainMenu(this);
  TMenuItem* edit = AddItem(MainMenu1->Items(), this, "&Edit", 1);
  AddItem(edit, this, "Cu&t", 0, MakeMethod<&TGalleryMdiChild::CutClick>(this))
      ->SetShortCut(scCtrl | 'X');
  AddItem(edit, this, "&Copy", 0, MakeMethod<&TGalleryMdiChild::CopyClick>(this))
      ->SetShortCut(scCtrl | 'C');
  AddItem(edit, this, "&Paste", 0, MakeMethod<&TGalleryMdiChild::PasteClick>(this))
      ->SetShortCut(scCtrl | 'V');
  AddItem(edit, this, "-");
  AddItem(edit, this, "Select &all", 0, MakeMethod<&TGalleryMdiChild::SelectAllClick>(this))
      ->SetShortCut(scCtrl | 'A');
  TMenuItem* document = AddItem(MainMenu1->Items(), this, "&Document", 2);
  AddItem(document, this, "C&lear", 0, MakeMethod<&TGalleryMdiChild::ClearClick>(this));
  WrapItem =
      AddItem(document, this, "Word &wrap", 0, MakeMethod<&TGalleryMdiChild::WrapClick>(this));
  WrapItem->SetChecked(true);
  SetMenu(MainMenu1);

  ToolBar1 = new TToolBar(this);
  ToolBar1->SetName("ToolBar1");
  ToolBar1->SetFlat(true);
  ToolBar1->SetShowCaptions(true);
  ToolBar1->SetAutoSize(true);
  ToolBar1->SetParent(this);
  // The separator has an empty caption and no handler but still takes an index.
  const struct {
    const char* Caption;
    TToolButtonStyle Style;
    TNotifyEvent OnClick;
  } buttons[] = {
      {"Cut", tbsButton, MakeMethod<&TGalleryMdiChild::CutClick>(this)},
      {"Copy", tbsButton, MakeMethod<&TGalleryMdiChild::CopyClick>(this)},
      {"Paste", tbsButton, MakeMethod<&TGalleryMdiChild::PasteClick>(this)},
      {"", tbsSeparator, {}},
      {"Wrap", tbsCheck, MakeMethod<&TGalleryMdiChild::WrapClick>(this)},
  };
  for (const auto& b : buttons) {
    auto* button = new TToolButton(this);
    button->SetCaption(b.Caption);
    button->SetStyle(b.Style);
    button->OnClick = b.OnClick;
    button->SetParent(ToolBar1);
  }
  // Index 4 is Wrap (Cut 0, Copy 1, Paste 2, separator 3), counting in the order the buttons were
  // parented. It starts down to match the checked WrapItem.
  ToolBar1->Buttons(4)->SetDown(true);

  Memo1 = new TMemo(this);
  Memo1->SetName("Memo1");
  Memo1->SetParent(this);
  Memo1->SetAlign(alClient);
  Memo1->SetScrollBars(ssVertical);
  // Caption() already holds "Document N" from above.
  Memo1->Lines()->Add("This is " + Caption() + ".");
  Memo1->Lines()->Add("Its Edit and Document menus join the frame's while it is active.");
  SetActiveControl(Memo1);

  // Shown in the frame from here on.
  SetFormStyle(fsMDIChild);
}

void TGalleryMdiChild::CutClick(TObject*) {
  // Cut, copy and paste are standard edit-control messages sent to the memo's window.
  SendMessageA(Memo1->Handle(), WM_CUT, 0, 0);
}

void TGalleryMdiChild::CopyClick(TObject*) {
  SendMessageA(Memo1->Handle(), WM_COPY, 0, 0);
}

void TGalleryMdiChild::PasteClick(TObject*) {
  SendMessageA(Memo1->Handle(), WM_PASTE, 0, 0);
}

void TGalleryMdiChild::SelectAllClick(TObject*) {
  Memo1->SelectAll();
}

void TGalleryMdiChild::ClearClick(TObject*) {
  Memo1->Clear();
}

void TGalleryMdiChild::WrapClick(TObject*) {
  // The new state comes from the memo, not from the item or button, and then all three are set to
  // it.
  const bool wrap = !Memo1->WordWrap();
  Memo1->SetWordWrap(wrap);
  WrapItem->SetChecked(wrap);
  ToolBar1->Buttons(4)->SetDown(wrap);
}

// ---------------------------------------------------------------------------------------------

TGalleryMdiFrame::TGalleryMdiFrame(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("MDI sample");
  SetBounds(90, 90, 560, 400);
  // The frame is made an MDI form before any child is created.
  SetFormStyle(fsMDIForm);
  // Closing the frame frees it instead of hiding it.
  OnClose = MakeMethod<&TGalleryMdiFrame::FrameClose>(this);

  MainMenu1 = new TMainMenu(this);
  TMenuItem* file = AddItem(MainMenu1->Items(), this, "&File", 0);
  AddItem(file, this, "&New child", 0, MakeMethod<&TGalleryMdiFrame::NewChildClick>(this))
      ->SetShortCut(scCtrl | 'N');
  AddItem(file, this, "&Close child", 0, MakeMethod<&TGalleryMdiFrame::CloseChildClick>(this));
  AddItem(file, this, "-");
  AddItem(file, this, "E&xit", 0, MakeMethod<&TGalleryMdiFrame::CloseClick>(this));
  // Group 9 keeps Window after the child's groups 1 and 2; SetWindowMenu then has the child list
  // shown under it.
  WindowItem = AddItem(MainMenu1->Items(), this, "&Window", 9);
  AddItem(WindowItem, this, "&Cascade", 0, MakeMethod<&TGalleryMdiFrame::CascadeClick>(this));
  AddItem(WindowItem, this, "Tile &horizontally", 0,
          MakeMethod<&TGalleryMdiFrame::TileHorizontallyClick>(this));
  AddItem(WindowItem, this, "Tile &vertically", 0,
          MakeMethod<&TGalleryMdiFrame::TileVerticallyClick>(this));
  AddItem(WindowItem, this, "&Arrange icons", 0,
          MakeMethod<&TGalleryMdiFrame::ArrangeIconsClick>(this));
  SetMenu(MainMenu1);
  SetWindowMenu(WindowItem);

  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetParent(this);
  StatusBar1->SetSimplePanel(true);
  StatusBar1->SetSimpleText("File > New child opens a document");
}

TGalleryMdiChild* TGalleryMdiFrame::NewChild() {
  // The new child is made in the frame that is active: this one, whose menu was used.
  if (HandleAllocated()) SetActiveWindow(Handle());
  // Pre-increment numbers the first child 1.
  auto* child = new TGalleryMdiChild(Application, ++FMade);
  StatusBar1->SetSimpleText("Opened " + child->Caption());
  return child;
}

void TGalleryMdiFrame::NewChildClick(TObject*) {
  NewChild();
}

void TGalleryMdiFrame::CloseChildClick(TObject*) {
  // Does nothing when no child is active.
  if (TCustomForm* child = ActiveMDIChild()) child->Close();
}

void TGalleryMdiFrame::CloseClick(TObject*) {
  Close();
}

void TGalleryMdiFrame::CascadeClick(TObject*) {
  Cascade();
}

void TGalleryMdiFrame::TileHorizontallyClick(TObject*) {
  // The tile direction is set before Tile runs.
  SetTileMode(tbHorizontal);
  Tile();
}

void TGalleryMdiFrame::TileVerticallyClick(TObject*) {
  SetTileMode(tbVertical);
  Tile();
}

void TGalleryMdiFrame::ArrangeIconsClick(TObject*) {
  ArrangeIcons();
}

void TGalleryMdiFrame::FrameClose(TObject*, TCloseAction& Action) {
  // caFree makes closing free the frame.
  Action = caFree;
}

TGalleryMdiFrame* OpenMdiSample(bool Tiled) {
  // Shown and brought to the front before the children are made, so this frame is the active one.
  auto* frame = new TGalleryMdiFrame(Application);
  frame->Show();
  SetForegroundWindow(frame->Handle());
  frame->NewChild();
  TGalleryMdiChild* second = frame->NewChild();
  // Tiled adds a third child and tiles the children vertically; otherwise the second child is
  // maximised.
  if (Tiled) {
    frame->NewChild();
    frame->SetTileMode(tbVertical);
    frame->Tile();
  } else {
    second->SetWindowState(wsMaximized);
  }
  return frame;
}
