// The gallery's tool bar under the menu bar: pictures drawn here, plain, drop-down, check,
// grouped, disabled and menu buttons, wired to the gallery's commands.
#include "ComCtrls.h"
#include "gallery_form.h"

namespace {

// The pictures, in image list order.
enum TToolPicture {
  picNew,
  picOpen,
  picSave,
  picBold,
  picItalic,
  picLeft,
  picCentre,
  picRight,
  picPrint,
  picTools
};
// The count relies on picTools being the last enumerator; a picture added after it must move this
// count.
constexpr int PictureCount = picTools + 1;

void Line(TCanvas* C, int X1, int Y1, int X2, int Y2) {
  C->MoveTo(X1, Y1);
  C->LineTo(X2, Y2);
}

// Four lines of text aligned left, centred or right (Shift 0, 1 or 2).
void TextLines(TCanvas* C, int Shift) {
  // Each line's left end is 2 + (12 - w) * Shift / 2. For example, the 8-wide line starts at 2
  // with Shift 0, 4 with Shift 1 and 6 with Shift 2, where its right end, 14, lines up with the
  // 12-wide lines.
  C->Pen()->SetColor(clBlack);
  const int widths[4] = {12, 8, 12, 6};
  for (int i = 0; i < 4; ++i) {
    const int w = widths[i];
    const int left = 2 + (12 - w) * Shift / 2;
    Line(C, left, 3 + 3 * i, left + w, 3 + 3 * i);
  }
}

// Each picture starts on fuchsia, the colour BuildToolBar passes to AddMasked, so whatever is left
// fuchsia becomes transparent. An Index outside the enum leaves only that background.
void DrawPicture(TCanvas* C, int Index) {
  C->Brush()->SetColor(clFuchsia);
  C->FillRect(RECT{0, 0, 16, 16});
  C->Pen()->SetColor(clBlack);
  switch (Index) {
    case picNew: {  // a page with its corner folded
      C->Brush()->SetColor(clWhite);
      const POINT page[] = {{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}};
      C->Polygon(page);
      Line(C, 10, 1, 10, 4);
      Line(C, 10, 4, 13, 4);
      break;
    }
    case picOpen: {  // a folder, its flap open
      C->Brush()->SetColor(clOlive);
      C->Rectangle(1, 4, 13, 14);
      C->Brush()->SetColor(clYellow);
      const POINT flap[] = {{3, 7}, {15, 7}, {13, 13}, {1, 13}};
      C->Polygon(flap);
      break;
    }
    case picSave:  // a disk: shutter and label
      C->Brush()->SetColor(clNavy);
      C->Rectangle(1, 1, 15, 15);
      C->Brush()->SetColor(clSilver);
      C->FillRect(RECT{4, 2, 12, 7});
      C->Brush()->SetColor(clWhite);
      C->FillRect(RECT{4, 9, 12, 14});
      break;
    case picBold:  // a thick B
      C->Brush()->SetColor(clBlack);
      C->FillRect(RECT{4, 2, 7, 14});
      // A 2-pixel pen makes the B's bowls thick; it is put back to 1 afterwards so that later
      // pictures on this canvas draw thin.
      C->Pen()->SetWidth(2);
      C->RoundRect(5, 2, 12, 8, 4, 4);
      C->RoundRect(5, 7, 13, 14, 4, 4);
      C->Pen()->SetWidth(1);
      break;
    case picItalic:  // a slanted I
      C->Pen()->SetWidth(2);
      Line(C, 9, 2, 6, 14);
      Line(C, 6, 2, 13, 2);
      Line(C, 3, 14, 10, 14);
      C->Pen()->SetWidth(1);
      break;
    case picLeft:
    case picCentre:
    case picRight:
      // Left, Centre and Right follow one another in the enum, so Index - picLeft gives Shift 0, 1
      // or 2.
      TextLines(C, Index - picLeft);
      break;
    case picPrint:  // a printer with a sheet coming out
      C->Brush()->SetColor(clWhite);
      C->Rectangle(4, 1, 12, 8);
      C->Brush()->SetColor(clGray);
      C->Rectangle(1, 7, 15, 13);
      C->Brush()->SetColor(clLime);
      C->FillRect(RECT{11, 9, 13, 11});
      break;
    case picTools:  // a spanner
      C->Pen()->SetColor(clMaroon);
      C->Pen()->SetWidth(3);
      Line(C, 3, 13, 10, 6);
      C->Pen()->SetWidth(1);
      C->Brush()->SetColor(clMaroon);
      C->Ellipse(8, 1, 15, 8);
      // Filling this corner with the mask colour cuts the spanner's jaw out of the disc.
      C->Brush()->SetColor(clFuchsia);
      C->FillRect(RECT{11, 1, 14, 4});
      break;
    default:
      break;
  }
}

}  // namespace

