// MDI forms: a frame (fsMDIForm) with the system's MDI client, children (fsMDIChild) made in
// it; activation, Next/Previous and the MDI keys through the application's loop; cascade and
// tile as a plain Win32 MDI client places the same windows; the Window menu's list; the
// child's menu merged into the frame's by GroupIndex; closing, refusing and freeing.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Forms.h"
#include "Menus.h"
#include "hang_bound.h"

namespace {

constexpr DWORD kBound = voded::test::kHangBoundMs;

void Key(WORD Vk, bool Up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = Vk;
  input.ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

// Presses the keys in order and releases them in reverse.
void Chord(std::initializer_list<WORD> Keys) {
  for (WORD k : Keys) Key(k, false);
  for (auto k = std::rbegin(Keys); k != std::rend(Keys); ++k) Key(*k, true);
}

// Runs the application's loop until Done holds; false when it does not within the bound.
template <class F>
bool LoopUntil(F Done) {
  const DWORD start = GetTickCount();
  while (!Done()) {
    if (GetTickCount() - start > kBound) return false;
    Application->ProcessMessages();
    Sleep(5);
  }
  return true;
}

bool InputHandled() {
  return HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE)) == 0;
}

// Notes the components that are freed, in order.
class FreeLog : public TComponent {
 public:
  FreeLog() : TComponent(nullptr) {}
  void Watch(TComponent* C) { C->FreeNotification(this); }
  std::vector<TComponent*> Freed;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) Freed.push_back(AComponent);
  }
};

bool Contains(const std::vector<TComponent*>& List, TComponent* C) {
  return std::find(List.begin(), List.end(), C) != List.end();
}

std::string MenuText(HMENU Menu, int Position) {
  char text[2048] = {};
  GetMenuStringA(Menu, static_cast<UINT>(Position), text, sizeof text, MF_BYPOSITION);
  return text;
}

// The text entries of a menu's top level (the bitmap entries a maximised child adds are left out).
std::vector<std::string> TopLevel(HMENU Menu) {
  std::vector<std::string> list;
  for (int i = 0; i < GetMenuItemCount(Menu); ++i) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    GetMenuItemInfoA(Menu, static_cast<UINT>(i), TRUE, &info);
    if (!(info.fType & MFT_BITMAP)) list.push_back(MenuText(Menu, i));
  }
  return list;
}

