// Forms: TCustomForm/TForm (top-level windows built from form descriptions), TScreen and
// TApplication (message loop, main form, exception reporting).
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "Controls.h"
#include "FormText.h"
#include "Graphics.h"

VODED_ENUM(TCloseAction, caNone, caHide, caFree, caMinimize)
VODED_ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
           poDesktopCenter, poMainFormCenter, poOwnerFormCenter)
VODED_ENUM(TWindowState, wsNormal, wsMinimized, wsMaximized)
VODED_ENUM(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop)
VODED_ENUM(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp)
VODED_ENUM(TTileMode, tbHorizontal, tbVertical)
using TBorderIcons = TSet<TBorderIcon>;

using TCloseEvent = TDelegate<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TDelegate<void(TObject* Sender, bool& CanClose)>;
using TModalResult = int;  // IDOK, IDCANCEL, ...; 0 while the form stays open

class TMainMenu;
class TMenuItem;

class TCustomForm : public TWinControl {
  VODED_DECLARE_CLASS(TCustomForm, TWinControl)
  friend class TApplication;

 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  // Reads the form description of this class (RCDATA resource named after the class in upper
  // case, or the given name) into this form. Call it first thing in the constructor of a
  // form class that has a description; raises EParserError or EResNotFound on errors.
  void ReadFormResource(const String& ResName = String());
  // Reads a description given as text (tests, forms built at run time).
  void ReadFormText(const String& Text);

  void Close();
  // Frees the form once the messages now queued have been handled.
  void Release();
  int ShowModal();
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  bool Active() const { return FActive; }

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons Value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle Value);
  TWindowState WindowState();
  void SetWindowState(TWindowState Value);
  TIcon* Icon() const { return FIcon.get(); }
  void SetIcon(TIcon* Value) { FIcon->Assign(Value); }
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* Value);
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool Value) { FScaled = Value; }
  TCanvas* Canvas() const { return FCanvas.get(); }

  // An MDI frame (fsMDIForm) holds its children in the system's MDI client window; an MDI
  // child (fsMDIChild) is made inside the client of the application's MDI frame, visible.
  HWND ClientHandle() const { return FClientHandle; }
  int MDIChildCount();
  // The children in the client's z-order: the active one first.
  TCustomForm* MDIChildren(int Index);
  TCustomForm* ActiveMDIChild();
  // The menu entry under which the system lists the children; nullptr for none.
  TMenuItem* WindowMenu() const { return FWindowMenu; }
  void SetWindowMenu(TMenuItem* Value);
  TTileMode TileMode() const { return FTileMode; }
  void SetTileMode(TTileMode Value) { FTileMode = Value; }
  void Cascade();
  void Tile();
  void ArrangeIcons();
  void Next();
  void Previous();
  // The frame an MDI child lives in (nullptr for other forms or without a window).
  TCustomForm* MDIFrame();

  RECT ClientRect() override;
  void SetClientWidth(int Value) override;
  void SetClientHeight(int Value) override;
  POINT ClientOrigin() override;
  bool Showing() override;

  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Control);
  void FocusControl(TWinControl* Control);
  // Called when a control of the form gets the focus: CM_EXIT, CM_ENTER, CM_FOCUSCHANGED.
  bool SetFocusedControl(TWinControl* Control);
  // Forgets Control (and, when Removing, anything inside it) as the focused control.
  void DefocusControl(TWinControl* Control, bool Removing);

  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& Message) override;
  void Loaded() override;
  void PaintWindow(HDC DC) override;
  void DestroyWnd() override;
  virtual void Paint();
  virtual bool CloseQuery();
  virtual void DoClose(TCloseAction& Action);
  virtual void DoShow();
  virtual void DoHide();
  void CMVisibleChanged(TMessage& Message) override;
  void CMDialogKey(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateWnd() override;
  void CreateWindowHandle(const TCreateParams& Params) override;
  void DestroyWindowHandle() override;
  void DefaultHandler(TMessage& Message) override;
  void AlignControls(TControl* AControl, RECT& Rect) override;
  void VisibleChanging() override;

 private:
  friend class TMainMenu;
  void CreateMDIClient();
  void MDIChildActivated(TCustomForm* Child, bool Active);
  void MDIChildGone();
  // The active child's menu merged into this frame's, or the frame's own when none.
  void UpdateMergedMenu();
  // The frame's menu (merged as it is) on its window, through the MDI client for a frame.
  void ShowMenuHandle();
  void CloseMDIChildren();
  static TCustomForm* FindMDIFrame();
  void ApplyPosition();
  void UpdateIcon();
  void IconChanged(TObject* Sender);
  void ApplyClientSize();
  SIZE FrameSize();

  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TPosition FPosition = poDesigned;
  TFormStyle FFormStyle = fsNormal;
  HWND FClientHandle = nullptr;
  bool FMDIChildHandle = false;  // the window was made by an MDI client
  TMenuItem* FWindowMenu = nullptr;
  TTileMode FTileMode = tbHorizontal;
  TWindowState FWindowState = wsNormal;
  std::unique_ptr<TIcon> FIcon;
  TMainMenu* FMenu = nullptr;
  int FPixelsPerInch = 0;
  bool FScaled = true;
  int FClientWidth = 0;
  int FClientHeight = 0;
  bool FShownOnce = false;
  bool FActive = false;
  bool FModal = false;
  TModalResult FModalResult = 0;
  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  std::unique_ptr<TControlCanvas> FCanvas;
  HWND FLastFocus = nullptr;
};

