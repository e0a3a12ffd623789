// TSkinControl: attaching, the message pipeline and the base's painting entry points.
#include "Winsubclass.h"

#include "Messages.h"
#include "SkinDraw.h"
#include "SkinMessages.h"
#include "TypInfo.h"

VODED_CLASS(TSkinControl)

TSkinControl::TSkinControl(TComponent* AOwner) : TComponent(AOwner) {}

// Unhook runs first, so the control's link stops calling back into this object before the form's
// list drops it.
TSkinControl::~TSkinControl() {
  Unhook();
  if (FSkinForm) FSkinForm->DeleteControl(this);
}

void TSkinControl::Unhook() noexcept {
  // A control that is being destroyed frees its own link; its WindowProc is no longer ours
  // to touch.
  const TControl* hooked = FControl ? FControl : FGraphicControl;
  // When the hooked control is already being destroyed, the holder is released instead of
  // destroyed, so its destructor never touches the control's WindowProc; only the link, owned by
  // the control, goes away with it.
  if (FControlHook && hooked && hooked->ComponentState().Contains(csDestroying))
    FControlHook.release();  // the link is owned by the control, which frees it
  // After a release this does nothing; otherwise the holder's destructor clears the link's target
  // and either restores the previous WindowProc, if the link is on top, or leaves it as a
  // pass-through.
  FControlHook.reset();
  // The window link leaves the same way: it restores the saved procedure only when it is on top,
  // else it passes messages on until it finds itself on top or the window is gone.
  FWindowHook.reset();
}

void TSkinControl::HookControl(TControl* Control) {
  // A second call builds the new link on top of the old one before the old holder is destroyed, so
  // the old link finds itself covered and stays as a pass-through.
  FControlHook = std::make_unique<TControlSubclass>(
      Control, TWndMethod::Make<&TSkinControl::NewWndProc>(this));
}

void TSkinControl::HookWindow(HWND Window) {
  FWindowHook =
      std::make_unique<TWindowSubclass>(Window, TWndMethod::Make<&TSkinControl::NewWndProc>(this));
}

void TSkinControl::AttachControl(TControl* Control, TSkinData* SkinData, TCanvas* Canvas,
                                 TSkinFormLink* SkinForm) {
  FSkinData = SkinData;
  FSkinForm = SkinForm;
  FCanvas = Canvas;
  FControl = Control;
  // Only windowed controls give a handle; a windowless one keeps FHandle null, so FUnicode below
  // stays false.
  if (auto* windowed = dynamic_cast<TWinControl*>(Control)) FHandle = windowed->Handle();
  FUnicode = FHandle && IsWindowUnicode(FHandle);
  HookControl(Control);
  if (FSkinForm) FSkinForm->AddControlList(this);
}

void TSkinControl::Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
                        bool ChangeColor) {
  // A non-control owner returns before FInitialized is set, so a later call may still attach.
  if (FInitialized) return;
  auto* control = dynamic_cast<TControl*>(Owner());
  if (!control) return;
  FChangeColor = ChangeColor;
  AttachControl(control, SkinData, Canvas, SkinForm);
  if (FChangeColor && FSkinData) {
    // The colour is saved only when it is actually replaced; Unsubclass puts it back.
    FSavedColor = control->Color();
    control->SetColor(FSkinData->Colors[csButtonFace]);
  }
  control->Invalidate();
  FInitialized = true;
  FStatus = SkinControlAttached;
}

void TSkinControl::Inithwnd(HWND Window, TSkinData* SkinData, TCanvas* Canvas,
                            TSkinFormLink* SkinForm) {
  // A null window returns without marking the skin attached.
  if (FInitialized || !Window) return;
  FSkinData = SkinData;
  FCanvas = Canvas;
  FSkinForm = SkinForm;
  FHandle = Window;
  FEnabled = true;
  FMode = 0;
  if (FSkinForm) FSkinForm->AddControlList(this);
  FUnicode = IsWindowUnicode(Window) != FALSE;
  FCaption = ReadWindowText(Window);
  HookWindow(Window);
  // Erasing as well makes the first paint run through the hook just installed.
  InvalidateRect(Window, nullptr, TRUE);
  FInitialized = true;
  FStatus = SkinControlAttached;
}

