// TCustomForm as an MDI frame (fsMDIForm: the system's MDI client window inside it, the
// children, tile and cascade, the Window menu and the merged menu) and as an MDI child
// (fsMDIChild: made by the client, activated and destroyed through it).
#include <vector>

#include "Forms.h"
#include "Menus.h"

namespace {
// Window list entries get identifiers from here on, above every menu command identifier.
constexpr UINT kFirstMDIChildId = 0xFF00;

TCustomForm* FormOf(HWND Wnd) {
  return Wnd ? dynamic_cast<TCustomForm*>(FindControl(Wnd)) : nullptr;
}

// The framework's MDI children in the client, topmost (active) first.
std::vector<HWND> ChildWindows(HWND Client) {
  std::vector<HWND> list;
  if (!Client || !IsWindow(Client)) return list;
  for (HWND w = GetWindow(Client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    TCustomForm* form = FormOf(w);
    if (form && form->FormStyle() == fsMDIChild &&
        (GetWindowLongPtrA(w, GWL_EXSTYLE) & WS_EX_MDICHILD))
      list.push_back(w);
  }
  return list;
}
}  // namespace

TCustomForm* TCustomForm::FindMDIFrame() {
  auto usable = [](TCustomForm* f) {
    return f && f->FFormStyle == fsMDIForm && !f->ComponentState().Contains(csDestroying);
  };
  TCustomForm* main = Application ? Application->MainForm() : nullptr;
  if (usable(main)) return main;
  // With several frames, the one the user works in.
  TCustomForm* active = Screen ? Screen->ActiveForm() : nullptr;
  if (usable(active)) return active;
  if (Screen)
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (usable(Screen->Forms(i))) return Screen->Forms(i);
  return nullptr;
}

TCustomForm* TCustomForm::MDIFrame() {
  if (FFormStyle != fsMDIChild || !FHandle) return nullptr;
  HWND client = GetParent(FHandle);
  return client ? FormOf(GetParent(client)) : nullptr;
}

void TCustomForm::CreateMDIClient() {
  CLIENTCREATESTRUCT ccs{};
  ccs.hWindowMenu = FWindowMenu ? FWindowMenu->Handle() : nullptr;
  ccs.idFirstChild = kFirstMDIChildId;
  RECT r{};
  GetClientRect(FHandle, &r);
  // Children choose their own styles (border style, icons): the client takes them as they are.
  FClientHandle =
      CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                      WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_HSCROLL |
                          WS_VSCROLL | MDIS_ALLCHILDSTYLES,
                      0, 0, r.right, r.bottom, FHandle, nullptr, GetModuleHandleA(nullptr), &ccs);
  if (!FClientHandle) throw EOSError("Cannot create the MDI client window of '" + Name() + "'");
  Realign();
}

