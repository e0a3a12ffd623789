// Controls: TControl (windowless or windowed), TWinControl (owns a window), TGraphicControl
// (painted by its parent), TCustomControl (a window with a canvas), margins and alignment,
// and finding the control behind a window handle.
//
// Every message of a control passes through its WindowProc, a delegate that starts as the
// control's own WndProc and may be replaced by anyone who wants to stand in front of it (save
// the old value, install your own, call the saved one, put it back when done).
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "Classes.h"
#include "Graphics.h"
#include "Messages.h"
#include "WinClasses.h"

class TWinControl;
class TCustomForm;

VODED_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom)
VODED_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter)
VODED_ENUM(TBiDiMode, bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly)
VODED_ENUM(TMouseButton, mbLeft, mbRight, mbMiddle)
VODED_ENUM(TShiftStateItem, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble)
using TShiftState = TSet<TShiftStateItem>;
VODED_ENUM(TControlStyleItem, csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents,
           csFramed, csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight,
           csNoDesignVisible, csReplicatable, csNoStdEvents, csDisplayDragImage, csReflector,
           csActionClient, csMenuEvents, csNeedsBorderPaint, csParentBackground)
using TControlStyle = TSet<TControlStyleItem>;
VODED_ENUM(TControlStateItem, csLButtonDown, csClicked, csPalette, csReadingState,
           csAlignmentNeeded, csFocusing, csCreating, csPaintCopy, csCustomPaint,
           csDestroyingHandle, csDocking)
using TControlState = TSet<TControlStateItem>;
VODED_ENUM(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin)
using TBorderStyle = TFormBorderStyle;  // controls use bsNone and bsSingle

using TKeyEvent = TDelegate<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = TDelegate<void(TObject* Sender, char& Key)>;
using TMouseEvent =
    TDelegate<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = TDelegate<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

TShiftState KeysToShiftState(WORD Keys);
TShiftState KeyDataToShiftState(LPARAM KeyData);

// ---------------------------------------------------------------------------------------------

// Space kept around a control that is aligned with AlignWithMargins.
class TMargins : public TPersistent {
  VODED_DECLARE_CLASS(TMargins, TPersistent)
 public:
  explicit TMargins(class TControl* Control) : FControl(Control) {}
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Right() const { return FRight; }
  int Bottom() const { return FBottom; }
  void SetLeft(int Value) { Set(FLeft, Value); }
  void SetTop(int Value) { Set(FTop, Value); }
  void SetRight(int Value) { Set(FRight, Value); }
  void SetBottom(int Value) { Set(FBottom, Value); }
  void SetMargins(int ALeft, int ATop, int ARight, int ABottom);
  void Assign(TPersistent* Source) override;

 protected:
  TPersistent* GetOwner() override;

 private:
  void Set(int& Field, int Value);
  class TControl* FControl;
  int FLeft = 3, FTop = 3, FRight = 3, FBottom = 3;
};

// ---------------------------------------------------------------------------------------------