// Pictures are added in enum order, so each button's ImageIndex is its TToolPicture value.
void TGalleryForm::BuildToolBar() {
  ToolImages = new TImageList(this);
  for (int i = 0; i < PictureCount; ++i) {
    TBitmap picture(16, 16);
    DrawPicture(picture.Canvas(), i);
    ToolImages->AddMasked(&picture, clFuchsia);
  }

  RecentMenu = new TPopupMenu(this);
  for (const char* name : {"first.skn", "second.skn", "third.skn"}) {
    // Every recent item shares RecentClick, which tells them apart by their captions.
    auto* item = new TMenuItem(this);
    item->SetCaption(name);
    item->OnClick = MakeMethod<&TGalleryForm::RecentClick>(this);
    RecentMenu->Items()->Add(item);
  }

  // A small menu of its own, shown by the tool bar's menu button only.
  ToolsMenu = new TMainMenu(this);
  auto* tools = new TMenuItem(this);
  tools->SetCaption("Tools");
  ToolsMenu->Items()->Add(tools);
  const struct {
    const char* Caption;
    TNotifyEvent OnClick;
  } toolItems[] = {
      {"&Controls page", MakeMethod<&TGalleryForm::ControlsPageClick>(this)},
      {"&Message box", MakeMethod<&TGalleryForm::MessageBoxClick>(this)},
      {"&Skin off / on", MakeMethod<&TGalleryForm::SkinToggleClick>(this)},
  };
  for (const auto& t : toolItems) {
    auto* item = new TMenuItem(this);
    item->SetCaption(t.Caption);
    item->OnClick = t.OnClick;
    tools->Add(item);
  }

  ToolBar1 = new TToolBar(this);
  ToolBar1->SetName("ToolBar1");
  ToolBar1->SetFlat(true);
  ToolBar1->SetImages(ToolImages);
  ToolBar1->SetShowCaptions(true);
  ToolBar1->SetAutoSize(true);
  // Auto-size with captions shown lets the bar set its own height from its buttons.
  ToolBar1->SetParent(this);

  const TNotifyEvent status = MakeMethod<&TGalleryForm::ToolStatusClick>(this);
  const struct {
    const char* Caption;
    int Picture;
    TToolButtonStyle Style;
    TNotifyEvent OnClick;
  } buttons[] = {
      {"New", picNew, tbsButton, MakeMethod<&TGalleryForm::SecondFormClick>(this)},
      {"Open", picOpen, tbsDropDown, MakeMethod<&TGalleryForm::OpenFileClick>(this)},
      {"Save", picSave, tbsButton, status},
      {"", -1, tbsSeparator, {}},
      {"Bold", picBold, tbsCheck, status},
      {"Italic", picItalic, tbsCheck, status},
      {"", -1, tbsSeparator, {}},
      {"Left", picLeft, tbsCheck, status},
      {"Centre", picCentre, tbsCheck, status},
      {"Right", picRight, tbsCheck, status},
      {"", -1, tbsSeparator, {}},
      {"Print", picPrint, tbsButton, status},
      {"Tools", picTools, tbsButton, {}},
  };
  // The indices used below assume Buttons(i) follows this array's order: Open is 1, Left, Centre
  // and Right are 7 to 9, Print is 11 and Tools is 12. Separators take the picture index -1 and no
  // handler.
  for (const auto& b : buttons) {
    auto* button = new TToolButton(this);
    button->SetCaption(b.Caption);
    button->SetImageIndex(b.Picture);
    button->SetStyle(b.Style);
    button->OnClick = b.OnClick;
    button->SetParent(ToolBar1);
  }
  ToolBar1->Buttons(1)->SetDropdownMenu(RecentMenu);
  // Grouped check buttons keep at most one of the three down, and Left starts down.
  for (int i : {7, 8, 9}) ToolBar1->Buttons(i)->SetGrouped(true);
  ToolBar1->Buttons(7)->SetDown(true);
  ToolBar1->Buttons(11)->SetEnabled(false);
  // The Tools button has no OnClick; it shows the Tools item's menu instead.
  ToolBar1->Buttons(12)->SetMenuItem(tools);
}

// A Sender that is not a menu item leaves the status unchanged.
void TGalleryForm::RecentClick(TObject* Sender) {
  if (auto* item = dynamic_cast<TMenuItem*>(Sender)) SetStatus("Recent: " + item->Caption());
}

void TGalleryForm::ToolStatusClick(TObject* Sender) {
  auto* button = dynamic_cast<TToolButton*>(Sender);
  if (!button) return;
  String text = button->Caption();
  // The handler reads Down after the click has changed it, so the first click on Bold reports
  // "Bold on".
  if (button->Style() == tbsCheck) text += button->Down() ? " on" : " off";
  SetStatus(text);
}

// Returns false at once if the bar is missing or its button count is not 13, since the checks
// index buttons up to 12.
bool TGalleryForm::CheckToolBar() {
  if (!ToolBar1 || ToolBar1->ButtonCount() != 13) return false;
  // Clicks as the mouse makes them, at the buttons' places on the bar.
  auto click = [this](int Index) {
    const TToolButton* b = ToolBar1->Buttons(Index);
    // Left and Top are relative to the bar, so this is each button's centre in the bar's client
    // coordinates, the frame WM_LBUTTONDOWN expects.
    const LPARAM at = MAKELPARAM(b->Left() + b->Width() / 2, b->Top() + b->Height() / 2);
    SendMessageA(ToolBar1->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(ToolBar1->Handle(), WM_LBUTTONUP, 0, at);
  };
  click(4);
  if (!ToolBar1->Buttons(4)->Down() || StatusLabel->Caption() != "Bold on") return false;
  // A second click releases Bold. Clicking Centre, which is in the same group as Left, must take
  // Left's down state from it.
  click(4);
  click(8);
  return !ToolBar1->Buttons(4)->Down() && !ToolBar1->Buttons(7)->Down() &&
         ToolBar1->Buttons(8)->Down() && ToolBar1->Height() > 29;
}