void TSkinControl::InitScrollbar(TControl* Control, TSkinData* SkinData, TCanvas* Canvas,
                                 TSkinFormLink* SkinForm) {
  if (FInitialized || !Control) return;
  AttachControl(Control, SkinData, Canvas, SkinForm);
  FInitialized = true;
  FStatus = SkinControlAttached;
}

// The control is kept in FGraphicControl, not FControl, and FHandle stays null: Invalidate uses
// the framework's invalidate, PaintControl returns early, GetParentColor gives the default and
// WM_MOUSEMOVE tracking is skipped.
void TSkinControl::InitGraphicControl(TSkinFormLink* SkinForm, TSkinData* SkinData,
                                      TCanvas* Canvas) {
  if (FInitialized) return;
  auto* control = dynamic_cast<TControl*>(Owner());
  if (!control) return;
  FSkinData = SkinData;
  FCanvas = Canvas;
  FGraphicControl = control;
  FSkinForm = SkinForm;
  HookControl(control);
  if (FSkinForm) FSkinForm->AddControlList(this);
  FInitialized = true;
  FStatus = SkinControlAttached;
}

void TSkinControl::NewWndProc(TMessage& Message) {
  // The enable message is consumed even while inactive and never reaches the control; only a
  // change from inactive to active repaints.
  if (Message.Msg == CN_SkinEnable) {
    const bool wasActive = FActive;
    FActive = Message.WParam > 0;
    if (FActive && !wasActive) Invalidate();
    return;
  }
  if (!FActive) {
    Default(Message);
    return;
  }
  // AfterProc sees the message only after the control's own procedure has filled in Result.
  if (BeforeProc(Message)) {
    Default(Message);
    AfterProc(Message);
  }
}

void TSkinControl::Default(TMessage& Message) {
  // With neither hook attached, the message is dropped and Result keeps whatever it held.
  if (FControlHook)
    FControlHook->CallOld(Message);
  else if (FWindowHook)
    FWindowHook->CallOld(Message);
}

bool TSkinControl::BeforeProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCDESTROY:
      // The control handles the destroy first; returning false keeps AfterProc from running on a
      // window that no longer exists.
      Default(Message);
      FActive = false;
      FStatus = SkinControlDestroyed;
      Unsubclass();
      return false;
    case CN_SkinQuery:
      // Answered here without reaching the control, so a sender can tell a skinned control by a
      // Result of 1.
      Message.Result = 1;
      return false;
    default:
      return true;
  }
}

// Compares the state set before and after: a CM_MOUSELEAVE while hovered and pressed clears both
// flags and returns true, while a second leave returns false.
bool TSkinControl::TrackState(const TMessage& Message) {
  const TSkinControlStates before = FState;
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      FState.Include(scMouseIn);
      break;
    case WM_MOUSEMOVE:
      // Bare windows only; framework controls get CM_MOUSEENTER instead. Setting scMouseIn makes
      // later moves skip the tracking request.
      if (!FState.Contains(scMouseIn) && FHandle && !FControl) {
        DoTrackMouse(FHandle);  // a bare window has no framework to report the leave
        FState.Include(scMouseIn);
      }
      break;
    case CM_MOUSELEAVE:
    case WM_MOUSELEAVE:
      FState.Exclude(scMouseIn);
      FState.Exclude(scDown);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      FState.Include(scDown);
      break;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
    case WM_KILLFOCUS:
      FState.Exclude(scDown);
      break;
    default:
      break;
  }
  return !(FState == before);
}

void TSkinControl::AfterProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    // These changes repaint whether or not the state set changed.
    case CM_ENABLEDCHANGED:
      TrackState(Message);
      Invalidate();
      break;
    case WM_PAINT:
      // Draws over what the control has just painted, into the DC the message carried, or the
      // window DC when there was none.
      PaintControl(reinterpret_cast<HDC>(Message.WParam));
      break;
    default:
      TrackState(Message);
      break;
  }
}

