/*
 * Builds the menu skin pieces the form skin tests draw with, painting solid-colour bitmaps pixel
 * by pixel into TDataSkinObject entries of a TSkinData, and drives menu loops with real window
 * messages. DropDownScript keeps its state in static members: Start resets them, a timer then runs
 * Tick during the modal loop that Open starts, and Tick posts one key per drop-down it sees while
 * recording each drop-down's screen rectangle. TMenuFormTest builds a four-entry main menu on the
 * fixture form and uses RunLoop to start the timer, run the loop and return what Tick recorded.
 * The remaining helpers send WM_MEASUREITEM and WM_DRAWITEM straight to a window, so sizes and
 * pixels can be read without a menu loop.
 */
#include "menu_test_support.h"

#include <memory>

#include "Forms.h"
#include "GdiHandles.h"

namespace menutest {

void PutTestBar(TSkinData* Data) {
  auto piece = std::make_unique<TDataSkinObject>("MenuBar");
  piece->Margins = {kBarMargin, 0, kBarMargin, 0};
  piece->Tile = 1;
  piece->FrameCount = 2;
  piece->Bitmap->SetSize(20, 38);
  HDC dc = piece->Bitmap->Canvas()->Handle();
  // The frames are stacked vertically, so rows 0-18 form the active frame and rows 19-37 the
  // inactive one.
  for (int y = 0; y < 38; ++y)
    for (int x = 0; x < 20; ++x) SetPixel(dc, x, y, y < 19 ? kActive : kInactive);
  Data->MenuBar = std::move(piece);
  Data->Colors[csMenuBarText] = kBarText;
  Data->Colors[csButtonShadow] = kShadow;
  // Assigning a new set replaces any controls already skinned, so this bar-only skin skins just
  // the main menu.
  Data->SkinControls = TSkinControlTypes{xcMainMenu};
}

namespace {
// Maps a pixel of the horizontal five-frame strip to its colour: X 30 gives frame 30 / 12 + 1 = 3
// and column 6, which falls to the default grey, as does every pixel of frames 3 and 5.
COLORREF StripPixel(int X, int Y) {
  const int frame = X / kFrameW + 1, x = X % kFrameW;
  switch (frame) {
    case 1: {
      // With margin 3 on a 12 x 20 frame, columns 0-2 and 9-11 and rows 0-2 and 17-19 form the
      // ring, and the 6 x 14 interior stays magenta.
      const bool ring =
          x < kMargin || x >= kFrameW - kMargin || Y < kMargin || Y >= kFrameH - kMargin;
      return ring ? kRing : kMagenta;
    }
    case 2:
      if (Y < 16) return kMagenta;
      // Rows 16-19 are split by column: x 0-2 is the left colour, 3-8 the middle one and 9-11 the
      // right one.
      return x < kMargin ? kLineLeft : x >= kFrameW - kMargin ? kLineRight : kLineMiddle;
    case 4:
      return kSelected;
    default:
      return kGrey;
  }
}
}  // namespace

void PutTestMenuSkin(TSkinData* Data) {
  auto piece = std::make_unique<TDataSkinObject>("MenuItem");
  piece->Margins = {kMargin, kMargin, kMargin, kMargin};
  piece->Trans = 1;
  piece->FrameCount = 5;
  // Unlike the bar, these frames sit side by side, giving a strip 5 x 12 = 60 pixels wide.
  piece->Bitmap->SetSize(5 * kFrameW, kFrameH);
  HDC dc = piece->Bitmap->Canvas()->Handle();
  for (int y = 0; y < kFrameH; ++y)
    for (int x = 0; x < 5 * kFrameW; ++x) SetPixel(dc, x, y, StripPixel(x, y));
  Data->MenuItem = std::move(piece);
  Data->Colors[csMenubg] = kMenuBg;
  Data->Colors[csMenuText] = kMenuText;
  Data->Colors[csHilightText] = kHilightText;
  Data->Colors[csButtonShadow] = kShadow;
  Data->SkinControls = TSkinControlTypes{xcMainMenu, xcMenuItem, xcPopupMenu};
}

// The old object is selected back before the DC is deleted, so the bitmap is no longer selected
// when it is freed.
int CheckMarkInk() {
  HBITMAP check = LoadBitmapA(nullptr, MAKEINTRESOURCEA(32760));  // OBM_CHECK
  BITMAP info{};
  GetObjectA(check, sizeof info, &info);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, check);
  int n = 0;
  for (int y = 0; y < info.bmHeight; ++y)
    for (int x = 0; x < info.bmWidth; ++x) n += GetPixel(dc, x, y) == RGB(0, 0, 0);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(check);
  return n;
}