RECT RectInParent(HWND Wnd) {
  RECT r{};
  GetWindowRect(Wnd, &r);
  MapWindowPoints(nullptr, GetParent(Wnd), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

class MdiForms : public ::testing::Test {
 protected:
  void SetUp() override {
    Owner = new TComponent(nullptr);
    Frame = new TForm(nullptr);
    Frame->SetName("Frame");
    Frame->SetCaption("Frame");
    Frame->SetBounds(40, 40, 640, 480);
    Frame->SetFormStyle(fsMDIForm);
    Log.Watch(Frame);
  }
  void TearDown() override {
    delete Owner;  // the children left
    if (!Contains(Log.Freed, Frame)) delete Frame;
    Application->ProcessMessages();
  }

  // A File and a Window entry (GroupIndex 0 and 9); the Window entry lists the children.
  void GiveFrameMenu(bool WithWindowMenu = true) {
    FrameMenu = new TMainMenu(Frame);
    FileEntry = AddItem(Frame, FrameMenu->Items(), "&File", 0);
    AddItem(Frame, FileEntry, "&New", 0);
    if (WithWindowMenu) {
      WindowEntry = AddItem(Frame, FrameMenu->Items(), "&Window", 9);
      AddItem(Frame, WindowEntry, "&Cascade", 0);
      AddItem(Frame, WindowEntry, "&Tile", 0);
      Frame->SetWindowMenu(WindowEntry);
    }
    Frame->SetMenu(FrameMenu);
  }

  static TMenuItem* AddItem(TComponent* ItemOwner, TMenuItem* Parent, const char* Caption,
                            int Group) {
    auto* item = new TMenuItem(ItemOwner);
    item->SetCaption(Caption);
    item->SetGroupIndex(Group);
    Parent->Add(item);
    return item;
  }

  void ShowFrame() {
    Frame->Show();
    SetForegroundWindow(Frame->Handle());
    Application->ProcessMessages();
  }

  TForm* NewChild(const std::string& Caption, int Width = 200, int Height = 120) {
    auto* child = new TForm(Owner);
    child->SetCaption(Caption);
    child->SetBounds(0, 0, Width, Height);
    child->SetFormStyle(fsMDIChild);
    Log.Watch(child);
    return child;
  }

  std::vector<TForm*> ThreeChildren() {
    ShowFrame();
    std::vector<TForm*> c{NewChild("Alpha"), NewChild("Beta"), NewChild("Gamma")};
    Application->ProcessMessages();
    return c;
  }

  bool Alive(TComponent* C) const { return !Contains(Log.Freed, C); }

  HMENU WindowSubmenu() { return WindowEntry->Handle(); }

  TComponent* Owner = nullptr;
  TForm* Frame = nullptr;
  TMainMenu* FrameMenu = nullptr;
  TMenuItem* FileEntry = nullptr;
  TMenuItem* WindowEntry = nullptr;
  FreeLog Log;
};

TEST_F(MdiForms, ChildrenAreMadeVisibleInsideTheClient) {
  std::vector<TForm*> c = ThreeChildren();
  HWND client = Frame->ClientHandle();
  ASSERT_NE(client, nullptr);
  char cls[32] = {};
  GetClassNameA(client, cls, sizeof cls);
  EXPECT_STRCASEEQ(cls, "MDIClient");
  EXPECT_EQ(GetParent(client), Frame->Handle());
  for (TForm* child : c) {
    EXPECT_EQ(GetParent(child->Handle()), client);
    EXPECT_TRUE(GetWindowLongPtrA(child->Handle(), GWL_EXSTYLE) & WS_EX_MDICHILD);
    EXPECT_TRUE(IsWindowVisible(child->Handle()));
    EXPECT_TRUE(child->Visible());
    EXPECT_EQ(child->MDIFrame(), Frame);
  }
  EXPECT_EQ(Frame->MDIChildCount(), 3);
  // The last one made is active and on top; the list follows the client's z-order.
  EXPECT_EQ(Frame->ActiveMDIChild(), c[2]);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)), c[2]->Handle());
  EXPECT_EQ(Frame->MDIChildren(0), c[2]);
  EXPECT_EQ(Frame->MDIChildren(1), c[1]);
  EXPECT_EQ(Frame->MDIChildren(2), c[0]);
  EXPECT_THROW(Frame->MDIChildren(3), EListError);
  EXPECT_TRUE(c[2]->Active());
  EXPECT_FALSE(c[0]->Active());
  // The client fills the frame's client area.
  RECT frameClient{}, clientRect{};
  GetClientRect(Frame->Handle(), &frameClient);
  GetWindowRect(client, &clientRect);
  EXPECT_EQ(clientRect.right - clientRect.left, frameClient.right);
  EXPECT_EQ(clientRect.bottom - clientRect.top, frameClient.bottom);
}

TEST_F(MdiForms, ChildrenNeedAFrameAndCannotHide) {
  Frame->SetFormStyle(fsNormal);
  auto* orphan = new TForm(Owner);
  EXPECT_THROW(orphan->SetFormStyle(fsMDIChild), EInvalidOperation);
  EXPECT_FALSE(orphan->HandleAllocated());
  Frame->SetFormStyle(fsMDIForm);
  ShowFrame();
  TForm* child = NewChild("Child");
  EXPECT_THROW(child->Hide(), EInvalidOperation);
  EXPECT_TRUE(IsWindowVisible(child->Handle()));
  EXPECT_THROW(child->ShowModal(), EInvalidOperation);
  // A frame with children keeps its style.
  EXPECT_THROW(Frame->SetFormStyle(fsNormal), EInvalidOperation);
}

