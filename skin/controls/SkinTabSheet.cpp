// TSkinTabSheet: the pages of a page control in the skin's face colour.
#include <windows.h>

#include "SkinTabs.h"

VODED_CLASS(TSkinTabSheet)

bool TSkinTabSheet::BeforeProc(TMessage& Message) {
  // The base class always sees the message first; its answer stands for anything not handled
  // below, and for every message when FMode is not 0.
  const bool pass = TSkinControl::BeforeProc(Message);
  if (FMode != 0 || !FSkinData) return pass;
  switch (Message.Msg) {
    case WM_PAINT:
    case WM_PRINT:
      WMPaint(Message);
      Message.Result = 0;
      return false;
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(FHandle, &client);
      // WParam carries the DC to erase; the client area gets the skin's face brush.
      FillRect(reinterpret_cast<HDC>(Message.WParam), &client, FSkinData->FaceBrush.Get());
      Message.Result = 1;
      return false;
    }
    default:
      return pass;
  }
}

void TSkinTabSheet::DrawControl(HDC DC, const RECT& Rect) {
  FillBG(DC, Rect);
  // Windowless children are painted after the fill so it does not cover them.
  if (auto* page = dynamic_cast<TWinControl*>(FControl)) page->PaintControls(DC, nullptr);
}
