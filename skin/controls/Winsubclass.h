// Winsubclass: the control skin base. One TSkinControl per skinned control stands in front of
// the control's message handling, lets the control do its own work and paints from the skin.
//
// Every message goes NewWndProc -> BeforeProc -> the control's own procedure -> AfterProc.
// A control skin attaches once, either to a framework control (Init: its WindowProc) or to a
// bare window (Inithwnd: its window procedure), and leaves the chain intact in whatever order
// it and other subclasses detach (SubclassChain.h).
#pragma once

#include <windows.h>

#include <memory>

#include "Controls.h"
#include "SkinFormLink.h"
#include "SubclassChain.h"
#include "Vuvadiddata.h"

class TImageList;

VODED_ENUM(TSkinControlState, scMouseIn, scDown)
using TSkinControlStates = TSet<TSkinControlState>;

// FStatus values.
constexpr int SkinControlCreated = 0;
constexpr int SkinControlAttached = 1;
constexpr int SkinControlDestroyed = 6;  // the window got WM_NCDESTROY; the form skin frees it

class TSkinControl : public TComponent {
  VODED_DECLARE_CLASS(TSkinControl, TComponent)

 public:
  // Control path: the owner is the control being skinned (freed with it). Handle path: the
  // owner the creator keeps.
  explicit TSkinControl(TComponent* AOwner);
  ~TSkinControl() override;

  // --- Attaching (each runs once)
  // The owner, a framework control: its WindowProc.
  virtual void Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
                    bool ChangeColor);
  // A bare window: its window procedure.
  virtual void Inithwnd(HWND Window, TSkinData* SkinData, TCanvas* Canvas, TSkinFormLink* SkinForm);
  // A scrollable framework control given explicitly (the scroll bar skins extend it).
  virtual void InitScrollbar(TControl* Control, TSkinData* SkinData, TCanvas* Canvas,
                             TSkinFormLink* SkinForm);
  // The owner, a windowless framework control (speed buttons): its WindowProc.
  virtual void InitGraphicControl(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas);

  // --- The pipeline
  // Undoes the recolouring; subclasses also free the windows they added. Does not unhook.
  virtual void Unsubclass();
  // true: the control's own procedure runs next; false: the message is handled.
  virtual bool BeforeProc(TMessage& Message);
  virtual void AfterProc(TMessage& Message);
  // Paints now into DC, or into the window DC when DC is 0; drawing failures are dropped.
  virtual void PaintControl(HDC DC);
  // Paints the control into DC over Rect (the whole window at the origin); the base draws
  // nothing.
  virtual void DrawControl(HDC DC, const RECT& Rect);
  virtual void SkinChange() {}
  virtual int GetState() { return 1; }

  void NewWndProc(TMessage& Message);
  // The control's own procedure, its answer in Result.
  void Default(TMessage& Message);
  // Repaints now (a windowless control: the framework's invalidate).
  void Invalidate();
  void MouseLeave();
  void WMPaint(TMessage& Message);
  void WMERASEBKGND(TMessage& Message);
  void FillBG(HDC DC, const RECT& Rect);
  void FillParentBG(HDC DC, const RECT& Rect);
  TColor GetParentColor(TColor Default);
  LONG_PTR GetWindowLongEx(HWND Window, int Index);
  UINT CheckBiDi(UINT Flags);
  // One frame (from 1) of the object's strip, nine-sliced into Rect (magenta kept when Trans).
  void DrawSkinMap(HDC DC, const RECT& Rect, TDataSkinObject* Object, int Frame, int FrameCount);
  // One frame of a plain strip stretched whole into Rect, magenta transparent: through a
  // canvas on DC (1), straight onto DC (2), onto Canvas (3).
  void DrawSkinMap1(HDC DC, const RECT& Rect, TBitmap* Bitmap, int Frame, int FrameCount);
  void DrawSkinMap2(HDC DC, const RECT& Rect, TBitmap* Bitmap, int Frame, int FrameCount);
  void DrawSkinMap3(TCanvas* Canvas, const RECT& Rect, TBitmap* Bitmap, int Frame, int FrameCount);
  // The shared back buffer BG from its origin onto Rect.
  void DrawBuf(HDC DC, const RECT& Rect);
  int TextHeight(HDC DC, const String& Text);
  // The focus rectangle around FCaption as DrawText would place it in Rect with Flags.
  void DrawFocus(HDC DC, const WideString& Text, const RECT& Rect, UINT Flags);
  // Text centred vertically in Rect (both ways for DT_CENTER alone), shadow colour when
  // disabled. Second is ignored.
  void DrawCaption(TCanvas* Canvas, const RECT& Rect, const WideString& Text, bool Enabled,
                   bool Second, UINT Flags);
  // An image-list image then a single-line text; Alignment 0 left, 1 centre, 2 right.
  void DrawImgCaption(TCanvas* Canvas, const RECT& Rect, HIMAGELIST Images, int ImageIndex,
                      const WideString& Text, int Alignment);

  // --- State
  TSkinControlStates FState;
  TCanvas* FCanvas = nullptr;
  bool FEnabled = false;
  bool FFocused = false;
  WideString FCaption;
  bool FActive = true;
  bool FUnicode = false;
  TSkinData* FSkinData = nullptr;
  HWND FHandle = nullptr;
  TControl* FControl = nullptr;
  RECT FWindowRect{};
  TControl* FGraphicControl = nullptr;
  bool FChangeColor = false;
  TColor FSavedColor = clNone;
  bool FInitialized = false;
  int FStatus = SkinControlCreated;
  TSkinFormLink* FSkinForm = nullptr;
  int FMode = 0;

  // The window's saved procedure (handle path).
  WNDPROC OldWndProc() const { return FWindowHook ? FWindowHook->OldProc() : nullptr; }

 protected:
  void HookControl(TControl* Control);
  // The common part of attaching to a framework control: fields, hook, the form's list.
  void AttachControl(TControl* Control, TSkinData* SkinData, TCanvas* Canvas,
                     TSkinFormLink* SkinForm);
  void HookWindow(HWND Window);
  // Hover and press tracking for the state set; true when the set changed.
  bool TrackState(const TMessage& Message);

 private:
  void Unhook() noexcept;

  std::unique_ptr<TWindowSubclass> FWindowHook;
  std::unique_ptr<TControlSubclass> FControlHook;
};

