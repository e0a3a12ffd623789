// The gallery's main form, built in code.
#include "gallery_form.h"

#include <commdlg.h>

#include "gallery_controls.h"
#include "gallery_mdi.h"

namespace {

// The item is owned by Owner but listed under Parent. Without OnClick it has no handler.
TMenuItem* AddItem(TMenuItem* Parent, TComponent* Owner, const char* Caption,
                   TNotifyEvent OnClick = {}) {
  auto* item = new TMenuItem(Owner);
  item->SetCaption(Caption);
  item->OnClick = OnClick;
  Parent->Add(item);
  return item;
}

// Every button sits 8 pixels from the panel top at 112 by 26; callers space them 120 apart (8,
// 128, 248, 368).
TButton* AddButton(TWinControl* Parent, TComponent* Owner, const char* Caption, int Left,
                   TNotifyEvent OnClick) {
  auto* button = new TButton(Owner);
  button->SetParent(Parent);
  button->SetBounds(Left, 8, 112, 26);
  button->SetCaption(Caption);
  button->OnClick = OnClick;
  return button;
}

}  // namespace

bool LoadGallerySkin(TSkinData* Data) {
  // Looks the blob up in the program's own resources by name, with type 10.
  HRSRC found = FindResourceA(nullptr, "GALLERYSKIN", MAKEINTRESOURCEA(10));  // RT_RCDATA
  if (!found) return false;
  HGLOBAL loaded = LoadResource(nullptr, found);
  const auto* bytes = static_cast<const char*>(LockResource(loaded));
  const DWORD size = SizeofResource(nullptr, found);
  // Fails when the resource is missing, cannot be locked, or holds nothing after the 4-byte count.
  if (!bytes || size <= 4) return false;
  // The blob's own count leads the package.
  TMemoryStream package;
  package.WriteBuffer(bytes + 4, size - 4);
  Data->LoadFromStream(&package);
  // Success is judged by Empty being 0 after loading.
  return Data->Empty == 0;
}

