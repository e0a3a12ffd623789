// Memos and list boxes: thin wrappers over the system's EDIT and LISTBOX.
#include <algorithm>

#include "StdCtrls.h"

namespace {

// Splits at CR LF, LF or CR; a final line break starts no further line.
std::vector<String> SplitLines(const String& Text) {
  std::vector<String> lines;
  String line;
  bool open = false;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
      open = false;
    } else {
      line += c;
      open = true;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

String JoinLines(const std::vector<String>& Lines) {
  String text;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    if (i) text += "\r\n";
    text += Lines[i];
  }
  return text;
}

// The memo's lines, read from and written through its text, so they are right whether or not
// the window exists.
class TMemoStrings : public TStrings {
 public:
  explicit TMemoStrings(TCustomMemo* Memo) : FMemo(Memo) {}

  int Count() const override { return static_cast<int>(Lines().size()); }
  String Get(int Index) const override {
    const std::vector<String> lines = Lines();
    if (Index < 0 || Index >= static_cast<int>(lines.size())) return String();
    return lines[static_cast<std::size_t>(Index)];
  }
  void Put(int Index, const String& S) override {
    std::vector<String> lines = Lines();
    if (Index < 0 || Index >= static_cast<int>(lines.size())) return;
    lines[static_cast<std::size_t>(Index)] = S;
    FMemo->SetText(JoinLines(lines));
  }
  void Insert(int Index, const String& S) override {
    std::vector<String> lines = Lines();
    Index = std::clamp(Index, 0, static_cast<int>(lines.size()));
    lines.insert(lines.begin() + Index, S);
    FMemo->SetText(JoinLines(lines));
  }
  void Delete(int Index) override {
    std::vector<String> lines = Lines();
    if (Index < 0 || Index >= static_cast<int>(lines.size())) return;
    lines.erase(lines.begin() + Index);
    FMemo->SetText(JoinLines(lines));
  }
  void Clear() override { FMemo->SetText(String()); }
  String Text() const override { return FMemo->Text(); }
  void SetText(const String& Value) override { FMemo->SetText(Value); }

 private:
  std::vector<String> Lines() const { return SplitLines(FMemo->Text()); }
  TCustomMemo* FMemo;
};

}  // namespace