TEST_F(MdiForms, ChildrenGoToTheActiveFrame) {
  ShowFrame();
  auto* other = new TForm(Owner);
  other->SetCaption("Other frame");
  other->SetBounds(120, 120, 400, 300);
  other->SetFormStyle(fsMDIForm);
  other->Show();
  // Each frame in turn active: a new child is made in it.
  for (TForm* frame : {other, Frame, other}) {
    SCOPED_TRACE(frame->Caption());
    SetActiveWindow(frame->Handle());
    Application->ProcessMessages();
    TForm* child = NewChild("In " + frame->Caption());
    EXPECT_EQ(child->MDIFrame(), frame);
    EXPECT_EQ(GetParent(child->Handle()), frame->ClientHandle());
  }
  EXPECT_EQ(Frame->MDIChildCount(), 1);
  EXPECT_EQ(other->MDIChildCount(), 2);
}

TEST_F(MdiForms, NextAndPreviousWalkTheChildren) {
  std::vector<TForm*> c = ThreeChildren();
  // Next activates the child under the active one and sends the active one to the back;
  // Previous brings the backmost forward.
  struct Step {
    bool Next;
    int Expected;
  };
  const Step steps[] = {{true, 1}, {true, 0}, {true, 2}, {false, 0}, {false, 1}, {false, 2}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.Next ? "Next" : "Previous") + " to " + c[s.Expected]->Caption());
    if (s.Next)
      Frame->Next();
    else
      Frame->Previous();
    Application->ProcessMessages();
    EXPECT_EQ(Frame->ActiveMDIChild(), c[s.Expected]);
    EXPECT_EQ(Frame->MDIChildren(0), c[s.Expected]);
    EXPECT_TRUE(c[s.Expected]->Active());
  }
}

TEST_F(MdiForms, MdiKeysThroughTheApplicationLoop) {
  std::vector<TForm*> c = ThreeChildren();
  SetFocus(c[2]->Handle());
  Application->ProcessMessages();
  ASSERT_EQ(GetForegroundWindow(), Frame->Handle());
  // Where Next and Previous take the children from the start (each undone by the other).
  TCustomForm* start = Frame->ActiveMDIChild();
  Frame->Next();
  TCustomForm* next = Frame->ActiveMDIChild();
  Frame->Previous();
  Frame->Previous();
  TCustomForm* previous = Frame->ActiveMDIChild();
  Frame->Next();
  Application->ProcessMessages();
  ASSERT_EQ(Frame->ActiveMDIChild(), start);
  ASSERT_NE(next, previous);
  // Each key moves one way and with Shift the other way back; Ctrl+Tab as Ctrl+F6. (Which way
  // plain Ctrl+F6 goes is the system's: Windows goes on to the next, Wine back to the previous.)
  struct Case {
    const char* Name;
    WORD Key;
  };
  const Case cases[] = {{"Ctrl+F6", VK_F6}, {"Ctrl+Tab", VK_TAB}};
  TCustomForm* forward = nullptr;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    Chord({VK_CONTROL, k.Key});
    EXPECT_TRUE(LoopUntil([&] { return InputHandled() && Frame->ActiveMDIChild() != start; }));
    TCustomForm* reached = Frame->ActiveMDIChild();
    EXPECT_TRUE(reached == next || reached == previous);
    if (forward) {
      EXPECT_EQ(reached, forward) << "Ctrl+Tab goes the way Ctrl+F6 goes";
    }
    forward = reached;
    Chord({VK_CONTROL, VK_SHIFT, k.Key});
    EXPECT_TRUE(LoopUntil([&] { return InputHandled() && Frame->ActiveMDIChild() == start; }))
        << "active: " << (Frame->ActiveMDIChild() ? Frame->ActiveMDIChild()->Caption() : "none");
  }
  // Ctrl+F4 closes the active child, which is freed.
  TCustomForm* active = Frame->ActiveMDIChild();
  Chord({VK_CONTROL, VK_F4});
  EXPECT_TRUE(LoopUntil([&] { return InputHandled() && !Alive(active); }));
  EXPECT_EQ(Frame->MDIChildCount(), 2);
  EXPECT_NE(Frame->ActiveMDIChild(), nullptr);
}