void TSkinControl::Unsubclass() {
  // A control being destroyed is not recoloured.
  if (FChangeColor && FControl && !FControl->ComponentState().Contains(csDestroying))
    FControl->SetColor(FSavedColor);
}

void TSkinControl::Invalidate() {
  if (FGraphicControl) {
    FGraphicControl->Invalidate();
  } else if (FHandle) {
    InvalidateRect(FHandle, nullptr, TRUE);
    // UpdateWindow paints at once instead of waiting for the next queued WM_PAINT.
    UpdateWindow(FHandle);
  }
}

void TSkinControl::MouseLeave() {
  // Sent through the hook chain, so an active skin runs TrackState and clears the hover and press
  // flags.
  if (FHandle) SendMessageA(FHandle, CM_MOUSELEAVE, 0, 0);
}

void TSkinControl::PaintControl(HDC DC) {
  RECT r{};
  if (!FHandle || !GetWindowRect(FHandle, &r)) return;
  FWindowRect = r;
  // The screen rectangle is moved to the origin: (100,50)-(180,73) gives (0,0)-(80,23), the whole
  // window including its frame.
  const RECT area{0, 0, r.right - r.left, r.bottom - r.top};
  try {
    if (DC) {
      DrawControl(DC, area);
    } else {
      TWindowDC windowDC(FHandle);
      DrawControl(windowDC.Get(), area);
    }
  } catch (...) {
    // A failing paint leaves the control as it drew itself.
  }
}

void TSkinControl::DrawControl(HDC, const RECT&) {}

void TSkinControl::WMPaint(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  PAINTSTRUCT ps{};
  const bool own = dc == nullptr;
  // BeginPaint only when the message brought no DC; TEnd ends the paint even if DrawControl
  // throws.
  if (own) dc = BeginPaint(FHandle, &ps);
  struct TEnd {
    bool Own;
    HWND Window;
    PAINTSTRUCT* Paint;
    ~TEnd() {
      if (Own) EndPaint(Window, Paint);
    }
  } end{own, FHandle, &ps};
  RECT r{};
  GetWindowRect(FHandle, &r);
  FWindowRect = r;
  DrawControl(dc, RECT{0, 0, r.right - r.left, r.bottom - r.top});
}

void TSkinControl::WMERASEBKGND(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  if (FControl) {
    DrawParentImage(FControl, dc);
  } else if (FHandle) {
    RECT r{};
    GetClientRect(FHandle, &r);
    // For a bare window FControl is null, so GetParentColor gives the skin's button face, or
    // clBtnFace without skin data.
    FillColor(dc, r, GetParentColor(FSkinData ? FSkinData->Colors[csButtonFace] : clBtnFace));
  }
  // Nonzero tells Windows the background is already erased.
  Message.Result = 1;
}

void TSkinControl::FillBG(HDC DC, const RECT& Rect) {
  FillColor(DC, Rect, FSkinData ? FSkinData->Colors[csButtonFace] : clBtnFace);
}

void TSkinControl::FillParentBG(HDC DC, const RECT& Rect) {
  FillColor(DC, Rect, GetParentColor(FSkinData ? FSkinData->Colors[csButtonFace] : clBtnFace));
}

TColor TSkinControl::GetParentColor(TColor DefaultColor) {
  TWinControl* parent = FControl ? FControl->Parent() : nullptr;
  // Read by name through the type information; a parent whose Color is not an integer property, or
  // no FControl, gives DefaultColor.
  if (parent && PropType(parent, "Color") == tkInteger)
    return static_cast<TColor>(GetOrdProp(parent, "Color"));
  return DefaultColor;
}

LONG_PTR TSkinControl::GetWindowLongEx(HWND Window, int Index) {
  // The graphic and framework paths without a handle leave FUnicode false and use the A function.
  return FUnicode ? GetWindowLongPtrW(Window, Index) : GetWindowLongPtrA(Window, Index);
}