VODED_BEGIN_CLASS(TCustomMemo)
    .Property("Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines)
    .Property("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars)
    .Property("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap)
    .Property("WantReturns", &TCustomMemo::WantReturns,
              &TCustomMemo::SetWantReturns) VODED_END_CLASS

    VODED_CLASS(TMemo)

        TCustomMemo::TCustomMemo(TComponent* AOwner)
    : TCustomEdit(AOwner),
FLines(std::make_unique<TMemoStrings>(this)) {
  SetBounds(0, 0, 185, 89);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::SetLines(TStrings* Value) {
  if (Value) FLines->Assign(Value);
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
  if (FScrollBars == Value) return;
  FScrollBars = Value;
  RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  RecreateWnd();
}

void TCustomMemo::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  Params.Style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
  // Wrapping lines need no horizontal scrolling; a horizontal bar turns wrapping off.
  if (FWordWrap && FScrollBars != ssHorizontal && FScrollBars != ssBoth)
    Params.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= WS_HSCROLL;
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
}

void TCustomMemo::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    TCustomEdit::Dispatch(Message);
    if (!FWantReturns) Message.Result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
    return;
  }
  TCustomEdit::Dispatch(Message);
}

// ---------------------------------------------------------------------------------------------

// The list box's entries: the window's while it exists, the saved list otherwise.
class TListBoxStrings : public TStrings {
 public:
  explicit TListBoxStrings(TCustomListBox* ListBox) : FBox(ListBox) {}

  int Count() const override {
    if (!FBox->HandleAllocated()) return FBox->FSaved->Count();
    const LRESULT n = SendMessageA(Window(), LB_GETCOUNT, 0, 0);
    return n == LB_ERR ? 0 : static_cast<int>(n);
  }
  String Get(int Index) const override {
    if (!FBox->HandleAllocated()) return FBox->FSaved->Get(Index);
    const LRESULT n = SendMessageA(Window(), LB_GETTEXTLEN, static_cast<WPARAM>(Index), 0);
    if (n == LB_ERR)
      throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
    String text(static_cast<std::size_t>(n) + 1, '\0');
    SendMessageA(Window(), LB_GETTEXT, static_cast<WPARAM>(Index),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(n));
    return text;
  }
  void Insert(int Index, const String& S) override {
    if (!FBox->HandleAllocated()) {
      FBox->FSaved->Insert(Index, S);
      return;
    }
    SendMessageA(Window(), LB_INSERTSTRING, static_cast<WPARAM>(Index),
                 reinterpret_cast<LPARAM>(S.c_str()));
  }
  int Add(const String& S) override {
    if (!FBox->HandleAllocated()) return FBox->FSaved->Add(S);
    const LRESULT at = SendMessageA(Window(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str()));
    return at < 0 ? -1 : static_cast<int>(at);
  }
  void Delete(int Index) override {
    if (!FBox->HandleAllocated()) {
      FBox->FSaved->Delete(Index);
      return;
    }
    SendMessageA(Window(), LB_DELETESTRING, static_cast<WPARAM>(Index), 0);
  }
  void Clear() override {
    if (!FBox->HandleAllocated()) {
      FBox->FSaved->Clear();
      return;
    }
    SendMessageA(Window(), LB_RESETCONTENT, 0, 0);
  }

 private:
  HWND Window() const { return const_cast<TCustomListBox*>(FBox)->Handle(); }
  TCustomListBox* FBox;
};

VODED_BEGIN_CLASS(TCustomListBox)
    .Property("Items", &TCustomListBox::Items, &TCustomListBox::SetItems)
    .Property("ItemIndex", &TCustomListBox::ItemIndex, &TCustomListBox::SetItemIndex)
    .Property("Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted)
    .Property("BorderStyle", &TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle)
    .Property("IntegralHeight", &TCustomListBox::IntegralHeight,
              &TCustomListBox::SetIntegralHeight) VODED_END_CLASS

    VODED_CLASS(TListBox)

        TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner),
FItems(std::make_unique<TListBoxStrings>(this)), FSaved(std::make_unique<TStringList>()) {
  FControlStyle = {csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::SetItems(TStrings* Value) {
  if (Value) FItems->Assign(Value);
}

int TCustomListBox::ItemIndex() {
  if (!HandleAllocated()) return FSavedIndex;
  const LRESULT at = SendMessageA(FHandle, LB_GETCURSEL, 0, 0);
  return at == LB_ERR ? -1 : static_cast<int>(at);
}

void TCustomListBox::SetItemIndex(int Value) {
  if (!HandleAllocated()) {
    FSavedIndex = Value;
    return;
  }
  SendMessageA(FHandle, LB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

int TCustomListBox::TopIndex() {
  return HandleAllocated() ? static_cast<int>(SendMessageA(FHandle, LB_GETTOPINDEX, 0, 0)) : 0;
}

void TCustomListBox::SetTopIndex(int Value) {
  SendMessageA(Handle(), LB_SETTOPINDEX, static_cast<WPARAM>(Value), 0);
}

void TCustomListBox::SetSorted(bool Value) {
  if (FSorted == Value) return;
  FSorted = Value;
  RecreateWnd();
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  RecreateWnd();
}

void TCustomListBox::SetIntegralHeight(bool Value) {
  if (FIntegralHeight == Value) return;
  FIntegralHeight = Value;
  RecreateWnd();
}

void TCustomListBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.SubClassOf = "LISTBOX";
  Params.Style |= LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL;
  if (FSorted) Params.Style |= LBS_SORT;
  if (!FIntegralHeight) Params.Style |= LBS_NOINTEGRALHEIGHT;
  if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListBox::CreateWindowDone() {
  for (int i = 0; i < FSaved->Count(); ++i)
    SendMessageA(FHandle, FSorted ? LB_ADDSTRING : LB_INSERTSTRING,
                 FSorted ? 0 : static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(FSaved->Get(i).c_str()));
  FSaved->Clear();
  SendMessageA(FHandle, LB_SETCURSEL, static_cast<WPARAM>(FSavedIndex), 0);
}

void TCustomListBox::DestroyWnd() {
  // The window takes its entries with it: keep them for the next one.
  if (HandleAllocated()) {
    FSavedIndex = ItemIndex();
    TStringList entries;
    for (int i = 0; i < FItems->Count(); ++i) entries.Add(FItems->Get(i));
    FSaved->Assign(&entries);
  }
  TWinControl::DestroyWnd();
}

void TCustomListBox::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_COMMAND) {
    switch (HIWORD(Message.WParam)) {
      case LBN_SELCHANGE:
        Click();
        return;
      case LBN_DBLCLK:
        DblClick();
        return;
      default:
        break;
    }
  }
  TWinControl::Dispatch(Message);
}
