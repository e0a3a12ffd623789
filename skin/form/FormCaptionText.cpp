// The caption text and the window icon of the title strip.
#include <algorithm>
#include <optional>

#include "SkinDraw.h"
#include "Vuvadidform.h"

namespace {

// Restores a DC's background mode on every way out.
class TBkModeScope {
 public:
  TBkModeScope(HDC DC, int Mode) : FDC(DC), FSaved(SetBkMode(DC, Mode)) {}
  ~TBkModeScope() { SetBkMode(FDC, FSaved); }
  TBkModeScope(const TBkModeScope&) = delete;
  TBkModeScope& operator=(const TBkModeScope&) = delete;

 private:
  HDC FDC;
  int FSaved;
};

// The window's icon of one size. The manager may skin a window of another thread from its
// own: a window whose thread does not answer gives no icon rather than a hang.
HICON AskIcon(HWND Window, WPARAM Size) {
  DWORD_PTR icon = 0;
  if (!SendMessageTimeoutA(Window, WM_GETICON, Size, 0, SMTO_ABORTIFHUNG, 1000, &icon))
    return nullptr;
  return reinterpret_cast<HICON>(icon);
}

}  // namespace

void TVuvAdidForm::DrawLine(TCanvas* Canvas, const RECT& Rect) {
  if (!Canvas || !FSkinData) return;
  // The buttons at fixed places are placed first, so the text can stop before them.
  PlaceSysbtns(false);
  FFixedButtonsPlaced = true;
  const TDataSkinTitle* title = FSkinData->Title.get();
  // Window captions show "&" as it is: no prefix processing.
  UINT flags = DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
  if (FRightToLeft) flags |= DT_RIGHT;

  FCaptionSuffix = L" ";
  WideString caption = FUnicode ? GetFormCaption(FHandle) : StrToWideStr(GetFormCaptionA(FHandle));
  WideString text = FCaptionPrefix + caption + FCaptionSuffix;

  HDC dc = Canvas->Handle();
  std::optional<TSelectObject> font;
  if (FCaptionFont) font.emplace(dc, FCaptionFont->Handle());
  TBkModeScope transparent(dc, TRANSPARENT);
  SetTextColor(dc,
               ColorToRGB(FSkinData->Colors[FActive ? csTitleTextActive : csTitleTextNoActive]));

  RECT r = Rect;
  Tnt_DrawTextW(dc, text, r, flags | DT_CALCRECT | DT_NOCLIP);
  const int backLeft = title ? title->TxtBackLeft : 0, backRight = title ? title->TxtBackRight : 0;
  const int shift = title ? title->Margins.left : 0, shiftVert = title ? title->Margins.top : 0;
  const int rightClip = title ? title->Margins.right : 0;
  const int alignment = title ? title->TextAlignment : 0;
  r.right += backLeft + backRight;

  const int cw = Rect.right - Rect.left, tw = r.right - r.left;
  // Right-aligned text ends where the text must stop: before the title's right clip and 5
  // pixels before the leftmost right-aligned button (it would be cut to an ellipsis under them
  // otherwise), never starting left of the title.
  int end = Rect.right - rightClip;
  if (FCaptionClipRight > 5) end = std::min(end, FCaptionClipRight - 5);
  int dx = 0;
  const int placement = FRightToLeft ? 2 : alignment;
  switch (placement) {
    case 0:
      dx = shift;
      break;
    case 1:
      dx = (cw - tw) / 2;
      break;
    case 2:
      dx = std::max(end - static_cast<int>(Rect.left) - tw, 0);
      break;
  }
  const int dy = ((Rect.bottom - Rect.top) - (r.bottom - r.top)) / 2 + shiftVert / 2;
  OffsetRect(&r, dx, dy);

  // The text stops 5 pixels before the leftmost right-aligned button, and before the title's
  // right clip.
  if (FCaptionClipRight > 5 && FCaptionClipRight - 5 < r.right) r.right = FCaptionClipRight - 5;
  if (!(FStyle & WS_POPUP)) r.right = Min(r.right, Rect.right - rightClip);
  if (FBorderStyle == sbsDialog && alignment == 0) r.left -= 16;  // dialogs show no icon
  FCaptionRect = r;

  if (r.right <= r.left) return;
  if (title && title->Bitmap && !title->Bitmap->Empty())
    DrawRectTile(Canvas, RECT{r.left, Rect.top, r.right, Rect.bottom}, title->Bitmap.get(),
                 RECT{backLeft, 0, backRight, 0}, FActive ? 1 : 2, 2, true, true);
  r.left += backLeft;
  r.right -= backRight;
  if (r.right > r.left) Tnt_DrawTextW(dc, text, r, flags);
}

void TVuvAdidForm::CreateCaptionFont() {
  FCaptionFont = std::make_unique<TFont>();
  // The structure of the pre-Vista layout: every system answers that size.
  struct {
    NONCLIENTMETRICSA Metrics;
  } m{};
  constexpr UINT kClassicSize = 340;
  static_assert(sizeof(NONCLIENTMETRICSA) >= kClassicSize);
  m.Metrics.cbSize = kClassicSize;
  if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, kClassicSize, &m.Metrics, 0))
    FCaptionFont->SetLogFont(m.Metrics.lfCaptionFont);
}

void TVuvAdidForm::SizeIconBitmap(TBitmap* Bitmap) {
  const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
  FIconSize = cx;
  if (!Bitmap) return;
  Bitmap->SetSize(cx, cy);
  // Without an icon nothing shows: the bitmap starts as the transparent key.
  Bitmap->Canvas()->Brush()->SetColor(SkinKeyColor);
  Bitmap->Canvas()->FillRect(RECT{0, 0, cx, cy});
}

void TVuvAdidForm::GetIcon(TBitmap* Bitmap) {
  const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
  FIconCopy.Reset();
  SizeIconBitmap(Bitmap);
  FIcon = AskIcon(FHandle, ICON_SMALL);
  if (!FIcon) FIcon = AskIcon(FHandle, ICON_BIG);
  // A window without an icon of its own shows its class icon, as the system caption does.
  if (!FIcon) FIcon = reinterpret_cast<HICON>(GetClassLongPtrA(FHandle, GCLP_HICONSM));
  if (!FIcon) FIcon = reinterpret_cast<HICON>(GetClassLongPtrA(FHandle, GCLP_HICON));
  if (!FIcon) return;
  FIconCopy =
      TOwnedIcon(static_cast<HICON>(CopyImage(FIcon, IMAGE_ICON, cx, cy, LR_COPYFROMRESOURCE)));
  if (!FIconCopy)
    FIconCopy = TOwnedIcon(static_cast<HICON>(CopyImage(FIcon, IMAGE_ICON, cx, cy, 0)));
  if (Bitmap && FIconCopy)
    DrawIconEx(Bitmap->Canvas()->Handle(), 0, 0, FIconCopy.Get(), cx, cy, 0, nullptr, DI_NORMAL);
}

void TVuvAdidForm::DrawIcon(HDC DC, const RECT& Rect) {
  if (FIcon && FIconCopy) {
    DrawIconEx(DC, Rect.left, Rect.top, FIconCopy.Get(), FIconSize, FIconSize, 0, nullptr,
               DI_NORMAL);
    return;
  }
  if (FIconBitmap && !FIconBitmap->Empty()) DrawTranmap(DC, Rect, FIconBitmap.get(), SkinKeyColor);
}

void TVuvAdidForm::WMSetIcon(TMessage& Message) {
  DefaultNoCaption(Message);
  if (FState == fsDestroyed) return;
  GetIcon(FIconBitmap.get());
  UpdateNc(nullptr);
}
