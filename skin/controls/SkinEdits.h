// SkinEdits: edit fields, combo boxes and date pickers keep their own text and content; the
// skin replaces only their frames and drop-down buttons.
//
// Frames of the [ComboButton] and [SunkEdge] strips: 1 normal, 2 pressed, 3 disabled, 4 hot.
#pragma once

#include <windows.h>

#include <memory>

#include "Winsubclass.h"

constexpr int ComboFrameNormal = 1;
constexpr int ComboFramePressed = 2;
constexpr int ComboFrameDisabled = 3;
constexpr int ComboFrameHot = 4;

// The frame of a combo box: disabled over pressed over hot (mouse over the button, or focus).
int ComboFrame(const TSkinControlStates& State, bool Focused, bool Enabled);

// Keeps the state of a DC handed in with WM_PAINT or WM_PRINT across the control's own paint:
// edits and date pickers clip such a DC to their client area and leave it so.
class TPaintDCState {
 public:
  void Save(const TMessage& Message);
  void Restore(const TMessage& Message);

 private:
  int FState = 0;
};

// Edits: the sunken border becomes a flat one in the skin's shadow colour; an up-down control
// inside the edit gets its own control skin.
class TSkinEdit : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinEdit, TSkinControl)

 public:
  explicit TSkinEdit(TComponent* AOwner);

  bool BeforeProc(TMessage& Message) override;
  void AfterProc(TMessage& Message) override;
  void DrawControl(HDC DC, const RECT& Rect) override;

  // Gives the first up-down child of Edit (top of the Z order first) its control skin.
  void FindUPDown(HWND Edit, TSkinData* SkinData, TCanvas* Canvas);
  // The border as WM_PRINT leaves it: the ring inside in DC's brush, the outer one in shadow.
  void PaintControl1(HDC DC);
  void DrawControl1(HDC DC, const RECT& Rect);

  TSkinControl* FUpDown = nullptr;

 private:
  TPaintDCState FPaintDC;
};

// Combo boxes: frame and drop-down button from the skin, pressed and hot states of the button.
class TSkinComBox : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinComBox, TSkinControl)

 public:
  explicit TSkinComBox(TComponent* AOwner);
  ~TSkinComBox() override;

  void Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
            bool ChangeColor) override;
  void Inithwnd(HWND Window, TSkinData* SkinData, TCanvas* Canvas,
                TSkinFormLink* SkinForm) override;
  void Unsubclass() override;
  void AfterProc(TMessage& Message) override;
  void DrawControl(HDC DC, const RECT& Rect) override;

  // Hooks the first child window (the edit of an editable combo box) with ButtonProc.
  void FindBtn();
  // Puts the skinned scroll bar on the drop-down list.
  void SkinDropList();
  void ButtonProc(TMessage& Message);
  void CNCommand(const TMessage& Message);
  // The plain button image (style 1): a flat frame and the button drawn over the native one.
  void DrawControl1(HDC DC, const RECT& Rect);

  DWORD FStyle = 0;  // the combo box's style; a simple combo box's list style after attaching
  DWORD FExStyle = 0;
  HWND FListHandle = nullptr;   // the list of a simple combo box
  HWND FChildHandle = nullptr;  // the first child: the edit of an editable combo box
  bool FDropped = false;        // between CBN_DROPDOWN and CBN_CLOSEUP
  // True when the combo box's list is a child window of its own (not a pop-up, not a child
  // of the desktop): a simple combo box's list, which takes skinned scroll bars.
  bool FListIsChild = false;
  COMBOBOXINFO FComboInfo{};
  bool FHasComboInfo = false;
  RECT FButtonRect{};  // the drop-down button, for hot tracking
  // The simple combo box's list bars, owned by this skin (they go with it).
  TSkinControl* FListBars = nullptr;
  // The drop-down list's scroll bar skin, owned by this skin (it goes with it).
  TSkinControl* FDropListBar = nullptr;

 private:
  // Reads the style and, through the platform, the combo box's parts; BarSkins: the lists
  // get their scroll bar skins (a framework combo box).
  void ReadParts(bool BarSkins);
  void FreeDropListBar() noexcept;
  void FreeListBars() noexcept;
  void ReadComboInfo();
  void ReleaseChild() noexcept;
  // A press or release in the combo box or its edit field: scDown follows, and a repaint.
  bool TrackPress(UINT Msg);

  std::unique_ptr<TWindowSubclass> FChildHook;
};

class TSkinDateTime;

// The skinned drop-down button laid over a date picker's own; a click on it is a click on the
// native button underneath.
class TArrowButton : public TCustomControl {
  VODED_DECLARE_CLASS(TArrowButton, TCustomControl)

 public:
  explicit TArrowButton(TComponent* AOwner);
  ~TArrowButton() override;

  void Attach(TSkinDateTime* OwnerSkin, TWinControl* Picker);

  int FArrowSize = 0;
  TWinControl* FPicker = nullptr;
  TSkinDateTime* FOwnerSkin = nullptr;
  HWND FPickerHandle = nullptr;
  bool FHot = false;
  bool FAddedClipChildren = false;  // the picker had no WS_CLIPCHILDREN of its own

 protected:
  void Paint() override;
  void Dispatch(TMessage& Message) override;
};

// Date pickers: a flat border and the skinned drop-down button.
class TSkinDateTime : public TSkinControl {
  VODED_DECLARE_CLASS(TSkinDateTime, TSkinControl)

 public:
  explicit TSkinDateTime(TComponent* AOwner);
  ~TSkinDateTime() override;

  void Init(TSkinFormLink* SkinForm, TSkinData* SkinData, TCanvas* Canvas,
            bool ChangeColor) override;
  void Unsubclass() override;
  bool BeforeProc(TMessage& Message) override;
  void AfterProc(TMessage& Message) override;
  void DrawControl(HDC DC, const RECT& Rect) override;

  TArrowButton* FArrowButton = nullptr;

 private:
  void FreeArrowButton() noexcept;

  TPaintDCState FPaintDC;
};

// Draws one-pixel rings: Colours[0] on Rect, Colours[1] on Rect deflated by 1, and so on.
void FrameRings(HDC DC, const RECT& Rect, const COLORREF* Colours, int Count);
