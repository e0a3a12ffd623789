// TWMediaPlayer and TSkinMP: the skinned panel over a media player and the control skin that
// keeps it there.
#include "SkinMP.h"

#include <cstdio>
#include <cstring>

#include "Messages.h"
#include "SkinDraw.h"
#include "TypInfo.h"

VODED_CLASS(TWMediaPlayer)
VODED_CLASS(TSkinMP)

namespace {

// The player's button names, as its set properties spell its members, and as the glyph
// resources name them.
const char* const kMemberNames[MPSkinButtonCount] = {
    "btPlay", "btPause", "btStop", "btNext", "btPrev", "btStep", "btBack", "btRecord", "btEject"};
const char* const kResourceNames[MPSkinButtonCount] = {
    "MPPLAY", "MPPAUSE", "MPSTOP", "MPNEXT", "MPPREV", "MPSTEP", "MPBACK", "MPRECORD", "MPEJECT"};
const char* const kGlyphPrefixes[3] = {"EN", "DI", "CL"};  // by TMPSkinGlyph

constexpr TColor GlyphKey = clOlive;
constexpr int FrameNormal = 1, FramePressed = 2, FrameDisabled = 3;

// A set property of the player as its text ("[btPlay,btStop]"); empty when it has none.
String ButtonSetText(TControl* Player, const char* Name) {
  if (!Player || PropType(Player, Name) != tkSet) return String();
  return GetSetProp(Player, Name);
}

bool HasPicture(const TDataSkinObject* Object) {
  return Object && Object->Bitmap && !Object->Bitmap->Empty();
}

}  // namespace

// --- TWMediaPlayer ---------------------------------------------------------------------------

TWMediaPlayer::TWMediaPlayer(TComponent* AOwner) : TCustomPanel(AOwner) {
  SetBevelOuter(bvNone);
  LoadBitmaps();
}

TWMediaPlayer::~TWMediaPlayer() {
  *FAlive = false;
  DestroyBitmaps();
}

void TWMediaPlayer::LoadBitmaps() {
  HINSTANCE module = GetModuleHandleA(nullptr);
  for (int b = 0; b < MPSkinButtonCount; ++b)
    for (int g = 0; g < 3; ++g) {
      char name[32];
      std::snprintf(name, sizeof name, "%s_%s", kGlyphPrefixes[g], kResourceNames[b]);
      auto glyph = std::make_unique<TBitmap>();
      if (HBITMAP loaded = LoadBitmapA(module, name)) glyph->SetHandle(loaded);
      FButtons[static_cast<size_t>(b)].BtnGlyphs[static_cast<size_t>(g)] = std::move(glyph);
    }
}

void TWMediaPlayer::DestroyBitmaps() {
  for (TButton& button : FButtons)
    for (auto& glyph : button.BtnGlyphs) glyph.reset();
}

void TWMediaPlayer::Attach(TSkinMP* Skin, TControl* Control) {
  FMediaPlayer = Control;
  FSkinControl = Skin;
  FSkinData = Skin ? Skin->FSkinData : nullptr;
  if (FSkinData) SetTag(FSkinData->DisableTag);  // discovery never skins the panel itself
  SetPosition(Control);
}

void TWMediaPlayer::SetPosition(TControl* Control) {
  if (!Control) return;
  const bool resized = Control->Width() != Width() || Control->Height() != Height();
  SetBounds(Control->Left(), Control->Top(), Control->Width(), Control->Height());
  // The panel's class does not redraw on resizing, and every button's width depends on it.
  if (resized) Invalidate();
}

int TWMediaPlayer::ReadButtons() {
  const String visible = ButtonSetText(FMediaPlayer, "VisibleButtons");
  const String enabled = ButtonSetText(FMediaPlayer, "EnabledButtons");
  const String colored = ButtonSetText(FMediaPlayer, "ColoredButtons");
  int count = 0;
  for (int b = 0; b < MPSkinButtonCount; ++b) {
    TButton& button = FButtons[static_cast<size_t>(b)];
    button.BtnVisible = visible.find(kMemberNames[b]) != String::npos;
    button.BtnEnabled = enabled.find(kMemberNames[b]) != String::npos;
    button.BtnColored = colored.find(kMemberNames[b]) != String::npos;
    count += button.BtnVisible;
  }
  return count;
}