void TCustomForm::AlignControls(TControl* AControl, RECT& Rect) {
  TWinControl::AlignControls(AControl, Rect);
  // The client fills what the aligned controls (tool bars, status bars) leave.
  if (FClientHandle)
    SetWindowPos(FClientHandle, nullptr, Rect.left, Rect.top, Rect.right - Rect.left,
                 Rect.bottom - Rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TCustomForm::DefaultHandler(TMessage& Message) {
  const bool framework = Message.Msg >= CM_BASE;
  if (FFormStyle == fsMDIForm && FHandle && FClientHandle && !framework) {
    // DefFrameProc would size the client over the whole frame; AlignControls places it.
    if (Message.Msg == WM_SIZE) {
      Message.Result = DefWindowProcA(FHandle, Message.Msg, Message.WParam, Message.LParam);
      return;
    }
    Message.Result =
        DefFrameProcA(FHandle, FClientHandle, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  TWinControl::DefaultHandler(Message);
}

void TCustomForm::CreateWnd() {
  if (FFormStyle == fsMDIChild) {
    TCustomForm* frame = FindMDIFrame();
    if (!frame)
      throw EInvalidOperation("Cannot create form '" + Name() + "': no MDI frame is open");
    frame->HandleNeeded();
  }
  TWinControl::CreateWnd();
}

void TCustomForm::CreateWindowHandle(const TCreateParams& Params) {
  if (FFormStyle != fsMDIChild) {
    TWinControl::CreateWindowHandle(Params);
    return;
  }
  MDICREATESTRUCTA mcs{};
  mcs.szClass = Params.WinClassName.c_str();
  mcs.szTitle = Params.Caption.c_str();
  mcs.hOwner = GetModuleHandleA(nullptr);
  mcs.x = Params.X;
  mcs.y = Params.Y;
  mcs.cx = Params.Width;
  mcs.cy = Params.Height;
  mcs.style = Params.Style;
  HWND wnd = reinterpret_cast<HWND>(
      SendMessageA(Params.WndParent, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  if (wnd && !FHandle) FHandle = wnd;
  FMDIChildHandle = FHandle != nullptr;
}

void TCustomForm::DestroyWindowHandle() {
  if (FMDIChildHandle && FHandle) {
    FMDIChildHandle = false;
    TCustomForm* frame = MDIFrame();
    HWND client = GetParent(FHandle);
    FControlState.Include(csDestroyingHandle);
    // Through the client, which activates the next child and takes the entry off its list.
    SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(FHandle), 0);
    FControlState.Exclude(csDestroyingHandle);
    if (FHandle && IsWindow(FHandle)) DestroyWindow(FHandle);
    FHandle = nullptr;
    if (frame && !frame->ComponentState().Contains(csDestroying)) frame->MDIChildGone();
    return;
  }
  FMDIChildHandle = false;
  TWinControl::DestroyWindowHandle();
  FClientHandle = nullptr;
}

void TCustomForm::VisibleChanging() {
  // The system has no hidden MDI children: they are closed or minimised instead.
  if (FFormStyle == fsMDIChild && Visible() && !ComponentState().Contains(csDestroying) &&
      !ComponentState().Contains(csLoading))
    throw EInvalidOperation("Cannot hide an MDI child form");
}

// ---------------------------------------------------------------------------------------------
// The frame's children

int TCustomForm::MDIChildCount() {
  return FFormStyle == fsMDIForm ? static_cast<int>(ChildWindows(FClientHandle).size()) : 0;
}

TCustomForm* TCustomForm::MDIChildren(int Index) {
  std::vector<HWND> list =
      FFormStyle == fsMDIForm ? ChildWindows(FClientHandle) : std::vector<HWND>();
  if (Index < 0 || Index >= static_cast<int>(list.size()))
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FormOf(list[static_cast<size_t>(Index)]);
}

TCustomForm* TCustomForm::ActiveMDIChild() {
  if (FFormStyle != fsMDIForm || !FClientHandle) return nullptr;
  TCustomForm* child =
      FormOf(reinterpret_cast<HWND>(SendMessageA(FClientHandle, WM_MDIGETACTIVE, 0, 0)));
  return child && child->FFormStyle == fsMDIChild ? child : nullptr;
}

void TCustomForm::Cascade() {
  if (FFormStyle == fsMDIForm && FClientHandle) SendMessageA(FClientHandle, WM_MDICASCADE, 0, 0);
}

void TCustomForm::Tile() {
  if (FFormStyle == fsMDIForm && FClientHandle)
    SendMessageA(FClientHandle, WM_MDITILE,
                 FTileMode == tbHorizontal ? MDITILE_HORIZONTAL : MDITILE_VERTICAL, 0);
}

void TCustomForm::ArrangeIcons() {
  if (FFormStyle == fsMDIForm && FClientHandle)
    SendMessageA(FClientHandle, WM_MDIICONARRANGE, 0, 0);
}

void TCustomForm::Next() {
  if (FFormStyle == fsMDIForm && FClientHandle) SendMessageA(FClientHandle, WM_MDINEXT, 0, 0);
}

void TCustomForm::Previous() {
  if (FFormStyle == fsMDIForm && FClientHandle) SendMessageA(FClientHandle, WM_MDINEXT, 0, 1);
}

void TCustomForm::SetWindowMenu(TMenuItem* Value) {
  if (FWindowMenu == Value) return;
  if (FWindowMenu) FWindowMenu->RemoveFreeNotification(this);
  FWindowMenu = Value;
  if (FWindowMenu) FWindowMenu->FreeNotification(this);
  if (FClientHandle) ShowMenuHandle();
}

void TCustomForm::CloseMDIChildren() {
  for (HWND w : ChildWindows(FClientHandle))
    if (TCustomForm* child = FormOf(w)) child->Release();
}

// ---------------------------------------------------------------------------------------------
// Menus: the frame shows its own menu with the active child's merged in.

void TCustomForm::ShowMenuHandle() {
  if (!FHandle || FFormStyle == fsMDIChild) return;
  HMENU menu = FMenu ? FMenu->Handle() : nullptr;
  if (FFormStyle == fsMDIForm && FClientHandle && menu) {
    HMENU window = FWindowMenu ? FWindowMenu->Handle() : nullptr;
    SendMessageA(FClientHandle, WM_MDISETMENU, reinterpret_cast<WPARAM>(menu),
                 reinterpret_cast<LPARAM>(window));
    DrawMenuBar(FHandle);
    return;
  }
  ::SetMenu(FHandle, menu);
}

void TCustomForm::UpdateMergedMenu() {
  if (FFormStyle != fsMDIForm || !FMenu || ComponentState().Contains(csDestroying)) return;
  TCustomForm* active = ActiveMDIChild();
  TMainMenu* wanted =
      active && !active->ComponentState().Contains(csDestroying) ? active->Menu() : nullptr;
  if (FMenu->Merged() == wanted) return;
  if (wanted)
    FMenu->Merge(wanted);
  else
    FMenu->Unmerge(FMenu->Merged());
}

void TCustomForm::MDIChildActivated(TCustomForm*, bool) {
  UpdateMergedMenu();
}

void TCustomForm::MDIChildGone() {
  UpdateMergedMenu();
}