// Every field Tick reads is reset here, so this must run before the timer is set.
void DropDownScript::Start(std::vector<WPARAM> Script) {
  Keys = std::move(Script);
  Opened.clear();
  Step = 0;
  Ticks = 0;
}

HWND DropDownScript::OpenMenu() {
  HWND found = nullptr;
  // Only windows of the calling thread are searched; the callback writes the first visible
  // menu-class window through the LPARAM pointer and returns FALSE to stop the enumeration.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM out) {
        char name[16] = {};
        GetClassNameA(w, name, sizeof name);
        if (lstrcmpA(name, "#32768") == 0 && IsWindowVisible(w)) {
          *reinterpret_cast<HWND*>(out) = w;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

void CALLBACK DropDownScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
  // At the 60 ms period RunLoop uses, 100 ticks come to about six seconds; after that each tick
  // ends the menu, and nothing more is recorded.
  if (++Ticks > 100) {
    EndMenu();
    return;
  }
  HWND menu = OpenMenu();
  // Until a drop-down shows, a tick records nothing but still counts toward the bound.
  if (!menu) return;
  RECT r{};
  GetWindowRect(menu, &r);
  // Wait while the drop-down of the last step is still the one open.
  if (!Opened.empty() && Opened.back().left == r.left && Opened.back().top == r.top && Step > 0 &&
      Step <= Keys.size() && Ticks % 5 != 0)
    return;
  // A rectangle is recorded once per key sent; at an unchanged position it is recorded again only
  // on every fifth tick. For example, after key 1 (Step 1) with the same rectangle, ticks 7, 8 and
  // 9 return early, and tick 10 records it and sends key 2.
  Opened.push_back(r);
  // The key is posted, so the menu's own loop handles it. Once the script is spent, the next
  // drop-down recorded ends the loop; with an empty script, the first drop-down seen is recorded
  // and closed at once.
  if (Step < Keys.size())
    PostMessageA(menu, WM_KEYDOWN, Keys[Step++], 0);
  else
    EndMenu();
}

TMenuItem* AddMenuItem(TComponent* Owner, TMenuItem* Parent, const char* Caption) {
  auto* item = new TMenuItem(Owner);
  item->SetCaption(Caption);
  Parent->Add(item);
  return item;
}

void AddSolidPicture(TImageList* Images, COLORREF Colour) {
  // The list is made unmasked to match the nullptr mask passed to Add.
  Images->SetMasked(false);
  TBitmap picture(16, 16);
  picture.Canvas()->Brush()->SetColor(static_cast<TColor>(Colour));
  picture.Canvas()->FillRect(RECT{0, 0, 16, 16});
  Images->Add(&picture, nullptr);
}

SIZE StandardItemSize(TMenuItem* Item) {
  TWindowDC screen(nullptr);
  TCanvas canvas;
  canvas.SetHandle(screen.Get());
  canvas.Font()->Assign(Screen->MenuFont());
  int w = 0, h = 0;
  Item->DefaultMeasureItem(&canvas, w, h);
  // The borrowed screen DC is detached before screen goes out of scope and releases it.
  canvas.SetHandle(nullptr);
  return SIZE{w, h};
}

// Fills the structure as the system does for an owner-drawn item: the command as itemID, the item
// pointer as itemData, Prefilled as the starting height and a width of 0; a handler that leaves
// the height alone returns Prefilled.
SIZE MeasuredItemSize(HWND Window, TMenuItem* Item, UINT Prefilled) {
  MEASUREITEMSTRUCT m{};
  m.CtlType = ODT_MENU;
  m.itemID = Item->Command();
  m.itemHeight = Prefilled;
  m.itemData = reinterpret_cast<ULONG_PTR>(Item);
  SendMessageA(Window, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m));
  return SIZE{static_cast<LONG>(m.itemWidth), static_cast<LONG>(m.itemHeight)};
}