// A frame of plain Win32 windows: the reference for where the system puts children.
struct RawMdi {
  static LRESULT CALLBACK FrameProc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
    return DefFrameProcA(Wnd, reinterpret_cast<HWND>(GetWindowLongPtrA(Wnd, GWLP_USERDATA)), Msg, W,
                         L);
  }
  static LRESULT CALLBACK ChildProc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
    return DefMDIChildProcA(Wnd, Msg, W, L);
  }
  RawMdi(SIZE ClientSize, const std::vector<SIZE>& Children) {
    static const bool registered = [] {
      WNDCLASSA wc{};
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpfnWndProc = FrameProc;
      wc.lpszClassName = "RawMdiFrame";
      RegisterClassA(&wc);
      wc.lpfnWndProc = ChildProc;
      wc.lpszClassName = "RawMdiChild";
      return RegisterClassA(&wc) != 0;
    }();
    (void)registered;
    // A frame whose client area is ClientSize: the client fills it from the start, so that
    // no child ever lies outside it (which would bring scroll bars).
    RECT outer{0, 0, ClientSize.cx, ClientSize.cy};
    AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
    Frame = CreateWindowExA(0, "RawMdiFrame", "raw", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                            outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    CLIENTCREATESTRUCT ccs{nullptr, 0xFF00};
    Client = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                             WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL, 0,
                             0, ClientSize.cx, ClientSize.cy, Frame, nullptr,
                             GetModuleHandleA(nullptr), &ccs);
    SetWindowLongPtrA(Frame, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Client));
    ShowWindow(Frame, SW_SHOWNA);
    for (SIZE s : Children) {
      MDICREATESTRUCTA mcs{"RawMdiChild",
                           "child",
                           GetModuleHandleA(nullptr),
                           0,
                           0,
                           s.cx,
                           s.cy,
                           WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX |
                               WS_MAXIMIZEBOX | WS_CLIPCHILDREN | WS_VISIBLE,
                           0};
      Kids.push_back(reinterpret_cast<HWND>(
          SendMessageA(Client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs))));
    }
  }
  ~RawMdi() { DestroyWindow(Frame); }
  HWND Frame = nullptr, Client = nullptr;
  std::vector<HWND> Kids;
};

TEST_F(MdiForms, CascadeAndTileAsTheSystemPlacesTheChildren) {
  ShowFrame();
  const std::vector<SIZE> sizes{{220, 140}, {180, 200}, {260, 110}};
  std::vector<TForm*> c;
  for (size_t i = 0; i < sizes.size(); ++i)
    c.push_back(NewChild("Child " + std::to_string(i), sizes[i].cx, sizes[i].cy));
  Application->ProcessMessages();
  RECT client{};
  GetWindowRect(Frame->ClientHandle(), &client);
  RawMdi raw({client.right - client.left, client.bottom - client.top}, sizes);
  ASSERT_EQ(raw.Kids.size(), sizes.size());
  // The client's scroll bars are settled by messages it posts itself.
  Application->ProcessMessages();
  struct Case {
    const char* Name;
    void (*Framework)(TCustomForm*);
    UINT Msg;
    WPARAM WParam;
  };
  const Case cases[] = {
      {"cascade", [](TCustomForm* f) { f->Cascade(); }, WM_MDICASCADE, 0},
      {"tile horizontally",
       [](TCustomForm* f) {
         f->SetTileMode(tbHorizontal);
         f->Tile();
       },
       WM_MDITILE, MDITILE_HORIZONTAL},
      {"tile vertically",
       [](TCustomForm* f) {
         f->SetTileMode(tbVertical);
         f->Tile();
       },
       WM_MDITILE, MDITILE_VERTICAL},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    k.Framework(Frame);
    SendMessageA(raw.Client, k.Msg, k.WParam, 0);
    Application->ProcessMessages();
    for (size_t i = 0; i < c.size(); ++i) {
      SCOPED_TRACE(i);
      RECT mine = RectInParent(c[i]->Handle()), theirs = RectInParent(raw.Kids[i]);
      EXPECT_EQ(mine.left, theirs.left);
      EXPECT_EQ(mine.top, theirs.top);
      EXPECT_EQ(mine.right, theirs.right);
      EXPECT_EQ(mine.bottom, theirs.bottom);
      // The form's bounds follow its window.
      EXPECT_EQ(c[i]->Left(), mine.left);
      EXPECT_EQ(c[i]->Width(), mine.right - mine.left);
    }
  }
}