class TForm : public TCustomForm {
  VODED_DECLARE_CLASS(TForm, TCustomForm)
 public:
  using TCustomForm::TCustomForm;
};

// ---------------------------------------------------------------------------------------------

class TScreen : public TComponent {
  VODED_DECLARE_CLASS(TScreen, TComponent)
  friend class TCustomForm;

 public:
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;

  int FormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* Forms(int Index) const { return FForms.at(static_cast<size_t>(Index)); }
  TCustomForm* ActiveForm() const;
  int Width() const { return GetSystemMetrics(SM_CXSCREEN); }
  int Height() const { return GetSystemMetrics(SM_CYSCREEN); }
  RECT WorkAreaRect() const;
  // Pixels per logical inch of the screen; SetPixelsPerInch overrides it (tests).
  int PixelsPerInch() const;
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
  TFont* MenuFont();
  TFont* IconFont();

 private:
  std::vector<TCustomForm*> FForms;
  int FPixelsPerInch = 0;
  std::unique_ptr<TFont> FMenuFont;
  std::unique_ptr<TFont> FIconFont;
};

// ---------------------------------------------------------------------------------------------

using TExceptionEvent = TDelegate<void(TObject* Sender, Exception* E)>;
using TMessageEvent = TDelegate<void(MSG& Msg, bool& Handled)>;

class TApplication : public TComponent {
  VODED_DECLARE_CLASS(TApplication, TComponent)

 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  void Initialize() {}
  // Creates a form of class T owned by the application; the first one becomes MainForm.
  template <class T>
  void CreateForm(T*& Reference) {
    T* form = new T(this);
    Reference = form;
    if (!FMainForm) FMainForm = form;
  }
  // Runs the message loop until Terminate (closing the main form terminates).
  void Run();
  // Handles every message waiting now, then returns.
  void ProcessMessages();
  // Handles one message, waiting for one when none is queued.
  void HandleMessage();
  void Terminate();
  bool Terminated() const { return FTerminated; }

  // Call from inside a catch block: reports the exception being handled (OnException, or a
  // message box through ShowException). EAbort is silent.
  void HandleException(TObject* Sender);
  void ShowException(Exception* E);

  TCustomForm* MainForm() const { return FMainForm; }
  void SetMainForm(TCustomForm* Value) { FMainForm = Value; }
  // A hidden top-level window that stands for the application (taskbar, icon).
  HWND Handle();
  TIcon* Icon() const { return FIcon.get(); }
  void SetIcon(TIcon* Value) { FIcon->Assign(Value); }
  String Title() const { return FTitle; }
  void SetTitle(const String& Value);
  String ExeName() const;

  TExceptionEvent OnException;
  TMessageEvent OnMessage;
  TNotifyEvent OnIdle;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  bool ProcessMessage(MSG& Msg);
  bool IsMDIMsg(MSG& Msg);
  bool IsKeyMsg(MSG& Msg);
  void Idle();
  void WndProc(TMessage& Message);
  void IconChanged(TObject* Sender);
  void UpdateIcon();

  TCustomForm* FMainForm = nullptr;
  HWND FHandle = nullptr;
  std::unique_ptr<TIcon> FIcon;
  String FTitle;
  bool FTerminated = false;
  bool FHandlingException = false;
};

extern TApplication* Application;
extern TScreen* Screen;

// Registers every framework class that form descriptions may name.
void RegisterFrameworkClasses();