std::unique_ptr<voded::test::MemoryDib> SendDrawItem(HWND Window, HMENU Menu, UINT Id,
                                                     ULONG_PTR Data, bool Selected, int W, int H) {
  auto dib = std::make_unique<voded::test::MemoryDib>(W, H);
  // The odd fill colour lets pixels the handler leaves untouched be told apart from painted ones.
  dib->Fill(RGB(1, 2, 3));
  DRAWITEMSTRUCT d{};
  d.CtlType = ODT_MENU;
  d.itemID = Id;
  d.itemState = Selected ? ODS_SELECTED : 0;
  // For menu items, hwndItem carries the menu handle, hence the cast.
  d.hwndItem = reinterpret_cast<HWND>(Menu);
  d.hDC = dib->Dc();
  d.rcItem = {0, 0, W, H};
  d.itemData = Data;
  SendMessageA(Window, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d));
  return dib;
}

std::string Show(const std::vector<POINT>& Points) {
  std::string s;
  // Each point becomes "(x,y) " with a trailing space; an empty list gives an empty string.
  for (const POINT& p : Points) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ") ";
  return s;
}

void TMenuFormTest::SetUp() {
  TSkinnedFormTest::SetUp();
  // A fatal failure in the base setup stops here, so no menu is built on a form that may not
  // exist.
  if (HasFatalFailure()) return;
  Menu = new TMainMenu(Form);
  File = Add(Menu->Items(), "&File");
  Open = Add(File, "&Open");
  Recent = Add(File, "&Recent");
  Add(Recent, "One");
  Add(Recent, "Two");
  Add(File, "E&xit");
  Edit = Add(Menu->Items(), "&Edit");
  Add(Edit, "&Copy");
  View = Add(Menu->Items(), "&View");
  Add(View, "&Zoom");
  Help = Add(Menu->Items(), "&Help");
  Form->SetMenu(Menu);
}

RECT TMenuFormTest::WindowRect() {
  RECT wr{};
  GetWindowRect(Handle(), &wr);
  return wr;
}

LPARAM TMenuFormTest::ScreenPoint(TMenuBtn* B) {
  const RECT wr = WindowRect();
  // FRect is taken as relative to the window's top-left: a button spanning 10-50 by 20-40 in a
  // window at (100, 200) gives (130, 230).
  return MAKELPARAM(wr.left + (B->FRect.left + B->FRect.right) / 2,
                    wr.top + (B->FRect.top + B->FRect.bottom) / 2);
}

std::vector<RECT> TMenuFormTest::RunLoop(std::vector<WPARAM> Keys,
                                         const std::function<void()>& Open) {
  DropDownScript::Start(std::move(Keys));
  // Open returns only when the modal loop ends, so the timer must be set before it runs.
  UINT_PTR timer = SetTimer(nullptr, 0, 60, &DropDownScript::Tick);
  Open();
  KillTimer(nullptr, timer);
  // Handles the messages the ended loop left queued before the recorded rectangles are returned.
  formtest::Pump();
  return DropDownScript::Opened;
}

std::vector<RECT> TMenuFormTest::Click(TMenuBtn* B, std::vector<WPARAM> Keys) {
  // WM_NCLBUTTONDOWN with HTMENU at the button's centre starts the menu loop the way a click on
  // the bar does.
  return RunLoop(std::move(Keys),
                 [&] { SendMessageA(Handle(), WM_NCLBUTTONDOWN, HTMENU, ScreenPoint(B)); });
}

}  // namespace menutest