void TWMediaPlayer::Paint() {
  const TColor face = FSkinData ? FSkinData->Colors[csButtonFace] : clBtnFace;
  FVisibleCount = ReadButtons();
  TCanvas* canvas = Canvas();
  const int width = Width(), height = Height();
  if (FVisibleCount == 0) {
    canvas->Brush()->SetColor(face);
    canvas->FillRect(RECT{0, 0, width, height});
    return;
  }
  const int w = width / FVisibleCount;
  FButtonWidth = w;
  TBitmap buffer(width, height, pf24bit);
  TCanvas* bufferCanvas = buffer.Canvas();
  bufferCanvas->Brush()->SetColor(face);
  bufferCanvas->FillRect(RECT{0, 0, width, height});
  int x = 0;
  for (int b = 0; b < MPSkinButtonCount; ++b) {
    if (!FButtons[static_cast<size_t>(b)].BtnVisible) continue;
    DrawButton(bufferCanvas, b, RECT{x, 0, x + w, height});
    x += w;
  }
  canvas->CopyRect(RECT{0, 0, width, height}, bufferCanvas, RECT{0, 0, width, height});
}

void TWMediaPlayer::DrawButton(TCanvas* Canvas, int Button, const RECT& Rect) {
  const TButton& button = FButtons[static_cast<size_t>(Button)];
  const TMPSkinGlyph kind = !button.BtnEnabled  ? TMPSkinGlyph::mgDisabled
                            : button.BtnColored ? TMPSkinGlyph::mgColored
                                                : TMPSkinGlyph::mgEnabled;
  const int frame = kind == TMPSkinGlyph::mgDisabled         ? FrameDisabled
                    : FMouseDown && FPressedButton == Button ? FramePressed
                                                             : FrameNormal;
  HDC dc = Canvas->Handle();
  TDataSkinButton* image = FSkinData ? FSkinData->Buttons.get() : nullptr;
  if (HasPicture(image))
    DrawRect2(dc, Rect, image->Bitmap.get(), image->Margins, frame, image->FrameCount,
              image->Trans != 0, image->Tile != 0, false);
  TBitmap* glyph = button.BtnGlyphs[static_cast<size_t>(kind)].get();
  if (!glyph || glyph->Empty()) return;
  const int gw = glyph->Width(), gh = glyph->Height();
  int x = Rect.left + (Rect.right - Rect.left - gw) / 2;
  int y = (Rect.bottom - Rect.top - gh) / 2;
  if (frame == FramePressed) {
    ++x;
    ++y;
  }
  // Olive is the glyphs' background: the frame shows through it.
  DrawTransparentPart(dc, x, y, gw, gh, glyph, 0, 0, GlyphKey);
}

std::uint8_t TWMediaPlayer::FindButton(int X) {
  std::uint8_t result = MPNoButton;
  int s = 0;
  for (int b = 0; b < MPSkinButtonCount; ++b) {
    if (!FButtons[static_cast<size_t>(b)].BtnVisible) continue;
    if (s <= X && X <= s + FButtonWidth) {
      result = static_cast<std::uint8_t>(b);
      break;
    }
    s += FButtonWidth;
  }
  FHitButton = result;
  return result;
}

void TWMediaPlayer::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
      WMLButtonDown(Message);
      return;
    case WM_LBUTTONDBLCLK:
      // A quick second click is a press like the first: the player knows no double click.
      Message.Msg = WM_LBUTTONDOWN;
      WMLButtonDown(Message);
      return;
    case WM_LBUTTONUP:
      WMLButtonUp(Message);
      return;
    case WM_CANCELMODE:
      WMCancelMode(Message);
      return;
    default:
      TCustomPanel::Dispatch(Message);
  }
}