UINT TSkinControl::CheckBiDi(UINT Flags) {
  const TControl* control = FControl ? FControl : FGraphicControl;
  if (control && control->BiDiMode() == bdRightToLeft) Flags |= DT_RTLREADING;
  return Flags;
}

void TSkinControl::DrawSkinMap(HDC DC, const RECT& Rect, TDataSkinObject* Object, int Frame,
                               int FrameCount) {
  if (!Object) return;
  // Composed once per look and size and shared with every control that shows it.
  DrawRect2(DC, Rect, Object->Bitmap.get(), Object->Margins, Frame, FrameCount, Object->Trans == 1,
            Object->Tile != 0, false);
}

void TSkinControl::DrawSkinMap2(HDC DC, const RECT& Rect, TBitmap* Bitmap, int Frame,
                                int FrameCount) {
  DrawRect1(DC, Rect, Bitmap, Frame, FrameCount, true);
}

// --- Functions of the unit ---------------------------------------------------------------------

void FillColor(HDC DC, const RECT& Rect, TColor Color) {
  // The DC's own brush: no brush made and freed on every paint.
  const COLORREF old = SetDCBrushColor(DC, ColorToRGB(Color));
  FillRect(DC, &Rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  // SetDCBrushColor returns CLR_INVALID on failure, so there is no earlier colour to restore.
  if (old != CLR_INVALID) SetDCBrushColor(DC, old);
}

WideString StringReplaceW(const WideString& Text, const WideString& Old, const WideString& New) {
  // An empty Old would match at position 0 and put New in front, so Text comes back unchanged.
  if (Old.empty()) return Text;
  const std::size_t at = Text.find(Old);
  if (at == WideString::npos) return Text;
  WideString result = Text;
  // Only the first match: "a-b-c" with "-" to "+" gives "a+b-c".
  result.replace(at, Old.size(), New);
  return result;
}

WideString ReadWindowText(HWND Window) {
  return GetFormCaption(Window);
}

String GetProperty(TObject* Object, const String& Name) {
  if (!Object) return String();
  switch (PropType(Object, Name)) {
    case tkEnumeration:
      return GetEnumProp(Object, Name);
    case tkInteger:
      // Integers come back in decimal; string and other kinds give an empty String.
      return std::to_string(GetOrdProp(Object, Name));
    default:
      return String();
  }
}

int GetIntProperty(TObject* Object, const String& Name) {
  // A real property value of -1 cannot be told apart from a missing one.
  if (!Object || PropType(Object, Name) != tkInteger) return -1;
  return static_cast<int>(GetOrdProp(Object, Name));
}

String GetEnumProperty(TObject* Object, const String& Name) {
  if (!Object || PropType(Object, Name) != tkEnumeration) return String();
  return GetEnumProp(Object, Name);
}

WideString GetStringProp(TObject* Object, const String& Name) {
  if (!Object) return WideString();
  const TTypeKind kind = PropType(Object, Name);
  // Both ANSI and wide string properties are read as wide text.
  if (kind != tkLString && kind != tkWString) return WideString();
  return GetWideStrProp(Object, Name);
}

TObject* GetObjProp(TObject* Object, const String& Name, TClass Class) {
  if (!Object || PropType(Object, Name) != tkClass) return nullptr;
  return GetObjectProp(Object, Name, Class);
}

void SetProperty(TObject* Object, const String& Name, const String& Value) {
  if (!Object) return;
  switch (PropType(Object, Name)) {
    case tkInteger:
      // A non-numeric Value raises from StrToInt; unlisted kinds and a nil object are silently
      // ignored.
      SetOrdProp(Object, Name, StrToInt(Value));
      break;
    case tkEnumeration:
      SetEnumProp(Object, Name, Value);
      break;
    case tkLString:
      SetStrProp(Object, Name, Value);
      break;
    case tkWString:
      SetWideStrProp(Object, Name, StrToWideStr(Value));
      break;
    default:
      break;
  }
}