class TControl : public TComponent {
  VODED_DECLARE_CLASS(TControl, TComponent)
  friend class TWinControl;
  friend class TMargins;

 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // The message entry of this control. Replaceable; starts as MakeMethod<&TControl::WndProc>.
  TWndMethod WindowProc;
  // Sends a message straight to WindowProc and returns its result.
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  RECT BoundsRect() const { return RECT{FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
  void SetBoundsRect(const RECT& R) {
    SetBounds(R.left, R.top, R.right - R.left, R.bottom - R.top);
  }
  virtual RECT ClientRect();
  int ClientWidth() { return ClientRect().right; }
  int ClientHeight() { return ClientRect().bottom; }
  virtual void SetClientWidth(int Value);
  virtual void SetClientHeight(int Value);
  // Screen position of the client area's origin.
  virtual POINT ClientOrigin();
  POINT ClientToScreen(POINT P);
  POINT ScreenToClient(POINT P);

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  bool AlignWithMargins() const { return FAlignWithMargins; }
  void SetAlignWithMargins(bool Value);
  TMargins* Margins() const { return FMargins.get(); }
  void SetMargins(TMargins* Value) { FMargins->Assign(Value); }

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and so is every parent up to a top-level window that is shown.
  virtual bool Showing();
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode Value);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool Value);
  bool UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }
  bool UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }

  // Caption and Text are the same string; windowed controls keep it in their window.
  String Caption() { return GetText(); }
  void SetCaption(const String& Value) { SetText(Value); }
  String Text() { return GetText(); }
  void SetText(const String& Value);

  String Hint() const { return FHint; }
  void SetHint(const String& Value) { FHint = Value; }

  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState Value) { FControlState = Value; }

  virtual void Invalidate();
  // Paints now: Invalidate followed by Update.
  virtual void Repaint();
  virtual void Update();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();

  virtual void Click();

  // Multiplies position, size and own font by M / D (form scaling by pixels per inch).
  virtual void ChangeScale(int M, int D);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;

 protected:
  // The control's own message handling: mouse bookkeeping, then Dispatch.
  virtual void WndProc(TMessage& Message);
  // Routes a message to this class's handlers; unhandled ones go to DefaultHandler.
  virtual void Dispatch(TMessage& Message);
  // What happens to a message no handler took: nothing here, the window's own procedure for
  // windowed controls.
  virtual void DefaultHandler(TMessage& Message);

  virtual String GetText();
  virtual void SetTextValue(const String& Value);
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void DblClick();
  virtual void Resize();
  virtual void RequestAlign();
  virtual void VisibleChanging() {}
  void Loaded() override;
  void Changed();
  virtual void SetZOrder(bool TopMost);
  // Sets Visible without notifying anyone (constructors).
  void SetVisibleFlag(bool Value) { FVisible = Value; }

  // Notification handlers; each calls on to the inherited one where the classic one does.
  virtual void CMEnabledChanged(TMessage& Message);
  virtual void CMVisibleChanged(TMessage& Message);
  virtual void CMColorChanged(TMessage& Message);
  virtual void CMFontChanged(TMessage& Message);
  virtual void CMParentColorChanged(TMessage& Message);
  virtual void CMParentFontChanged(TMessage& Message);
  virtual void CMParentBiDiModeChanged(TMessage& Message);
  virtual void CMTextChanged(TMessage& Message);
  virtual void CMMouseEnter(TMessage& Message);
  virtual void CMMouseLeave(TMessage& Message);

  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TControlStyle FControlStyle;
  TControlState FControlState;
  bool FMouseInClient = false;

 private:
  void FontChanged(TObject* Sender);
  void DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift);
  void DoMouseUp(TMessage& Message, TMouseButton Button);
  void UpdateAnchorRules() {}

  TWinControl* FParent = nullptr;
  TAlign FAlign = alNone;
  bool FAlignWithMargins = false;
  std::unique_ptr<TMargins> FMargins;
  bool FVisible = true;
  bool FEnabled = true;
  TColor FColor = clWindow;
  bool FParentColor = true;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  bool FFontChanging = false;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  String FText;
  String FHint;
};

// ---------------------------------------------------------------------------------------------

// What CreateWindowEx gets; CreateParams fills it.
struct TCreateParams {
  String Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = nullptr;
  void* Param = nullptr;
  WNDCLASSA WindowClass{};
  String WinClassName;
  // A system class (EDIT, BUTTON) the window class is made from; empty for own classes.
  String SubClassOf;
};

class TWinControl : public TControl {
  VODED_DECLARE_CLASS(TWinControl, TControl)
  friend class TControl;
  friend LRESULT CALLBACK ControlWndProc(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK InitWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  // The window, created on first use (with the windows of the parents it needs).
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  // Destroys and creates the window again, keeping the control's state.
  void RecreateWnd();
  // A window not made by the framework to be this control's parent (no Parent then).
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND Value);

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const;
  bool ContainsControl(TControl* Control) const;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  // The child under P (client coordinates), windowless or windowed; disabled ones only when
  // AllowDisabled.
  TControl* ControlAtPos(POINT P, bool AllowDisabled, bool AllowWinControls = false);