void TWMediaPlayer::WMLButtonDown(TMessage& Message) {
  const int x = LOWORD(Message.LParam);
  FMouseDown = true;
  TCustomPanel::Dispatch(Message);
  // The player's handlers may free the panel (and the player).
  const std::shared_ptr<bool> alive = FAlive;
  if (FMediaPlayer) FMediaPlayer->Perform(Message.Msg, Message.WParam, Message.LParam);
  if (!*alive) return;
  // The player took the mouse for its press; the panel takes it back, so that the release
  // comes here wherever it happens and the press always ends.
  if (HandleAllocated()) SetCapture(Handle());
  FPressedButton = FindButton(x);
  Invalidate();
}

void TWMediaPlayer::WMLButtonUp(TMessage& Message) {
  const int x = LOWORD(Message.LParam);
  const int y = static_cast<short>(HIWORD(Message.LParam));
  FMouseDown = false;
  TCustomPanel::Dispatch(Message);
  std::uint8_t hit = FindButton(x);
  if (y < 0 || y >= Height()) hit = FHitButton = MPNoButton;  // released off the panel
  const std::shared_ptr<bool> alive = FAlive;
  if (FMediaPlayer) {
    if (hit == FPressedButton)
      FMediaPlayer->Perform(Message.Msg, Message.WParam, Message.LParam);
    else
      // Released over another button: no click, but the press the player took must end.
      FMediaPlayer->Perform(WM_CANCELMODE, 0, 0);
  }
  if (!*alive) return;
  FPressedButton = hit;
  Invalidate();
}

// The system takes the mouse away (a window comes up, the user switches away): the press
// ends without a click, on the panel and in the player.
void TWMediaPlayer::WMCancelMode(TMessage& Message) {
  TCustomPanel::Dispatch(Message);
  if (!FMouseDown) return;
  FMouseDown = false;
  FPressedButton = MPNoButton;
  if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
  const std::shared_ptr<bool> alive = FAlive;
  if (FMediaPlayer) FMediaPlayer->Perform(WM_CANCELMODE, 0, 0);
  if (*alive) Invalidate();
}

// --- TSkinMP ---------------------------------------------------------------------------------

TSkinMP::TSkinMP(TComponent* AOwner) : TSkinControl(AOwner) {}

TSkinMP::~TSkinMP() {
  FreePlayer();
}

void TSkinMP::Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
                   bool ChangeColor) {
  if (FInitialized) return;
  TSkinControl::Init(SkinForm, SkinData, Canvas, ChangeColor);
  if (!FInitialized || !FControl) return;
  FPlayer = new TWMediaPlayer(SkinForm ? SkinForm->FormComponent() : nullptr);
  FPlayer->FreeNotification(this);
  FPlayer->Attach(this, FControl);
  FPlayer->SetParent(FControl->Parent());
  PlaceAbove();
  FPlayer->SetVisible(FControl->Visible());
}

void TSkinMP::AfterProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_WINDOWPOSCHANGED: {
      if (!FPlayer) break;
      FPlayer->SetPosition(FControl);
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
      if (pos && !(pos->flags & SWP_NOZORDER)) PlaceAbove();
      break;
    }
    case CM_VISIBLECHANGED:
      if (FPlayer && FControl) FPlayer->SetVisible(FControl->Visible());
      break;
    default:
      TSkinControl::AfterProc(Message);
  }
}

void TSkinMP::SkinChange() {
  if (FPlayer) FPlayer->Invalidate();
}

// Just above the control among its siblings, whatever order they were made or moved in, so
// that the panel covers the control and nothing else.
void TSkinMP::PlaceAbove() {
  if (!FPlayer || !FHandle || !FPlayer->Parent()) return;
  const HWND panel = FPlayer->Handle();
  const HWND above = GetWindow(FHandle, GW_HWNDPREV);
  if (above == panel) return;
  SetWindowPos(panel, above ? above : HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TSkinMP::Unsubclass() {
  TSkinControl::Unsubclass();
  // A destroyed control's panel goes when this skin is freed with the control.
  if (FStatus != SkinControlDestroyed) FreePlayer();
}

void TSkinMP::FreePlayer() {
  TWMediaPlayer* player = FPlayer;
  FPlayer = nullptr;
  if (!player) return;
  player->RemoveFreeNotification(this);
  delete player;
}

void TSkinMP::Notification(TComponent* AComponent, TOperation Operation) {
  TSkinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPlayer) FPlayer = nullptr;
}
