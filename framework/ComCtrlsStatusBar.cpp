// TStatusBar: the system status bar with its panels.
#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "ComCtrls.h"
#include "Messages.h"

VODED_BEGIN_CLASS(TStatusPanel)
    .Property("Text", &TStatusPanel::Text, &TStatusPanel::SetText)
    .Property("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth)
    .Property("Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment)
    .Property("Bevel", &TStatusPanel::Bevel, &TStatusPanel::SetBevel)
    .Property("Style", &TStatusPanel::Style, &TStatusPanel::SetStyle)
    .Property("BiDiMode", &TStatusPanel::BiDiMode, &TStatusPanel::SetBiDiMode) VODED_END_CLASS

    VODED_CLASS(TStatusPanels)

        VODED_BEGIN_CLASS(TCustomStatusBar)
    .Property("Panels", &TCustomStatusBar::Panels, &TCustomStatusBar::SetPanels)
    .Property("SimplePanel", &TCustomStatusBar::SimplePanel, &TCustomStatusBar::SetSimplePanel)
    .Property("SimpleText", &TCustomStatusBar::SimpleText, &TCustomStatusBar::SetSimpleText)
    .Property("SizeGrip", &TCustomStatusBar::SizeGrip,
              &TCustomStatusBar::SetSizeGrip) VODED_END_CLASS

    VODED_BEGIN_CLASS(TStatusBar)
    .Property("OnDrawPanel", &TStatusBar::OnDrawPanel) VODED_END_CLASS

    TStatusPanel::TStatusPanel(TCollection* Collection)
    : TCollectionItem(Collection) {}

// Each setter stores the value and calls Changed. Only the width passes true.
void TStatusPanel::SetText(const String& Value) {
  FText = Value;
  Changed(false);
}

void TStatusPanel::SetWidth(int Value) {
  FWidth = Value;
  Changed(true);
}

void TStatusPanel::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel Value) {
  FBevel = Value;
  Changed(false);
}

void TStatusPanel::SetStyle(TStatusPanelStyle Value) {
  FStyle = Value;
  Changed(false);
}

void TStatusPanel::SetBiDiMode(TBiDiMode Value) {
  FBiDiMode = Value;
  Changed(false);
}

void TStatusPanels::Update(TCollectionItem*) {
  // Item is ignored: every panel, and the simple panel, is handed to the window again.
  Control()->UpdatePanels();
}

TCustomStatusBar::TCustomStatusBar(TComponent* AOwner)
    : TWinControl(AOwner),
      FPanels(std::make_unique<TStatusPanels>(this)),
      FCanvas(std::make_unique<TControlCanvas>(this)) {
  // The bar sits at the bottom by default and is given its own canvas for owner-drawn panels.
  FControlStyle = {csCaptureMouse, csClickEvents, csDoubleClicks};
  SetBounds(0, 0, 150, 19);
  SetAlign(alBottom);
  SetColor(clBtnFace);
  SetParentColor(false);
}

TCustomStatusBar::~TCustomStatusBar() = default;

void TCustomStatusBar::SetPanels(TStatusPanels* Value) {
  // The panels are copied into the collection the bar owns. A null value is ignored.
  if (Value) FPanels->Assign(Value);
}

void TCustomStatusBar::SetSimplePanel(bool Value) {
  FSimplePanel = Value;
  UpdatePanels();
}

void TCustomStatusBar::SetSimpleText(const String& Value) {
  FSimpleText = Value;
  UpdatePanels();
}

void TCustomStatusBar::SetSizeGrip(bool Value) {
  if (FSizeGrip == Value) return;
  FSizeGrip = Value;
  // A size grip is a creation style, so the window is rebuilt even when there is no window yet.
  RecreateWnd();
}

void TCustomStatusBar::CreateParams(TCreateParams& Params) {
  EnsureCommonControl(ICC_BAR_CLASSES);
  TWinControl::CreateParams(Params);
  Params.SubClassOf = STATUSCLASSNAMEA;
  // The framework places the bar; the system must not move or size it.
  Params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
  if (FSizeGrip) Params.Style |= SBARS_SIZEGRIP;
}

void TCustomStatusBar::CreateWindowDone() {
  // Everything the bar holds is sent to its new window in one pass.
  UpdatePanels();
}

void TCustomStatusBar::UpdatePanels() {
  // Without a window this does nothing, and CreateWindowDone catches up later.
  if (!HandleAllocated() || !FPanels) return;
  const int count = FPanels->Count();
  std::vector<int> edges;
  int right = 0;
  for (int i = 0; i < count; ++i) {
    right += FPanels->Items(i)->Width();
    // Each entry is the right edge of a part, and -1 makes the last part reach the bar's edge.
    // Widths of 50, 80 and 30 give 50, 130 and -1.
    edges.push_back(i + 1 == count ? -1 : right);
  }
  // With no panels, one part fills the whole bar.
  if (edges.empty()) edges.push_back(-1);
  SendMessageA(FHandle, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  for (int i = 0; i < count; ++i) {
    const TStatusPanel* panel = FPanels->Items(i);
    WPARAM kind = static_cast<WPARAM>(i);
    // pbLowered adds no flag, because the sunken border is the bar's default.
    if (panel->Bevel() == pbNone) kind |= SBT_NOBORDERS;
    if (panel->Bevel() == pbRaised) kind |= SBT_POPOUT;
    if (panel->Style() == psOwnerDraw) kind |= SBT_OWNERDRAW;
    // The system's bar aligns a panel's text by tabs before it: one centres, two right-align.
    String text = panel->Text();
    if (panel->Style() == psText && panel->Alignment() == taCenter) text.insert(0, "\t");
    if (panel->Style() == psText && panel->Alignment() == taRightJustify) text.insert(0, "\t\t");
    SendMessageA(FHandle, SB_SETTEXTA, kind, reinterpret_cast<LPARAM>(text.c_str()));
  }
  // The simple text is sent even when the simple panel is off, so turning SimplePanel on shows it
  // without sending it again.
  SendMessageA(FHandle, SB_SIMPLE, FSimplePanel, 0);
  SendMessageA(FHandle, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(FSimpleText.c_str()));
}

void TCustomStatusBar::DrawPanelOn(HDC DC, TStatusPanel* Panel, const TRect& Rect) {
  if (!DC || !Panel) return;
  // Any handle the canvas held is let go before the canvas is lent the DC of this drawing, which
  // the scope returns afterwards.
  FCanvas->FreeHandle();
  TCanvasPaintScope scope(FCanvas.get(), DC);
  DrawPanel(Panel, Rect);
}

void TCustomStatusBar::DrawPanel(TStatusPanel*, const TRect&) {}

void TCustomStatusBar::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_DRAWITEM) {
    // An owner-drawn panel; the simple panel's number (255) and strays are no panel of ours.
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
    if (item && item->itemID < static_cast<UINT>(FPanels->Count()))
      DrawPanelOn(item->hDC, FPanels->Items(static_cast<int>(item->itemID)), item->rcItem);
    // TRUE is returned even when no panel matched and nothing was drawn.
    Message.Result = TRUE;
    return;
  }
  TWinControl::Dispatch(Message);
}

void TCustomStatusBar::DestroyWnd() {
  // The canvas lets go of any handle it holds before the window it belongs to is destroyed.
  FCanvas->FreeHandle();
  TWinControl::DestroyWnd();
}

void TStatusBar::DrawPanel(TStatusPanel* Panel, const TRect& Rect) {
  // Without an OnDrawPanel handler, an owner-drawn panel stays blank.
  if (OnDrawPanel) OnDrawPanel(this, Panel, Rect);
}