TGalleryForm::TGalleryForm(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Skin gallery");
  SetBounds(40, 40, 560, 360);

  // The skin data component, started as reading a form would start it: every control kind,
  // so the frame, the menus and the controls are all skinned.
  SkinData1 = new TSkinData(this);
  SkinData1->SetName("SkinData1");
  // Settings and the skin load go between BeginLoading and the EndReading and Loaded pair, in the
  // order a form stream would give them.
  TComponentLoader::BeginLoading(SkinData1);
  // (1 << (n + 1)) - 1 sets every bit from 0 through n; with n = 3 that is binary 1111.
  SkinData1->SkinControls = TSkinControlTypes::FromBits((uint64_t{1} << (xcFastReport + 1)) - 1);
  SkinData1->SetActive(true);
  // The result is ignored, so the form still builds without the resource.
  LoadGallerySkin(SkinData1);
  SkinData1->OnSkinChanged = MakeMethod<&TGalleryForm::SkinChanged>(this);
  TComponentLoader::EndReading(SkinData1);
  TComponentLoader::Loaded(SkinData1);

  // Pictures for the menus, drawn here: a page, a copy sheet, a clipboard.
  MenuImages = new TImageList(this);
  // Brush and pen colours for image indexes 0, 1 and 2, used by Open, Copy and Paste.
  const TColor pictures[3][2] = {{clWhite, clNavy}, {clYellow, clMaroon}, {clAqua, clGreen}};
  for (const auto& colours : pictures) {
    TBitmap picture(16, 16);
    TCanvas* c = picture.Canvas();
    // The fuchsia background becomes the mask colour in AddMasked below.
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(RECT{0, 0, 16, 16});
    c->Brush()->SetColor(colours[0]);
    c->Pen()->SetColor(colours[1]);
    c->Rectangle(3, 1, 13, 15);
    c->MoveTo(5, 5);
    c->LineTo(11, 5);
    c->MoveTo(5, 8);
    c->LineTo(11, 8);
    MenuImages->AddMasked(&picture, clFuchsia);
  }

  MainMenu1 = new TMainMenu(this);
  MainMenu1->SetImages(MenuImages);
  TMenuItem* file = AddItem(MainMenu1->Items(), this, "&File");
  AddItem(file, this, "&Second form", MakeMethod<&TGalleryForm::SecondFormClick>(this));
  TMenuItem* open = AddItem(file, this, "&Open...", MakeMethod<&TGalleryForm::OpenFileClick>(this));
  open->SetShortCut(scCtrl | 'O');
  open->SetImageIndex(0);
  TMenuItem* recent = AddItem(file, this, "&Recent");
  // Recent entries have no handler; Older adds a second level of submenu.
  AddItem(recent, this, "first.skn");
  TMenuItem* older = AddItem(recent, this, "&Older");
  AddItem(older, this, "second.skn");
  // A "-" caption is a separator line.
  AddItem(file, this, "-");
  AddItem(file, this, "E&xit", MakeMethod<&TGalleryForm::ExitClick>(this));
  TMenuItem* edit = AddItem(MainMenu1->Items(), this, "&Edit");
  TMenuItem* cut = AddItem(edit, this, "Cu&t");
  cut->SetShortCut(scCtrl | 'X');
  cut->SetEnabled(false);
  TMenuItem* copy = AddItem(edit, this, "&Copy");
  copy->SetShortCut(scCtrl | 'C');
  copy->SetImageIndex(1);
  TMenuItem* paste = AddItem(edit, this, "&Paste");
  paste->SetShortCut(scCtrl | 'V');
  paste->SetImageIndex(2);
  AddItem(edit, this, "-");
  TMenuItem* wrap = AddItem(edit, this, "&Word wrap", MakeMethod<&TGalleryForm::CheckClick>(this));
  wrap->SetChecked(true);
  TMenuItem* view = AddItem(MainMenu1->Items(), this, "&View");
  AddItem(view, this, "&Controls", MakeMethod<&TGalleryForm::ControlsPageClick>(this));
  AddItem(view, this, "&Tabs, lists and media",
          MakeMethod<&TGalleryForm::TabsListsMediaPageClick>(this));
  AddItem(view, this, "-");
  // Three radio items in group 1, all sharing CheckClick.
  for (const char* size : {"&Small", "&Medium", "&Large"}) {
    TMenuItem* item = AddItem(view, this, size, MakeMethod<&TGalleryForm::CheckClick>(this));
    item->SetRadioItem(true);
    item->SetGroupIndex(1);
  }
  // Index 3 is "&Small", counting Controls, Tabs and the separator before it.
  view->Items(3)->SetChecked(true);
  AddItem(view, this, "-");
  AddItem(view, this, "MD&I sample", MakeMethod<&TGalleryForm::MdiSampleClick>(this));
  // Kept so RightToLeftClick can read its check.
  RightToLeftItem = AddItem(view, this, "&Right-to-left menus",
                            MakeMethod<&TGalleryForm::RightToLeftClick>(this));
  TMenuItem* skin = AddItem(MainMenu1->Items(), this, "S&kin");
  AddItem(skin, this, "Skin &off / on", MakeMethod<&TGalleryForm::SkinToggleClick>(this));
  TMenuItem* disabled = AddItem(MainMenu1->Items(), this, "&Tools");
  AddItem(disabled, this, "Nothing here");
  // The whole top-level Tools menu is disabled, with one item inside.
  disabled->SetEnabled(false);
  TMenuItem* help = AddItem(MainMenu1->Items(), this, "&Help");
  AddItem(help, this, "&About", MakeMethod<&TGalleryForm::MessageBoxClick>(this));
  SetMenu(MainMenu1);
  BuildToolBar();

  PopupMenu1 = new TPopupMenu(this);
  PopupMenu1->SetImages(MenuImages);
  AddItem(PopupMenu1->Items(), this, "Second form",
          MakeMethod<&TGalleryForm::SecondFormClick>(this));
  AddItem(PopupMenu1->Items(), this, "Message box",
          MakeMethod<&TGalleryForm::MessageBoxClick>(this));
  AddItem(PopupMenu1->Items(), this, "-");
  TMenuItem* checked =
      AddItem(PopupMenu1->Items(), this, "Checked", MakeMethod<&TGalleryForm::CheckClick>(this));
  checked->SetChecked(true);
  AddItem(PopupMenu1->Items(), this, "Disabled")->SetEnabled(false);
  TMenuItem* more = AddItem(PopupMenu1->Items(), this, "More");
  AddItem(more, this, "Copy")->SetImageIndex(1);
  AddItem(more, this, "Paste")->SetImageIndex(2);
  // A right-button release over the form opens the context menu.
  OnMouseUp = MakeMethod<&TGalleryForm::FormMouseUp>(this);

  ButtonPanel = new TPanel(this);
  ButtonPanel->SetParent(this);
  ButtonPanel->SetHeight(42);
  // Docked at the top, 42 pixels high, to hold the 26-pixel buttons placed 8 pixels down.
  ButtonPanel->SetAlign(alTop);
  SecondFormButton = AddButton(ButtonPanel, this, "Second form", 8,
                               MakeMethod<&TGalleryForm::SecondFormClick>(this));
  OpenFileButton = AddButton(ButtonPanel, this, "Open file...", 128,
                             MakeMethod<&TGalleryForm::OpenFileClick>(this));
  MessageBoxButton = AddButton(ButtonPanel, this, "Message box", 248,
                               MakeMethod<&TGalleryForm::MessageBoxClick>(this));
  SkinToggleButton = AddButton(ButtonPanel, this, "Skin off", 368,
                               MakeMethod<&TGalleryForm::SkinToggleClick>(this));

  NameEdit = new TEdit(this);
  NameEdit->SetParent(this);
  // Below the tool bar (about 44 pixels with its captions) and the button panel.
  NameEdit->SetBounds(16, 104, 200, 22);
  NameEdit->SetText("An edit");
  SpeedButton1 = new TSpeedButton(this);
  SpeedButton1->SetParent(this);
  // Starts 8 pixels right of the edit's end at 216, and 2 pixels higher so its 26 pixels centre on
  // the edit's 22.
  SpeedButton1->SetBounds(224, 102, 26, 26);
  SpeedButton1->SetCaption("S");

  StatusLabel = new TLabel(this);
  StatusLabel->SetParent(this);
  // Docked at the bottom of the form.
  StatusLabel->SetAlign(alBottom);
  SetStatus("Right-click for the context menu");
}