TEST_F(MdiForms, MinimisedChildrenAreArranged) {
  std::vector<TForm*> c = ThreeChildren();
  for (TForm* child : c) child->SetWindowState(wsMinimized);
  Application->ProcessMessages();
  for (TForm* child : c) ASSERT_TRUE(IsIconic(child->Handle()));
  // Scatter the icons, then the frame lines them up along the client's bottom.
  for (size_t i = 0; i < c.size(); ++i)
    SetWindowPos(c[i]->Handle(), nullptr, 37 * static_cast<int>(i) + 5, 11, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Frame->ArrangeIcons();
  Application->ProcessMessages();
  RECT client{};
  GetClientRect(Frame->ClientHandle(), &client);
  for (TForm* child : c) {
    RECT r = RectInParent(child->Handle());
    EXPECT_EQ(r.bottom, client.bottom) << child->Caption();
  }
}

TEST_F(MdiForms, WindowMenuListsTheChildren) {
  GiveFrameMenu();
  std::vector<TForm*> c = ThreeChildren();
  // The entry's own two items, a separator, then one entry per child, the active one checked.
  auto listed = [&] {
    std::vector<std::pair<std::string, bool>> list;
    HMENU menu = WindowSubmenu();
    for (int i = 3; i < GetMenuItemCount(menu); ++i)
      list.emplace_back(
          MenuText(menu, i),
          (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0);
    return list;
  };
  auto entry = [](const std::string& Caption, const std::vector<std::pair<std::string, bool>>& L) {
    for (const auto& [text, checked] : L)
      if (text.size() >= Caption.size() &&
          text.compare(text.size() - Caption.size(), Caption.size(), Caption) == 0)
        return checked ? 1 : 0;
    return -1;
  };
  ASSERT_EQ(GetMenuItemCount(WindowSubmenu()), 6);
  EXPECT_EQ(MenuText(WindowSubmenu(), 0), "&Cascade");
  auto list = listed();
  EXPECT_EQ(entry("Alpha", list), 0);
  EXPECT_EQ(entry("Beta", list), 0);
  EXPECT_EQ(entry("Gamma", list), 1);

  // Renamed: the entry follows.
  c[1]->SetCaption("Beta renamed");
  Application->ProcessMessages();
  list = listed();
  EXPECT_EQ(entry("Beta renamed", list), 0);

  // Choosing an entry (the command its menu sends) activates that child.
  UINT id = 0;
  for (int i = 3; i < GetMenuItemCount(WindowSubmenu()); ++i)
    if (MenuText(WindowSubmenu(), i).find("Alpha") != std::string::npos)
      id = GetMenuItemID(WindowSubmenu(), i);
  ASSERT_NE(id, 0u);
  PostMessageA(Frame->Handle(), WM_COMMAND, id, 0);
  EXPECT_TRUE(LoopUntil([&] { return Frame->ActiveMDIChild() == c[0]; }));
  list = listed();
  EXPECT_EQ(entry("Alpha", list), 1);
  EXPECT_EQ(entry("Gamma", list), 0);

  // Closed: the entry goes; a new child comes in.
  c[2]->Close();
  EXPECT_TRUE(LoopUntil([&] { return !Alive(c[2]); }));
  NewChild("Delta");
  Application->ProcessMessages();
  list = listed();
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(entry("Gamma", list), -1);
  EXPECT_EQ(entry("Delta", list), 1);
}

// What runs from the merged entries.
struct Clicks {
  int Child = 0, Frame = 0;
  void OnChild(TObject*) { ++Child; }
  void OnFrame(TObject*) { ++Frame; }
};

TEST_F(MdiForms, ChildMenuMergesByGroupIndexWhileActive) {
  GiveFrameMenu();
  Clicks clicks;
  TMenuItem* frameNew = FileEntry->Items(0);
  frameNew->OnClick = MakeMethod<&Clicks::OnFrame>(&clicks);
  ShowFrame();
  EXPECT_EQ(TopLevel(GetMenu(Frame->Handle())), (std::vector<std::string>{"&File", "&Window"}));

  // A document child: its Document entry takes File's group, Edit goes in before Window.
  TForm* doc = NewChild("Document");
  auto* docMenu = new TMainMenu(doc);
  TMenuItem* document = AddItem(doc, docMenu->Items(), "&Document", 0);
  TMenuItem* save = AddItem(doc, document, "&Save", 0);
  save->OnClick = MakeMethod<&Clicks::OnChild>(&clicks);
  TMenuItem* edit = AddItem(doc, docMenu->Items(), "&Edit", 1);
  AddItem(doc, edit, "&Copy", 0);
  doc->SetMenu(docMenu);
  Application->ProcessMessages();
  EXPECT_EQ(TopLevel(GetMenu(Frame->Handle())),
            (std::vector<std::string>{"&Document", "&Edit", "&Window"}));
  EXPECT_EQ(FrameMenu->Merged(), docMenu);

  // The merged entry's command runs the child's handler.
  PostMessageA(Frame->Handle(), WM_COMMAND, save->Command(), 0);
  EXPECT_TRUE(LoopUntil([&] { return clicks.Child == 1; }));
  EXPECT_EQ(clicks.Frame, 0);

  // A child of group 5 only: it goes between File and Window.
  TForm* tool = NewChild("Tools");
  auto* toolMenu = new TMainMenu(tool);
  AddItem(tool, AddItem(tool, toolMenu->Items(), "&Tools", 5), "&Run", 0);
  tool->SetMenu(toolMenu);
  Application->ProcessMessages();
  EXPECT_EQ(TopLevel(GetMenu(Frame->Handle())),
            (std::vector<std::string>{"&File", "&Tools", "&Window"}));

  // Activating the document child brings its menu back; its caption changes show.
  Frame->Next();
  Application->ProcessMessages();
  ASSERT_EQ(Frame->ActiveMDIChild(), doc);
  EXPECT_EQ(TopLevel(GetMenu(Frame->Handle())),
            (std::vector<std::string>{"&Document", "&Edit", "&Window"}));
  edit->SetCaption("E&dit");
  Application->ProcessMessages();
  EXPECT_EQ(TopLevel(GetMenu(Frame->Handle())),
            (std::vector<std::string>{"&Document", "E&dit", "&Window"}));
  // The Window entry still lists both children after every rebuild.
  EXPECT_EQ(GetMenuItemCount(WindowSubmenu()), 2 + 1 + 2);

  // Closing both gives the frame its own menu back, and its own command runs again.
  doc->Close();
  tool->Close();
  EXPECT_TRUE(LoopUntil([&] { return !Alive(doc) && !Alive(tool); }));
  EXPECT_EQ(Frame->MDIChildCount(), 0);
  EXPECT_EQ(FrameMenu->Merged(), nullptr);
  EXPECT_EQ(TopLevel(GetMenu(Frame->Handle())), (std::vector<std::string>{"&File", "&Window"}));
  PostMessageA(Frame->Handle(), WM_COMMAND, frameNew->Command(), 0);
  EXPECT_TRUE(LoopUntil([&] { return clicks.Frame == 1; }));
}

struct Refuser {
  bool Allow = false;
  int Asked = 0;
  void Query(TObject*, bool& CanClose) {
    ++Asked;
    CanClose = Allow;
  }
};

TEST_F(MdiForms, OnCloseQueryRefuses) {
  std::vector<TForm*> c = ThreeChildren();
  Refuser refuser;
  c[1]->OnCloseQuery = MakeMethod<&Refuser::Query>(&refuser);
  // The child itself: Close and the system's close command.
  c[1]->Close();
  SendMessageA(c[1]->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Application->ProcessMessages();
  EXPECT_EQ(refuser.Asked, 2);
  EXPECT_TRUE(Alive(c[1]));
  // The frame: one child refusing keeps the frame and every child open.
  Frame->Close();
  Application->ProcessMessages();
  EXPECT_EQ(refuser.Asked, 3);
  EXPECT_TRUE(IsWindowVisible(Frame->Handle()));
  EXPECT_EQ(Frame->MDIChildCount(), 3);
  // Allowed, the child goes.
  refuser.Allow = true;
  c[1]->Close();
  EXPECT_TRUE(LoopUntil([&] { return !Alive(c[1]); }));
  EXPECT_EQ(Frame->MDIChildCount(), 2);
}

struct FrameCloser {
  void Free(TObject*, TCloseAction& Action) { Action = caFree; }
};

TEST_F(MdiForms, ClosingTheFrameFreesEveryChildFirst) {
  GiveFrameMenu();
  std::vector<TForm*> c = ThreeChildren();
  FrameCloser closer;
  Frame->OnClose = MakeMethod<&FrameCloser::Free>(&closer);
  Frame->Close();
  EXPECT_TRUE(LoopUntil([&] { return !Alive(Frame); }));
  ASSERT_EQ(Log.Freed.size(), 4u);
  for (TForm* child : c) EXPECT_TRUE(Contains(Log.Freed, child));
  EXPECT_EQ(Log.Freed.back(), Frame);
}

TEST_F(MdiForms, DescriptionsStateTheStyles) {
  delete Frame;
  Log.Freed.clear();
  Frame = new TForm(nullptr);
  Log.Watch(Frame);
  Frame->ReadFormText(R"(object DescFrame: TForm
  Left = 30
  Top = 30
  Width = 500
  Height = 400
  Caption = 'Described frame'
  FormStyle = fsMDIForm
  Menu = MainMenu1
  WindowMenu = WindowItem
  TileMode = tbVertical
  object MainMenu1: TMainMenu
    object WindowItem: TMenuItem
      Caption = '&Window'
      GroupIndex = 9
      object TileItem: TMenuItem
        Caption = '&Tile'
      end
    end
  end
end
)");
  EXPECT_EQ(Frame->FormStyle(), fsMDIForm);
  EXPECT_EQ(Frame->TileMode(), tbVertical);
  ASSERT_NE(Frame->WindowMenu(), nullptr);
  EXPECT_EQ(Frame->WindowMenu()->Caption(), "&Window");
  WindowEntry = Frame->WindowMenu();
  ShowFrame();
  auto* child = new TForm(Owner);
  Log.Watch(child);
  child->ReadFormText(R"(object DescChild: TForm
  Width = 250
  Height = 150
  Caption = 'Described child'
  FormStyle = fsMDIChild
end
)");
  // Open from the moment it was read, inside the frame, listed under Window.
  ASSERT_TRUE(child->HandleAllocated());
  EXPECT_TRUE(IsWindowVisible(child->Handle()));
  EXPECT_EQ(GetParent(child->Handle()), Frame->ClientHandle());
  EXPECT_EQ(Frame->ActiveMDIChild(), child);
  ASSERT_EQ(GetMenuItemCount(WindowSubmenu()), 3);
  EXPECT_NE(MenuText(WindowSubmenu(), 2).find("Described child"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Bad input

TEST_F(MdiForms, TwoHundredChildren) {
  GiveFrameMenu();
  ShowFrame();
  std::vector<TForm*> c;
  for (int i = 0; i < 200; ++i) c.push_back(NewChild("Child " + std::to_string(i), 120, 80));
  Application->ProcessMessages();
  EXPECT_EQ(Frame->MDIChildCount(), 200);
  EXPECT_EQ(Frame->ActiveMDIChild(), c.back());
  Frame->Tile();
  Frame->Cascade();
  Frame->Next();
  Application->ProcessMessages();
  // The system lists the first nine and a "More windows" entry.
  EXPECT_LE(GetMenuItemCount(WindowSubmenu()), 3 + 1 + 10);
  RECT client{};
  GetClientRect(Frame->ClientHandle(), &client);
  for (TForm* child : c) {
    RECT r = RectInParent(child->Handle());
    ASSERT_GE(r.right, 0);
    ASSERT_GE(r.bottom, 0);
  }
  for (TForm* child : c) child->Close();
  EXPECT_TRUE(LoopUntil([&] { return Frame->MDIChildCount() == 0; }));
  for (TForm* child : c) EXPECT_FALSE(Alive(child));
  EXPECT_EQ(GetMenuItemCount(WindowSubmenu()), 2);
}

TEST_F(MdiForms, ClosingEveryChildWhileOneIsMaximised) {
  GiveFrameMenu();
  std::vector<TForm*> c = ThreeChildren();
  c[1]->SetWindowState(wsMaximized);
  Application->ProcessMessages();
  ASSERT_TRUE(IsZoomed(c[1]->Handle()));
  EXPECT_EQ(c[1]->WindowState(), wsMaximized);
  EXPECT_EQ(Frame->ActiveMDIChild(), c[1]);
  // The system adds the child's buttons to the frame's menu bar.
  EXPECT_GT(GetMenuItemCount(GetMenu(Frame->Handle())), 2);
  for (TForm* child : c) child->Close();
  EXPECT_TRUE(LoopUntil([&] { return Frame->MDIChildCount() == 0; }));
  for (TForm* child : c) EXPECT_FALSE(Alive(child));
  // The frame's own menu is all that is left on the bar.
  HMENU bar = GetMenu(Frame->Handle());
  EXPECT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_EQ(TopLevel(bar), (std::vector<std::string>{"&File", "&Window"}));
  EXPECT_EQ(GetMenuItemCount(WindowSubmenu()), 2);
}

TEST_F(MdiForms, ThousandCharacterCaption) {
  GiveFrameMenu();
  ShowFrame();
  const std::string caption(1000, 'x');
  TForm* child = NewChild(caption);
  Application->ProcessMessages();
  EXPECT_EQ(child->Caption(), caption);
  ASSERT_EQ(GetMenuItemCount(WindowSubmenu()), 4);
  EXPECT_NE(MenuText(WindowSubmenu(), 3).find(std::string(100, 'x')), std::string::npos);
  child->SetWindowState(wsMaximized);
  Application->ProcessMessages();
  child->SetWindowState(wsNormal);
  Application->ProcessMessages();
  EXPECT_FALSE(IsZoomed(child->Handle()));
  child->Close();
  EXPECT_TRUE(LoopUntil([&] { return !Alive(child); }));
}

TEST_F(MdiForms, ChildWithAnEmptyMenu) {
  GiveFrameMenu();
  ShowFrame();
  TForm* child = NewChild("Empty menu");
  auto* empty = new TMainMenu(child);
  child->SetMenu(empty);
  Application->ProcessMessages();
  // Nothing of the frame's is replaced by nothing.
  EXPECT_EQ(TopLevel(GetMenu(Frame->Handle())), (std::vector<std::string>{"&File", "&Window"}));
  child->Close();
  EXPECT_TRUE(LoopUntil([&] { return !Alive(child); }));
  EXPECT_EQ(TopLevel(GetMenu(Frame->Handle())), (std::vector<std::string>{"&File", "&Window"}));
}

TEST_F(MdiForms, FrameWithoutAWindowMenu) {
  GiveFrameMenu(false);
  std::vector<TForm*> c = ThreeChildren();
  EXPECT_EQ(Frame->WindowMenu(), nullptr);
  EXPECT_EQ(Frame->MDIChildCount(), 3);
  Frame->Cascade();
  Frame->Tile();
  Frame->Next();
  Application->ProcessMessages();
  EXPECT_EQ(TopLevel(GetMenu(Frame->Handle())), (std::vector<std::string>{"&File"}));
  EXPECT_EQ(GetMenuItemCount(FileEntry->Handle()), 1);
  Frame->Close();  // not the main form: hidden, its children freed
  EXPECT_TRUE(LoopUntil([&] { return Frame->MDIChildCount() == 0; }));
  for (TForm* child : c) EXPECT_FALSE(Alive(child));
}

}  // namespace
