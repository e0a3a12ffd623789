// TSkinBox, TSkinBoxH and TSkinSizer: containers filled or recoloured with the face colour.
#include <windows.h>

#include "SkinBoxes.h"
#include "SkinDraw.h"

VODED_CLASS(TSkinBox)
VODED_CLASS(TSkinBoxH)
VODED_CLASS(TSkinSizer)

void TSkinBox::Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
                    bool ChangeColor) {
  if (FInitialized) return;
  // Only a TControl owner is taken. Otherwise Init returns with FInitialized still false, so a
  // later call tries again.
  auto* control = dynamic_cast<TControl*>(Owner());
  if (!control) return;
  FChangeColor = ChangeColor;
  FSkinData = SkinData;
  FCanvas = Canvas;
  FSkinForm = SkinForm;
  FControl = control;
  // Only windowed controls have a handle; others leave FHandle untouched.
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) FHandle = windowed->Handle();
  if (FSkinForm) FSkinForm->AddControlList(this);
  if (FChangeColor && FSkinData) {
    // The control's colour is kept in FSavedColor before it is set to the skin's button face
    // colour.
    FSavedColor = control->Color();
    control->SetColor(FSkinData->Colors[csButtonFace]);
  }
  FInitialized = true;
  FStatus = SkinControlAttached;
}

bool TSkinBoxH::BeforeProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND: {
      RECT r{};
      GetWindowRect(FHandle, &r);
      // The window rectangle gives the size, and the fill starts at the DC's origin so the whole
      // window is covered.
      FillBG(reinterpret_cast<HDC>(Message.WParam), RECT{0, 0, r.right - r.left, r.bottom - r.top});
      // A nonzero result tells Windows the background is erased; returning false keeps the
      // window's own procedure from erasing it again.
      Message.Result = 1;  // erased
      return false;
    }
    case WM_CTLCOLORSTATIC:
      // The default handling runs first. Its brush is then replaced with the skin's face brush, so
      // static children paint their background in the face colour.
      Default(Message);
      if (FSkinData) Message.Result = reinterpret_cast<LRESULT>(FSkinData->FaceBrush.Get());
      return false;
    default:
      return TSkinControl::BeforeProc(Message);
  }
}

void TSkinSizer::DrawControl(HDC DC, const RECT& Rect) {
  // The grip's whole area is filled with the face colour.
  FillBG(DC, Rect);
}