void TGalleryForm::SetStatus(const String& Text) {
  StatusLabel->SetCaption(Text);
}

TForm* TGalleryForm::OpenSecondForm() {
  // Owned by this form and shown non-modal; it is returned so callers can inspect it.
  auto* second = new TForm(this);
  second->SetCaption("Second form");
  second->SetBounds(120, 120, 300, 180);
  auto* label = new TLabel(second);
  label->SetParent(second);
  label->SetBounds(16, 16, 240, 16);
  label->SetCaption("A second form, skinned as it opens");
  auto* edit = new TEdit(second);
  edit->SetParent(second);
  edit->SetBounds(16, 44, 200, 22);
  second->Show();
  return second;
}

TForm* TGalleryForm::OpenControlsPage() {
  auto* page = new TGalleryControlsForm(this);
  // Offset 40 pixels from the main form; the other page uses 60, so the two do not cover each
  // other exactly.
  page->SetLeft(Left() + 40);
  page->SetTop(Top() + 40);
  page->Show();
  return page;
}

TForm* TGalleryForm::OpenTabsListsMediaPage() {
  auto* page = new TGalleryControlsForm(this, TabsListsMediaCaption, TabsListsMediaSections());
  page->SetLeft(Left() + 60);
  page->SetTop(Top() + 60);
  page->Show();
  return page;
}

void TGalleryForm::TabsListsMediaPageClick(TObject*) {
  OpenTabsListsMediaPage();
  SetStatus("Opened the page of tabs, lists and media");
}

void TGalleryForm::ControlsPageClick(TObject*) {
  OpenControlsPage();
  SetStatus("Opened the controls page");
}

void TGalleryForm::SecondFormClick(TObject*) {
  OpenSecondForm();
  SetStatus("Opened a second form");
}

void TGalleryForm::OpenFileClick(TObject*) {
  // Zeroed so the dialog opens with no file name; with char, sizeof gives the length in
  // characters.
  char file[MAX_PATH] = {};
  OPENFILENAMEA open{};
  open.lStructSize = sizeof open;
  open.hwndOwner = Handle();
  // Pairs of name and pattern; the literal's own closing NUL supplies the second NUL that ends the
  // list.
  open.lpstrFilter = "All files\0*.*\0";
  open.lpstrFile = file;
  open.nMaxFile = sizeof file;
  open.Flags = OFN_FILEMUSTEXIST | OFN_EXPLORER;
  // GetOpenFileNameA returns zero on both cancel and error, so both show "No file chosen".
  SetStatus(GetOpenFileNameA(&open) ? String("Chose ") + file : String("No file chosen"));
}

void TGalleryForm::MessageBoxClick(TObject*) {
  MessageBoxA(Handle(), "A message box, skinned by the engine.", "Skin gallery",
              MB_OK | MB_ICONINFORMATION);
}

void TGalleryForm::SkinToggleClick(TObject*) {
  SkinData1->SetActive(!SkinData1->Active());
  // The caption names what the next click will do.
  SkinToggleButton->SetCaption(SkinData1->Active() ? "Skin off" : "Skin on");
}

void TGalleryForm::CheckClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  // Check items flip, while radio items are always set checked, so clicking a checked radio item
  // keeps it checked.
  item->SetChecked(item->RadioItem() || !item->Checked());
  // The caption keeps its ampersand, giving, for example, "&Word wrap off".
  SetStatus(item->Caption() + (item->Checked() ? " on" : " off"));
}

void TGalleryForm::MdiSampleClick(TObject*) {
  OpenMdiSample();
  SetStatus("Opened the MDI sample");
}

void TGalleryForm::RightToLeftClick(TObject*) {
  // Passes the opposite of the item's current check.
  SetRightToLeftMenus(!RightToLeftItem->Checked());
}

void TGalleryForm::SetRightToLeftMenus(bool RightToLeft) {
  const TBiDiMode mode = RightToLeft ? bdRightToLeft : bdLeftToRight;
  // The item's check holds the state that the next click inverts.
  RightToLeftItem->SetChecked(RightToLeft);
  MainMenu1->SetBiDiMode(mode);
  PopupMenu1->SetBiDiMode(mode);
  SetStatus(RightToLeft ? "Menus read right to left" : "Menus read left to right");
}

void TGalleryForm::ExitClick(TObject*) {
  Close();
}

void TGalleryForm::FormMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbRight) return;
  // Popup takes screen coordinates, and X and Y are client coordinates.
  POINT at = ClientToScreen(POINT{X, Y});
  PopupMenu1->Popup(at.x, at.y);
}

void TGalleryForm::SkinChanged(TObject*) {
  // Reports the Active state after a skin change.
  SetStatus(SkinData1->Active() ? "Skin on" : "Skin off");
}
