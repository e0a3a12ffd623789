// TSkinToolbar: a tool bar's background from the skin.
#include <windows.h>

#include "Imgutil.h"
#include "SkinBoxes.h"

VODED_CLASS(TSkinToolbar)

namespace {

// The skin's [Toolbar] picture, when it has one with pixels.
TBitmap* BackgroundImage(TSkinData* Data) {
  if (!Data || !Data->Toolbar) return nullptr;
  TBitmap* image = Data->Toolbar->Bitmap.get();
  return image && !image->Empty() ? image : nullptr;
}

}  // namespace

void TSkinToolbar::GetColors() {
  if (!FSkinData) return;
  FDark = Blend(0x808080, FSkinData->GetCaptionColor(), 150);
  FLight = Blend(FSkinData->Colors[csButtonFace], 0xFFFFFF, 150);
}

void TSkinToolbar::Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
                        bool ChangeColor) {
  TSkinControl::Init(SkinForm, SkinData, Canvas, ChangeColor);
  GetColors();
}

// A bare tool bar window needs the same colours as a framework one.
void TSkinToolbar::Inithwnd(HWND Window, TSkinData* SkinData, TCanvas* Canvas,
                            TSkinFormLink* SkinForm) {
  TSkinControl::Inithwnd(Window, SkinData, Canvas, SkinForm);
  GetColors();
}

// Another skin brings another caption colour.
void TSkinToolbar::SkinChange() {
  GetColors();
  Invalidate();
}

bool TSkinToolbar::BeforeProc(TMessage& Message) {
  if (Message.Msg != WM_ERASEBKGND) return TSkinControl::BeforeProc(Message);
  ERASEBKGND(Message);
  Message.Result = 1;
  return false;
}

void TSkinToolbar::ERASEBKGND(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  RECT client{};
  if (!dc || !FHandle || !GetClientRect(FHandle, &client)) return;
  TBitmap* image = BackgroundImage(FSkinData);
  if (!image) {
    GradFill(dc, client, FLight, FDark, gdVertical);
    return;
  }
  HDC source = image->Canvas()->Handle();
  const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, client.left, client.top, client.right - client.left, client.bottom - client.top,
             source, 0, 0, image->Width(), image->Height(), SRCCOPY);
  SetStretchBltMode(dc, oldMode);
}
