// TSkinTransObj: a transparent object shows the face colour behind it.
#include <windows.h>

#include "SkinBoxes.h"

VODED_CLASS(TSkinTransObj)

bool TSkinTransObj::BeforeProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      // The object paints into the DC it is handed; the colour goes back once it has.
      if (Message.WParam && FSkinData)
        FSavedBkColor = SetBkColor(reinterpret_cast<HDC>(Message.WParam),
                                   ColorToRGB(FSkinData->Colors[csButtonFace]));
      return true;
    case WM_ERASEBKGND:
      ERASEBKGND(reinterpret_cast<HDC>(Message.WParam));
      Message.Result = 1;  // erased
      return false;
    default:
      return TSkinControl::BeforeProc(Message);
  }
}

void TSkinTransObj::AfterProc(TMessage& Message) {
  if (Message.Msg == WM_PAINT && Message.WParam && FSavedBkColor != CLR_INVALID) {
    SetBkColor(reinterpret_cast<HDC>(Message.WParam), FSavedBkColor);
    FSavedBkColor = CLR_INVALID;
  }
  TSkinControl::AfterProc(Message);
}

void TSkinTransObj::ERASEBKGND(HDC DC) {
  RECT r{};
  if (!DC || !FSkinData || !GetWindowRect(FHandle, &r)) return;
  FillBG(DC, RECT{0, 0, r.right - r.left, r.bottom - r.top});
}