  int TabOrder() const;
  void SetTabOrder(int Value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  // Windowed descendants in tab order, depth first.
  void GetTabOrderList(std::vector<TWinControl*>& List);
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                               bool CheckParent);
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);

  bool Focused();
  virtual bool CanFocus();
  virtual void SetFocus();

  // Sends Message to every child control.
  void Broadcast(TMessage& Message);
  void NotifyControls(UINT Msg);
  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();
  void Realign();

  TBrush* Brush() const { return FBrush.get(); }
  bool Showing() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  RECT ClientRect() override;
  POINT ClientOrigin() override;
  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  void ChangeScale(int M, int D) override;
  // Paints the windowless children into DC, from First on (all when First is nullptr).
  void PaintControls(HDC DC, TControl* First);

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

 protected:
  virtual void CreateParams(TCreateParams& Params);
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& Params);
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  void CreateHandle();
  void DestroyHandle();
  // Runs after the window exists (set fonts, texts and states on it).
  virtual void CreateWindowDone() {}

  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  String GetText() override;
  void SetTextValue(const String& Value) override;
  void Loaded() override;
  void SetZOrder(bool TopMost) override;

  virtual void AlignControls(TControl* AControl, RECT& Rect);
  virtual void AdjustClientRect(RECT& Rect);
  virtual void PaintWindow(HDC DC);
  void PaintHandler(TMessage& Message);
  virtual bool DoKeyDown(TMessage& Message);
  virtual bool DoKeyUp(TMessage& Message);
  virtual bool DoKeyPress(TMessage& Message);
  virtual void KeyDown(WORD& Key, TShiftState Shift);
  virtual void KeyUp(WORD& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);
  virtual void DoEnter();
  virtual void DoExit();
  // Passes the parent's notification on to the control whose window sent it.
  bool DoControlMsg(HWND ControlHandle, TMessage& Message);
  void UpdateShowing();
  void UpdateBounds();

  void CMEnabledChanged(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  virtual void CMRecreateWnd(TMessage& Message);
  virtual void CMDialogKey(TMessage& Message);
  virtual void CMDialogChar(TMessage& Message);
  virtual void CMFocusChanged(TMessage& Message);
  virtual void CMEnter(TMessage& Message);
  virtual void CMExit(TMessage& Message);
  virtual void CNKeyDown(TMessage& Message);
  virtual void CNKeyUp(TMessage& Message);
  virtual void CNChar(TMessage& Message);
  virtual void WMEraseBkgnd(TMessage& Message);
  virtual void WMPaint(TMessage& Message);
  virtual void WMPrintClient(TMessage& Message);
  virtual void WMSetFocus(TMessage& Message);
  virtual void WMKillFocus(TMessage& Message);
  virtual void WMWindowPosChanged(TMessage& Message);
  virtual void WMNCDestroy(TMessage& Message);
  virtual void WMCtlColor(TMessage& Message);
  virtual void WMMouseLeave(TMessage& Message);

  HWND FHandle = nullptr;
  WNDPROC FDefWndProc = nullptr;
  int FAlignLevel = 0;

 private:
  bool IsControlMouseMsg(TMessage& Message);
  void SetTextOnWindow();
  void AlignSibling(TControl* Control, RECT& Rect);

  HWND FParentWindow = nullptr;
  std::vector<TControl*> FControls;  // windowless first, then windowed: painting order
  std::vector<TWinControl*> FTabList;
  bool FTabStop = false;
  std::unique_ptr<TBrush> FBrush;
  bool FTrackingMouse = false;
  bool FRecreating = false;
};

// ---------------------------------------------------------------------------------------------

// A canvas on the window or the parent's DC of a control; Paint handlers draw with it.
class TControlCanvas : public TCanvas {
  VODED_DECLARE_CLASS(TControlCanvas, TCanvas)
 public:
  explicit TControlCanvas(TControl* Control) : FControl(Control) {}
  ~TControlCanvas() override;
  TControl* Control() const { return FControl; }
  // Gives back a DC this canvas took for itself (drawing outside a paint message).
  void FreeHandle();

 protected:
  void CreateHandle() override;

 private:
  TControl* FControl;
  HDC FOwnDC = nullptr;
  HWND FOwnWnd = nullptr;
};

// Lends a paint message's DC to a canvas for one Paint call: the canvas is locked and draws
// on the DC until the scope ends, also when painting throws.
class TCanvasPaintScope {
 public:
  TCanvasPaintScope(TCanvas* Canvas, HDC DC) : FCanvas(Canvas) {
    FCanvas->Lock();
    FCanvas->SetHandle(DC);
  }
  ~TCanvasPaintScope() {
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
  }
  TCanvasPaintScope(const TCanvasPaintScope&) = delete;
  TCanvasPaintScope& operator=(const TCanvasPaintScope&) = delete;

 private:
  TCanvas* FCanvas;
};

// A windowless control: drawn by its parent's WM_PAINT, told about the mouse by its parent.
class TGraphicControl : public TControl {
  VODED_DECLARE_CLASS(TGraphicControl, TControl)
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  virtual void Paint() {}
  void Dispatch(TMessage& Message) override;

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

// A windowed control that paints itself with a canvas.
class TCustomControl : public TWinControl {
  VODED_DECLARE_CLASS(TCustomControl, TWinControl)
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  virtual void Paint() {}
  void PaintWindow(HDC DC) override;
  void DestroyWnd() override;

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

// ---------------------------------------------------------------------------------------------

// The global atom under which every framework window keeps its control object as a window
// property ("ControlOfs" + module handle + thread id, in hex).
ATOM ControlAtom();
const String& ControlAtomString();
// The control whose window this is, or nullptr (also for 0 and for other modules' windows).
TWinControl* FindControl(HWND Handle);
TCustomForm* GetParentForm(TControl* Control);
// The control the mouse is over (set by mouse moves; cleared on leaving). Moving the mark
// sends CM_MOUSELEAVE to the old control and CM_MOUSEENTER to the new one.
TControl* MouseControl();
void SetMouseControl(TControl* Control);
// The control that has the mouse captured: a windowless one through its parent's window.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