// --- Functions of the unit

// Target takes Source's size and pixel format and a copy of its picture.
void CopyBMP(TBitmap* Source, TBitmap* Target);
// A single-line text centred both ways in Rect, whatever the alignment; shadow colour when
// disabled. Second is ignored.
void MyDrawCaption(TCanvas* Canvas, const RECT& Rect, const WideString& Text, bool Enabled,
                   bool Second, TAlignment Alignment);
// A small arrow drawn with the canvas pen: 0 up, 1 down, 2 left, 3 right.
void DrawArrow(TCanvas* Canvas, int X, int Y, int Kind);
// Fills Rect of DC with Color.
void FillColor(HDC DC, const RECT& Rect, TColor Color);
// Text with the first occurrence of Old replaced by New.
WideString StringReplaceW(const WideString& Text, const WideString& Old, const WideString& New);
// The window's text.
WideString ReadWindowText(HWND Window);

// Published properties by name; a nil object or an unknown name gives the default.
String GetProperty(TObject* Object, const String& Name);      // enum name or decimal; else ""
int GetIntProperty(TObject* Object, const String& Name);      // -1 unless an integer property
String GetEnumProperty(TObject* Object, const String& Name);  // value name; "" when not found
WideString GetStringProp(TObject* Object, const String& Name);
TObject* GetObjProp(TObject* Object, const String& Name, TClass Class);
// The method held by a method property; Method is left as it is when there is none.
void GetObjMethod(TObject* Object, const String& Name, TMethod& Method);
// Integer (converted, raising on a non-number), enumeration (by name) or string properties.
void SetProperty(TObject* Object, const String& Name, const String& Value);
