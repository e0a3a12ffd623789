// The form skin of an MDI frame in front of its MDI client window, and the MDI operations
// the frame offers: tiling with captions, the client's plain look, restoring the active child
// and activating a child chosen by its caption.
#include <algorithm>
#include <vector>

#include "FormManagerLink.h"
#include "SkinDraw.h"
#include "SkinMessages.h"
#include "Vuvadidform.h"

namespace {

// The MDI children of Client, in the system's order (the order the Window menu lists them).
std::vector<HWND> MDIChildrenOf(HWND Client) {
  std::vector<HWND> children;
  if (!Client) return children;
  for (HWND child = GetWindow(Client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetWindowLongPtrA(child, GWL_EXSTYLE) & WS_EX_MDICHILD) children.push_back(child);
  return children;
}

// The first child window of Frame of class "MDIClient", nullptr when none.
HWND MDIClientOf(HWND Frame) {
  for (HWND child = GetTopWindow(Frame); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetWindowClassname(child) == "MDIClient") return child;
  return nullptr;
}

String WindowText(HWND Window) {
  int length = GetWindowTextLengthA(Window);
  String text(static_cast<size_t>(length) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(Window, text.data(), length + 1)));
  return text;
}

}  // namespace

void TVuvAdidForm::SubclassMDI() {
  if (!FMDIClient || FMDIInstance) return;
  FMDIScrollStyle = GetWindowLongA(FMDIClient, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL);
  FMDIInstance = MakeObjectInstance(MakeMethod<&TVuvAdidForm::WinMDIProc>(this));
  FOldMDIProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(FMDIClient, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FMDIInstance)));
}

void TVuvAdidForm::UnSubclassMDI() {
  if (!FMDIInstance) return;
  SetWindowLongPtrA(FMDIClient, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FOldMDIProc));
  FreeObjectInstance(FMDIInstance);
  FMDIInstance = nullptr;
  // The manager must not keep a frame that is no longer skinned, nor one going away.
  TFormManagerLink* manager = FormManagerLink();
  if (manager && manager->MDIClient() == FMDIClient) manager->SetMDIClient(nullptr, nullptr);
}

void TVuvAdidForm::DefaultMDI(TMessage& Message) {
  Message.Result =
      CallWindowProcA(FOldMDIProc, FMDIClient, Message.Msg, Message.WParam, Message.LParam);
}

