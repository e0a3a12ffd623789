// TSkinDateTime and TArrowButton: a date picker's flat border and its skinned drop-down button.
#include <windows.h>

#include "Messages.h"
#include "SkinEdits.h"

VODED_CLASS(TArrowButton)
VODED_CLASS(TSkinDateTime)

namespace {

// Returns the skin's combo arrow only when it has a non-empty bitmap. Callers treat null as "keep
// the picker's native look".
TDataSkinObject* ArrowImage(TSkinData* Data) {
  TDataSkinObject* arrow = Data ? Data->ComboxArrow.get() : nullptr;
  return arrow && arrow->Bitmap && !arrow->Bitmap->Empty() ? arrow : nullptr;
}

}  // namespace

// --- TArrowButton ------------------------------------------------------------------------------

TArrowButton::TArrowButton(TComponent* AOwner)
    : TCustomControl(AOwner), FArrowSize(GetSystemMetrics(SM_CXHSCROLL)) {
  // No capture: the press belongs to the picker's own button underneath.
  FControlStyle = {csClickEvents};
  // Tab never stops on the button; WM_LBUTTONUP hands the focus to the picker instead.
  SetTabStop(false);
}

TArrowButton::~TArrowButton() {
  // Clears the owning skin's pointer, so the skin will not delete this button a second time.
  if (FOwnerSkin) FOwnerSkin->FArrowButton = nullptr;
  // WS_CLIPCHILDREN is removed only when Attach added it and the picker's window still exists, so
  // a style the picker had of its own is kept.
  if (FAddedClipChildren && FPickerHandle && IsWindow(FPickerHandle)) {
    const LONG_PTR style = GetWindowLongPtrA(FPickerHandle, GWL_STYLE);
    SetWindowLongPtrA(FPickerHandle, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CLIPCHILDREN));
  }
}

void TArrowButton::Attach(TSkinDateTime* OwnerSkin, TWinControl* Picker) {
  FOwnerSkin = OwnerSkin;
  FPicker = Picker;
  FPickerHandle = Picker->Handle();
  RECT r{};
  GetWindowRect(FPickerHandle, &r);
  const bool left = (GetWindowLongPtrA(FPickerHandle, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
  // With WS_EX_LEFTSCROLLBAR the button goes 2 pixels from the left. Otherwise it goes 4 pixels
  // inside the right edge: a picker 120 wide with FArrowSize 17 gives x 99.
  const int x = left ? 2 : (r.right - r.left) - FArrowSize - 4;
  SetBounds(x, 0, FArrowSize, FArrowSize + 1);
  SetParent(Picker);
  const LONG_PTR style = GetWindowLongPtrA(FPickerHandle, GWL_STYLE);
  // Clipping children stops the picker's own painting from covering the button. The flag records
  // that the style was added here, for the destructor.
  if (!(style & WS_CLIPCHILDREN)) {
    SetWindowLongPtrA(FPickerHandle, GWL_STYLE, style | WS_CLIPCHILDREN);
    FAddedClipChildren = true;
  }
  // The button's window is created now rather than on first use.
  HandleNeeded();
}

void TArrowButton::Paint() {
  TSkinData* data = FOwnerSkin ? FOwnerSkin->FSkinData : nullptr;
  const RECT client{0, 0, Width(), Height()};
  TCanvas* canvas = Canvas();
  // The whole client is filled first, so the arrow frame's key-colour pixels show the face colour.
  canvas->Brush()->SetColor(data ? data->Colors[csButtonFace] : clBtnFace);
  canvas->FillRect(client);
  TDataSkinObject* arrow = ArrowImage(data);
  if (!arrow) return;
  // Only the hot and normal frames are used here.
  FOwnerSkin->DrawSkinMap1(canvas->Handle(), client, arrow->Bitmap.get(),
                           FHot ? ComboFrameHot : ComboFrameNormal, arrow->FrameCount);
}

void TArrowButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      TCustomControl::Dispatch(Message);
      // The hot state changes only while the picker is enabled; a disabled picker keeps the last
      // state.
      if (FPickerHandle && IsWindowEnabled(FPickerHandle)) {
        FHot = Message.Msg == CM_MOUSEENTER;
        Invalidate();
      }
      return;
    case WM_LBUTTONDOWN: {
      TCustomControl::Dispatch(Message);
      // A click on the picker's own button underneath, in the picker's coordinates.
      const LPARAM at = MAKELPARAM(static_cast<short>(LOWORD(Message.LParam)) + Left(),
                                   static_cast<short>(HIWORD(Message.LParam)) + Top());
      // Both the press and the release are posted, so the picker receives a complete click after
      // this handler returns.
      PostMessageA(FPickerHandle, WM_LBUTTONDOWN, Message.WParam, at);
      PostMessageA(FPickerHandle, WM_LBUTTONUP, Message.WParam, at);
      Invalidate();
      return;
    }
    case WM_LBUTTONUP:
      TCustomControl::Dispatch(Message);
      // The focus goes back to the picker after the click.
      if (FPickerHandle) ::SetFocus(FPickerHandle);
      return;
    default:
      TCustomControl::Dispatch(Message);
      return;
  }
}

// --- TSkinDateTime -----------------------------------------------------------------------------

TSkinDateTime::TSkinDateTime(TComponent* AOwner) : TSkinControl(AOwner) {}

TSkinDateTime::~TSkinDateTime() {
  FreeArrowButton();
}

void TSkinDateTime::FreeArrowButton() noexcept {
  // FArrowButton is cleared before the delete, and the button's back pointer is cleared as well,
  // so its destructor does not write into this skin.
  TArrowButton* button = FArrowButton;
  FArrowButton = nullptr;
  if (!button) return;
  button->FOwnerSkin = nullptr;
  delete button;
}

void TSkinDateTime::Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
                         bool ChangeColor) {
  // A second Init does nothing once the skin is initialised.
  if (FInitialized) return;
  TSkinControl::Init(SkinForm, SkinData, Canvas, ChangeColor);
  auto* picker = dynamic_cast<TWinControl*>(FControl);
  // Without the skin's arrow the picker keeps its own look.
  if (!FInitialized || !picker || !ArrowImage(FSkinData)) return;
  FArrowButton = new TArrowButton(this);
  FArrowButton->Attach(this, picker);
}

void TSkinDateTime::Unsubclass() {
  TSkinControl::Unsubclass();
  // A picker whose window is going keeps the button as its child control until it goes too.
  if (FStatus != SkinControlDestroyed) FreeArrowButton();
}

bool TSkinDateTime::BeforeProc(TMessage& Message) {
  // The DC state is saved before the base handling and restored in AfterProc after the picker has
  // painted.
  FPaintDC.Save(Message);
  return TSkinControl::BeforeProc(Message);
}

void TSkinDateTime::AfterProc(TMessage& Message) {
  FPaintDC.Restore(Message);
  TSkinControl::AfterProc(Message);
}

void TSkinDateTime::DrawControl(HDC DC, const RECT& Rect) {
  if (!FHandle || !ArrowImage(FSkinData)) return;
  RECT client{};
  GetClientRect(FHandle, &client);
  // A client size equal to the window's in either direction means the picker has no border, so
  // none is drawn.
  if (client.right == Rect.right - Rect.left || client.bottom == Rect.bottom - Rect.top) return;
  // The outer ring is the shadow colour and the ring inside it is white.
  const COLORREF rings[2] = {ColorToRGB(FSkinData->Colors[csButtonShadow]), RGB(255, 255, 255)};
  FrameRings(DC, Rect, rings, 2);
}
