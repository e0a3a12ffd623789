// TCustomForm: the form's window (frame, sizes, border, state), reading its description, its
// icon and main menu, painting and its messages.
#include <algorithm>
#include <vector>

#include "Forms.h"
#include "Menus.h"

// Registers the form's properties and event slots by name, then sets up the form's window and
// handles its messages. The constructor sets the form's defaults and adds it to Screen's form
// list, and the destructor takes it out again. A form description is read from an RCDATA resource
// into the form. CreateParams turns border style, border icons, form style and position into
// window styles. FrameSize lets client sizes be turned into window sizes even before a window
// exists. Client sizes read from a description are only stored, then scaled and applied in Loaded.
// Dispatch offers menu messages to the main menu before the base class sees them.
VODED_BEGIN_CLASS(TCustomForm)
    .Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle)
    .Property("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
    .Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition)
    .Property("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle)
    .Property("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState)
    .Property("Icon", &TCustomForm::Icon, &TCustomForm::SetIcon)
    .Property("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu)
    .Property("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch)
    .Property("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled)
    .Property("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth)
    .Property("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight)
    .Property("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl)
    .Property("WindowMenu", &TCustomForm::WindowMenu, &TCustomForm::SetWindowMenu)
    .Property("TileMode", &TCustomForm::TileMode, &TCustomForm::SetTileMode)
    .Property("OnActivate", &TCustomForm::OnActivate)
    .Property("OnDeactivate", &TCustomForm::OnDeactivate)
    .Property("OnShow", &TCustomForm::OnShow)
    .Property("OnHide", &TCustomForm::OnHide)
    .Property("OnPaint", &TCustomForm::OnPaint)
    .Property("OnClose", &TCustomForm::OnClose)
    .Property("OnCloseQuery", &TCustomForm::OnCloseQuery) VODED_END_CLASS

    VODED_CLASS(TForm)

        TCustomForm::TCustomForm(TComponent* AOwner)
    : TWinControl(AOwner),
FIcon(std::make_unique<TIcon>()), FCanvas(std::make_unique<TControlCanvas>(this)) {
  // This assigns the style, so it replaces whatever the base constructor put there.
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FControlState.Include(csCustomPaint);
  // A new form is hidden: it appears through Show, or in Loaded for an MDI child.
  SetVisibleFlag(false);
  SetColor(clBtnFace);
  SetParentFont(false);
  // This default size is overridden in Loaded by any client size read from the description.
  SetBounds(0, 0, 320, 240);
  // Icon changes reach IconChanged, which updates a live window; the destructor unhooks this.
  FIcon->SetOnChange(MakeMethod<&TCustomForm::IconChanged>(this));
  if (Screen) Screen->FForms.push_back(this);
}

TCustomForm::~TCustomForm() {
  Destroying();
  if (Screen) {
    auto& forms = Screen->FForms;
    // Erase-remove drops every entry that points to this form.
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  }
  // CreateParams uses the main form's window as owner, so the main form must not stay pointing at
  // a form that is going away.
  if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
  FIcon->SetOnChange(nullptr);
  // The window goes while this object is still a form: its last messages may need that.
  DestroyHandle();
}

void TCustomForm::ReadFormResource(const String& ResName) {
  // With no name given, the class name in upper case is used, e.g. a class TMyForm reads resource
  // "TMYFORM".
  String name = ResName.empty() ? UpperCase(ClassName()) : ResName;
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC res = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  // Each step runs only when the previous one succeeded, so a missing resource, a failed load or a
  // failed lock all end in EResNotFound.
  HGLOBAL data = res ? LoadResource(module, res) : nullptr;
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) throw EResNotFound("Resource " + name + " not found");
  // The resource has no terminator, so its exact length comes from SizeofResource.
  ReadFormText(String(static_cast<const char*>(bytes), SizeofResource(module, res)));
}

void TCustomForm::ReadFormText(const String& Text) {
  RegisterFrameworkClasses();
  // The text is read into this existing form as its root.
  ReadComponentText(Text, this);
}

// ---------------------------------------------------------------------------------------------
// Window

void TCustomForm::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // Assigned, not OR-ed: the base class's style is discarded and rebuilt from the form's own
  // properties.
  Params.Style = WS_CLIPCHILDREN;
  Params.ExStyle = 0;
  if (!Enabled()) Params.Style |= WS_DISABLED;
  // A form without a parent window is owned by the main form, unless it is the main form. An owned
  // window stays above its owner.
  HWND owner = ParentWindow();
  TCustomForm* main = Application ? Application->MainForm() : nullptr;
  if (!owner && main && main != this) owner = main->Handle();
  Params.WndParent = owner;
  // bsNone gives a captionless popup; single and tool windows get a thin border; sizeable styles
  // get a thick frame; bsDialog gives a modal-dialog frame.
  switch (FBorderStyle) {
    case bsNone:
      Params.Style |= WS_POPUP;
      break;
    case bsSingle:
    case bsToolWindow:
      Params.Style |= WS_CAPTION | WS_BORDER;
      break;
    case bsSizeable:
    case bsSizeToolWin:
      Params.Style |= WS_CAPTION | WS_THICKFRAME;
      break;
    case bsDialog:
      Params.Style |= WS_POPUP | WS_CAPTION;
      Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
  }
  if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin)
    Params.ExStyle |= WS_EX_TOOLWINDOW;
  // Border icons apply only to forms with a border.
  if (FBorderStyle != bsNone) {
    if (FBorderIcons.Contains(biSystemMenu)) Params.Style |= WS_SYSMENU;
    // Minimize and maximize boxes appear only on bsSingle and bsSizeable forms.
    if (FBorderStyle != bsDialog && FBorderStyle != bsToolWindow && FBorderStyle != bsSizeToolWin) {
      if (FBorderIcons.Contains(biMinimize)) Params.Style |= WS_MINIMIZEBOX;
      if (FBorderIcons.Contains(biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
    }
    // The help button shows only without those boxes. E.g. bsSingle with biSystemMenu, biMinimize
    // and biHelp gets no help button.
    if (FBorderIcons.Contains(biHelp) && !(Params.Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
      Params.ExStyle |= WS_EX_CONTEXTHELP;
  }
  if (FFormStyle == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
  // poDefault leaves both position and size to the system; poDefaultPosOnly leaves only the
  // position, poDefaultSizeOnly only the size.
  if (FPosition == poDefault || FPosition == poDefaultPosOnly) {
    Params.X = CW_USEDEFAULT;
    Params.Y = CW_USEDEFAULT;
  }
  if (FPosition == poDefault || FPosition == poDefaultSizeOnly) {
    Params.Width = CW_USEDEFAULT;
    Params.Height = CW_USEDEFAULT;
  }
  // Without CS_DBLCLKS the window would get no double-click messages.
  Params.WindowClass.style = CS_DBLCLKS;
  // An MDI child's parent is the frame's client window. WS_POPUP is stripped so it can be a child.
  // Its initial state comes through WS_MAXIMIZE or WS_MINIMIZE.
  if (FFormStyle == fsMDIChild) {
    TCustomForm* frame = FindMDIFrame();
    Params.WndParent = frame ? frame->ClientHandle() : nullptr;
    Params.Style =
        (Params.Style & ~static_cast<DWORD>(WS_POPUP)) | WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE;
    if (FWindowState == wsMaximized) Params.Style |= WS_MAXIMIZE;
    if (FWindowState == wsMinimized) Params.Style |= WS_MINIMIZE;
    Params.ExStyle |= WS_EX_MDICHILD;
    // What the form leaves unhandled goes to the system's MDI child procedure.
    Params.WindowClass.lpfnWndProc = DefMDIChildProcA;
  }
}

void TCustomForm::CreateWindowDone() {
  // The MDI client is made first; the frame's merged menu is updated last. An MDI child shows no
  // menu bar of its own.
  if (FFormStyle == fsMDIForm) CreateMDIClient();
  if (FMenu && FFormStyle != fsMDIChild) ShowMenuHandle();
  UpdateIcon();
  if (FFormStyle == fsMDIForm) UpdateMergedMenu();
}

// With a window, the frame is the window size minus the client size, e.g. 336 x 279 around 304 x
// 240 gives 32 x 39. Without one, it comes from the styles CreateParams would use. A menu bar is
// counted only when the form would show its own menu.
SIZE TCustomForm::FrameSize() {
  if (FHandle) {
    RECT w, c;
    GetWindowRect(FHandle, &w);
    GetClientRect(FHandle, &c);
    return SIZE{(w.right - w.left) - c.right, (w.bottom - w.top) - c.bottom};
  }
  TCreateParams p;
  CreateParams(p);
  RECT r{0, 0, 0, 0};
  AdjustWindowRectEx(&r, p.Style, FMenu != nullptr && FFormStyle != fsMDIChild, p.ExStyle);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

RECT TCustomForm::ClientRect() {
  if (FHandle) return TWinControl::ClientRect();
  SIZE frame = FrameSize();
  // E.g. a 320 x 240 form with a 16 x 39 frame gives {0, 0, 304, 201}.
  return RECT{0, 0, FWidth - frame.cx, FHeight - frame.cy};
}

void TCustomForm::SetClientWidth(int Value) {
  // While reading, the value is only stored, because the border and menu that set the frame may
  // not be read yet. ApplyClientSize applies it in Loaded.
  if (ComponentState().Contains(csReading)) {
    FClientWidth = Value;
    return;
  }
  SetWidth(Value + FrameSize().cx);
}

void TCustomForm::SetClientHeight(int Value) {
  if (ComponentState().Contains(csReading)) {
    FClientHeight = Value;
    return;
  }
  SetHeight(Value + FrameSize().cy);
}

POINT TCustomForm::ClientOrigin() {
  POINT p{0, 0};
  ::ClientToScreen(Handle(), &p);
  return p;
}

// True only when the window exists and is visible; it never creates the window.
bool TCustomForm::Showing() {
  return FHandle && IsWindowVisible(FHandle);
}

void TCustomForm::Loaded() {
  // Scale a form designed at another pixel density, before the children read their parent's
  // font in their own Loaded.
  int screen = Screen ? Screen->PixelsPerInch() : 96;
  // E.g. designed at 96 and shown at 144: M = 144 and D = 96, so a stored client width of 300
  // becomes 450.
  if (FScaled && FPixelsPerInch > 0 && FPixelsPerInch != screen) {
    int M = screen, D = FPixelsPerInch;
    DisableAlign();
    std::vector<TControl*> children;
    for (int i = 0; i < ControlCount(); ++i) children.push_back(Controls(i));
    for (TControl* c : children) c->ChangeScale(M, D);
    Font()->SetHeight(MulDiv(Font()->Height(), M, D));
    if (FClientWidth) FClientWidth = MulDiv(FClientWidth, M, D);
    if (FClientHeight) FClientHeight = MulDiv(FClientHeight, M, D);
    // From now on the form counts as designed at the screen's density.
    FPixelsPerInch = M;
    --FAlignLevel;
  }
  TWinControl::Loaded();
  // This runs after the scaling above, so the scaled client sizes are the ones applied.
  ApplyClientSize();
  // MDI children are open from the moment they exist.
  if (FFormStyle == fsMDIChild) Show();
}

void TCustomForm::ApplyClientSize() {
  SIZE frame = FrameSize();
  // Zero means no client size was read, so the current size stands. E.g. client width 304 with a
  // 16 frame gives width 320.
  int w = FClientWidth ? FClientWidth + frame.cx : FWidth;
  int h = FClientHeight ? FClientHeight + frame.cy : FHeight;
  // Cleared so that a later call does not apply them again.
  FClientWidth = FClientHeight = 0;
  SetBounds(FLeft, FTop, w, h);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // CreateParams reads styles only when a window is made, so a change needs a new window. During
  // loading, the window is left alone.
  if (!ComponentState().Contains(csLoading)) RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  if (FBorderIcons == Value) return;
  FBorderIcons = Value;
  if (!ComponentState().Contains(csLoading)) RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  if (FFormStyle == Value) return;
  const TFormStyle old = FFormStyle;
  // Entering or leaving an MDI style changes the parent and window procedure, so it needs a new
  // window. Other changes only switch topmost through SetWindowPos.
  const bool mdi =
      Value == fsMDIChild || Value == fsMDIForm || old == fsMDIChild || old == fsMDIForm;
  // The check comes before the assignment, so a refused change leaves the style as it was.
  if (old == fsMDIForm && MDIChildCount() > 0)
    throw EInvalidOperation("Cannot change the style of an MDI frame that has children");
  FFormStyle = Value;
  if (ComponentState().Contains(csLoading)) return;  // Loaded shows a child
  if (FHandle && mdi) {
    RecreateWnd();
  } else if (FHandle) {
    SetWindowPos(FHandle, Value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  if (Value == fsMDIChild) Show();
}

TWindowState TCustomForm::WindowState() {
  // A visible window reports its real state; otherwise the stored state is returned.
  if (FHandle && IsWindowVisible(FHandle)) {
    if (IsIconic(FHandle)) return wsMinimized;
    if (IsZoomed(FHandle)) return wsMaximized;
    return wsNormal;
  }
  return FWindowState;
}

void TCustomForm::SetWindowState(TWindowState Value) {
  // Always stored, so a hidden or not-yet-created window takes it later (CreateParams reads it for
  // MDI children).
  FWindowState = Value;
  // Minimizing an MDI child falls through to ShowWindow below.
  if (FMDIChildHandle && FHandle && Value != wsMinimized) {
    // The client keeps its maximised child and the frame's menu in step.
    SendMessageA(GetParent(FHandle), Value == wsMaximized ? WM_MDIMAXIMIZE : WM_MDIRESTORE,
                 reinterpret_cast<WPARAM>(FHandle), 0);
    return;
  }
  // A hidden window only keeps the stored state.
  if (FHandle && IsWindowVisible(FHandle))
    ShowWindow(FHandle, Value == wsMinimized   ? SW_MINIMIZE
                        : Value == wsMaximized ? SW_MAXIMIZE
                                               : SW_RESTORE);
}

void TCustomForm::SetMenu(TMainMenu* Value) {
  if (FMenu == Value) return;
  // The free notification moves from the old menu to the new one, so Notification can clear FMenu
  // if the menu is destroyed.
  if (FMenu) FMenu->RemoveFreeNotification(this);
  FMenu = Value;
  if (FMenu) FMenu->FreeNotification(this);
  // An MDI child's menu appears only merged into its frame's menu.
  if (FFormStyle == fsMDIChild) {
    if (TCustomForm* frame = MDIFrame()) frame->UpdateMergedMenu();
    return;
  }
  if (FHandle) {
    if (FMenu)
      ShowMenuHandle();
    else
      ::SetMenu(FHandle, nullptr);
    if (FFormStyle == fsMDIForm) UpdateMergedMenu();
    Perform(CM_MENUCHANGED);
  }
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // Only removals matter here: a destroyed menu must not stay referenced.
  if (Operation != opRemove) return;
  if (AComponent == FMenu) {
    FMenu = nullptr;
    // The menu bar is not touched while the form itself is being destroyed.
    if (FHandle && !ComponentState().Contains(csDestroying) && FFormStyle != fsMDIChild)
      ::SetMenu(FHandle, nullptr);
    if (FFormStyle == fsMDIChild && !ComponentState().Contains(csDestroying))
      if (TCustomForm* frame = MDIFrame()) frame->UpdateMergedMenu();
  }
  if (AComponent == FWindowMenu) FWindowMenu = nullptr;
}

void TCustomForm::IconChanged(TObject*) {
  if (FHandle) UpdateIcon();
}

void TCustomForm::UpdateIcon() {
  // An empty form icon falls back to the application's icon. With neither, both icons are cleared
  // with null. FHandle must exist.
  TIcon* icon = FIcon->Empty() && Application ? Application->Icon() : FIcon.get();
  const bool has = icon && !icon->Empty();
  HICON big = has ? icon->Handle() : nullptr;
  // The caption shows the file's own small image, not the large one shrunk.
  HICON little = has ? icon->SmallHandle() : nullptr;
  SendMessageA(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  SendMessageA(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(little));
}

// ---------------------------------------------------------------------------------------------

void TCustomForm::DestroyWnd() {
  // The canvas gives up its DC while the window still exists.
  FCanvas->FreeHandle();
  TWinControl::DestroyWnd();
}

void TCustomForm::PaintWindow(HDC DC) {
  // The scope binds the canvas to DC while Paint and OnPaint draw.
  TCanvasPaintScope scope(FCanvas.get(), DC);
  Paint();
}

void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

void TCustomForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CLOSE:
      // Going through Close instead of the default handler, which would destroy the window.
      Close();
      return;
    case CM_RELEASE:
      delete this;
      return;  // nothing may touch the form after this
    case WM_ACTIVATE: {
      // LOWORD is WA_INACTIVE on deactivation; WA_ACTIVE and WA_CLICKACTIVE both count as active.
      DefaultHandler(Message);
      bool active = LOWORD(Message.WParam) != WA_INACTIVE;
      FActive = active;
      if (active) {
        // Focus returns to the remembered control when it can take it.
        if (FActiveControl && FActiveControl->CanFocus()) ::SetFocus(FActiveControl->Handle());
        if (OnActivate) OnActivate(this);
      } else if (OnDeactivate) {
        OnDeactivate(this);
      }
      return;
    }
    case WM_SETTEXT:
      // Only for MDI children; other forms take the base path.
      if (FMDIChildHandle) {
        DefaultHandler(Message);
        // The Window menu's entry follows the new title.
        SendMessageA(GetParent(FHandle), WM_MDIREFRESHMENU, 0, 0);
        if (TCustomForm* frame = MDIFrame()) DrawMenuBar(frame->Handle());
        return;
      }
      break;
    case WM_MDIACTIVATE:
      if (FFormStyle == fsMDIChild) {
        DefaultHandler(Message);
        // LParam is the child being activated: equal to this window means gaining, otherwise
        // losing. The frame is told before the events fire.
        const bool active = reinterpret_cast<HWND>(Message.LParam) == FHandle;
        FActive = active;
        if (TCustomForm* frame = MDIFrame()) frame->MDIChildActivated(this, active);
        if (active && OnActivate)
          OnActivate(this);
        else if (!active && OnDeactivate)
          OnDeactivate(this);
        return;
      }
      break;
    case WM_SETFOCUS:
      // An MDI child that gets the focus becomes the client's active child.
      if (FFormStyle == fsMDIChild) DefaultHandler(Message);
      // Focus passes on to ActiveControl. An MDI child without one stops here, and other forms go
      // to the base class.
      if (FActiveControl && FActiveControl != this && FActiveControl->CanFocus()) {
        ::SetFocus(FActiveControl->Handle());
        return;
      }
      if (FFormStyle == fsMDIChild) return;
      break;
    case WM_COMMAND:
      // LParam 0 and a zero high word mark a menu command, not a control notification or
      // accelerator. E.g. WParam 0x0000002A dispatches item 42.
      if (Message.LParam == 0 && HIWORD(Message.WParam) == 0 && FMenu &&
          FMenu->DispatchCommand(LOWORD(Message.WParam))) {
        Message.Result = 0;
        return;
      }
      break;
    case WM_INITMENUPOPUP:
      // WParam is the popup menu about to open.
      if (FMenu && FMenu->DispatchPopup(reinterpret_cast<HMENU>(Message.WParam))) return;
      break;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
      // Owner-drawn items are offered to the menu first; anything it declines goes to the base
      // class.
      if (FMenu && FMenu->DispatchItemMessage(Message)) return;
      break;
  }
  TWinControl::Dispatch(Message);
}