void TVuvAdidForm::WinMDIProc(TMessage& Message) {
  TFormManagerLink* manager = FormManagerLink();
  switch (Message.Msg) {
    case WM_NCDESTROY:
      DefaultMDI(Message);
      UnSubclassMDI();
      return;
    case WM_NCCALCSIZE:
      if (FSkinFrame && !FSkinData->Options.Contains(xoMDIScrollbar)) {
        LONG style = GetWindowLongA(FMDIClient, GWL_STYLE);
        SetWindowLongA(FMDIClient, GWL_STYLE, style & ~(WS_HSCROLL | WS_VSCROLL));
      }
      DefaultMDI(Message);
      return;
    case kMDICalcChildScroll:
      if (FSkinData->Options.Contains(xoMDIScrollbar) && FMDIScrollStyle)
        CalcMDIScrollBars(Message);
      else
        DefaultMDI(Message);
      return;
    case WM_MDICREATE:
      FSkinData->MenuUpdate = false;
      DefaultMDI(Message);
      return;
    case WM_MDIDESTROY: {
      std::weak_ptr<bool> alive = FLifeToken;
      DefaultMDI(Message);
      // The child's procedure ran: it may have taken the frame with it.
      if (alive.expired() || FState == fsDestroyed || !FMDIInstance) return;
      if (FSkinFrame && manager) manager->SetMDIMax(MDIChildMax());
      if (alive.expired() || FState == fsDestroyed) return;
      if (FMenuBar && !SendMessageA(FMDIClient, WM_MDIGETACTIVE, 0, 0)) {
        FSkinData->MenuUpdate = FMenuUpdate != 0;
        FMenuBar->UpdataBtn();
      }
      return;
    }
    case WM_MDITILE:
    case WM_MDICASCADE:
      if (FSkinFrame && manager && manager->MDIMaximized()) manager->SetMDIMax(false);
      DefaultMDI(Message);
      return;
    case WM_MDISETMENU:
      DefaultMDI(Message);
      if (FSkinFrame && FMenuBar) {
        // The bar shows the new frame menu; the system draws none.
        if (Message.WParam) FMenuBar->UpdataBtn2();
        SetMenu(FHandle, nullptr);
        RedrawWindow(FHandle, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      }
      return;
    case CN_SkinMdiUpdate:
      RedrawWindow(FHandle, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
      return;
    default:
      DefaultMDI(Message);
  }
}

void TVuvAdidForm::CalcMDIScrollBars(TMessage& Message) {
  constexpr LONG kBars = WS_HSCROLL | WS_VSCROLL;
  // The system sets the bars' ranges only while the client has their styles, and once it has
  // hidden a bar it never shows it again (Wine): the styles are put back for it, and which
  // bars stand is decided here from where the children lie.
  const LONG before = GetWindowLongA(FMDIClient, GWL_STYLE);
  SetWindowLongA(FMDIClient, GWL_STYLE, before | FMDIScrollStyle);
  DefaultMDI(Message);
  if (!IsWindow(FMDIClient)) return;
  const LONG during = GetWindowLongA(FMDIClient, GWL_STYLE);
  RECT client{};
  GetClientRect(FMDIClient, &client);
  RECT all = client;
  bool maximised = false;
  for (HWND child : MDIChildrenOf(FMDIClient)) {
    if (!IsWindowVisible(child)) continue;
    maximised = maximised || IsZoomed(child);
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, FMDIClient, reinterpret_cast<POINT*>(&r), 2);
    UnionRect(&all, &all, &r);
  }
  LONG bars = 0;
  if (!maximised) {
    if (all.left < client.left || all.right > client.right) bars |= WS_HSCROLL;
    if (all.top < client.top || all.bottom > client.bottom) bars |= WS_VSCROLL;
  }
  bars &= FMDIScrollStyle;
  SetWindowLongA(FMDIClient, GWL_STYLE, (during & ~kBars) | bars);
  // The non-client area was last laid out for these bars.
  const LONG laidOut = (during & kBars) != ((before | FMDIScrollStyle) & kBars) ? during : before;
  if (bars != (laidOut & kBars))
    SetWindowPos(FMDIClient, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

bool TVuvAdidForm::MDIChildMax() {
  if (FFormStyle != sfsMDIform || !FMDIClient) return false;
  BOOL maximised = FALSE;
  HWND active = reinterpret_cast<HWND>(
      SendMessageA(FMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised)));
  return active && maximised;
}

void TVuvAdidForm::WMMDITile(TMessage& Message) {
  if (!FMDIClient || !FOldMDIProc) return;
  // The system tiles by the children's captions: each has one while it computes, and each
  // gets its own style back afterwards.
  std::vector<std::pair<HWND, LONG_PTR>> styles;
  for (HWND child : MDIChildrenOf(FMDIClient)) {
    LONG_PTR style = GetWindowLongPtrA(child, GWL_STYLE);
    styles.emplace_back(child, style);
    SetWindowLongPtrA(child, GWL_STYLE, style | WS_CAPTION);
  }
  DefaultMDI(Message);
  for (auto& [child, style] : styles)
    if (IsWindow(child)) {
      LONG_PTR now = GetWindowLongPtrA(child, GWL_STYLE);
      SetWindowLongPtrA(child, GWL_STYLE, (now & ~WS_CAPTION) | (style & WS_CAPTION));
    }
}

void TVuvAdidForm::ChangeMDIStyle() {
  if (!FMDIClient) return;
  LONG style = GetWindowLongA(FMDIClient, GWL_STYLE);
  SetWindowLongA(FMDIClient, GWL_STYLE, style & ~(WS_HSCROLL | WS_VSCROLL));
  LONG exStyle = GetWindowLongA(FMDIClient, GWL_EXSTYLE);
  SetWindowLongA(FMDIClient, GWL_EXSTYLE, exStyle & ~WS_EX_CLIENTEDGE);
  SetWindowPos(FMDIClient, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TVuvAdidForm::RestoreMDI() {
  if (!FMDIClient) return;
  HWND active = reinterpret_cast<HWND>(SendMessageA(FMDIClient, WM_MDIGETACTIVE, 0, 0));
  if (active) SendMessageA(FMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(active), 0);
}

void TVuvAdidForm::SelectMDIform(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item || !Application) return;
  TCustomForm* main = Application->MainForm();
  if (!main || !main->HandleAllocated()) return;
  HWND client = MDIClientOf(main->Handle());
  std::vector<HWND> children = MDIChildrenOf(client);
  if (children.empty()) return;
  String caption = item->Caption();
  caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
  auto chosen = std::find_if(children.begin(), children.end(),
                             [&](HWND child) { return WindowText(child) == caption; });
  if (chosen == children.end()) return;
  BOOL maximised = FALSE;
  HWND previous = reinterpret_cast<HWND>(
      SendMessageA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised)));
  const bool minimised = previous && IsIconic(previous);
  HWND child = *chosen;
  SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
  if (!IsWindow(child) || !previous) return;
  // The chosen child takes the state the previously active one had.
  if (maximised && !IsZoomed(child))
    SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
  else if (minimised && !IsIconic(child))
    ShowWindow(child, SW_MINIMIZE);
  else if (!maximised && !minimised && (IsZoomed(child) || IsIconic(child)))
    SendMessageA(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child), 0);
}
