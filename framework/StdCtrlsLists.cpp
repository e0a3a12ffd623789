// Memos and list boxes: thin wrappers over the system's EDIT and LISTBOX.
#include <algorithm>

#include "StdCtrls.h"

namespace {

// Where a line lies in the text: its first character, its length and that of its break.
struct TLineSpan {
  std::size_t Start, Length, Break;
};

// Lines end at CR LF, LF or CR; a final line break starts no further line.
std::vector<TLineSpan> LineSpans(const String& Text) {
  std::vector<TLineSpan> spans;
  std::size_t start = 0;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c != '\r' && c != '\n') continue;
    const std::size_t brk = c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n' ? 2 : 1;
    spans.push_back({start, i - start, brk});
    i += brk - 1;
    start = i + 1;
  }
  if (start < Text.size()) spans.push_back({start, Text.size() - start, 0});
  return spans;
}

// The memo's lines, read from its text and changed in place: only the characters of the line
// that changes are replaced, in the window while it exists (where the user's caret and view
// stay on their text) or in the kept text otherwise.
class TMemoStrings : public TStrings {
 public:
  explicit TMemoStrings(TCustomMemo* Memo) : FMemo(Memo) {}

  int Count() const override { return static_cast<int>(LineSpans(Content()).size()); }
  String Get(int Index) const override {
    const String text = Content();
    const std::vector<TLineSpan> spans = LineSpans(text);
    if (Index < 0 || Index >= static_cast<int>(spans.size())) return String();
    const TLineSpan& span = spans[static_cast<std::size_t>(Index)];
    return text.substr(span.Start, span.Length);
  }
  void Put(int Index, const String& S) override {
    const String text = Content();
    const std::vector<TLineSpan> spans = LineSpans(text);
    if (Index < 0 || Index >= static_cast<int>(spans.size())) return;
    const TLineSpan& span = spans[static_cast<std::size_t>(Index)];
    // An unbroken last line emptied keeps a break, or the line would be gone.
    Replace(span.Start, span.Start + span.Length, S.empty() && span.Break == 0 ? "\r\n" : S);
  }
  int Add(const String& S) override {
    const String text = Content();
    const int count = static_cast<int>(LineSpans(text).size());
    Append(text, S);
    return count;
  }
  void Insert(int Index, const String& S) override {
    const String text = Content();
    const std::vector<TLineSpan> spans = LineSpans(text);
    if (Index >= static_cast<int>(spans.size())) {
      Append(text, S);
      return;
    }
    const std::size_t at = Index <= 0 ? 0 : spans[static_cast<std::size_t>(Index)].Start;
    Replace(at, at, S + "\r\n");
  }
  void Delete(int Index) override {
    const String text = Content();
    const std::vector<TLineSpan> spans = LineSpans(text);
    if (Index < 0 || Index >= static_cast<int>(spans.size())) return;
    const auto i = static_cast<std::size_t>(Index);
    std::size_t start = spans[i].Start;
    const std::size_t end = start + spans[i].Length + spans[i].Break;
    // The last line without a break takes the break before it along, unless that break is all
    // that holds an empty line.
    if (spans[i].Break == 0 && i > 0 && spans[i - 1].Length > 0) start -= spans[i - 1].Break;
    Replace(start, end, String());
  }
  void Clear() override { FMemo->SetText(String()); }
  String Text() const override { return FMemo->Text(); }
  void SetText(const String& Value) override { FMemo->SetText(Value); }

 private:
  String Content() const { return FMemo->Text(); }

  void Append(const String& Text, const String& S) {
    const bool broken = Text.empty() || Text.back() == '\r' || Text.back() == '\n';
    // An empty line needs a break of its own to be a line.
    Replace(Text.size(), Text.size(),
            (broken ? String() : String("\r\n")) + (S.empty() ? "\r\n" : S));
  }

  // Replaces the characters Start..End of the text with By.
  void Replace(std::size_t Start, std::size_t End, const String& By) {
    if (!FMemo->HandleAllocated()) {
      String text = Content();
      text.replace(Start, End - Start, By);
      FMemo->SetText(text);
      return;
    }
    const HWND w = FMemo->Handle();
    DWORD selStart = 0, selEnd = 0;
    SendMessageA(w, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                 reinterpret_cast<LPARAM>(&selEnd));
    const LRESULT first = SendMessageA(w, EM_GETFIRSTVISIBLELINE, 0, 0);
    const LRESULT editLine = SendMessageA(w, EM_LINEFROMCHAR, Start, 0);
    const LRESULT linesBefore = SendMessageA(w, EM_GETLINECOUNT, 0, 0);

    SendMessageA(w, EM_SETSEL, Start, static_cast<LPARAM>(End));
    SendMessageA(w, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(By.c_str()));

    // The caret and selection stay on their text: after the change they move with it, inside
    // the replaced characters they stay within what replaced them.
    auto follow = [&](DWORD Pos) -> DWORD {
      if (Pos >= End) return static_cast<DWORD>(Pos - End + Start + By.size());
      if (Pos <= Start) return Pos;
      return static_cast<DWORD>(std::min<std::size_t>(Pos, Start + By.size()));
    };
    SendMessageA(w, EM_SETSEL, follow(selStart), static_cast<LPARAM>(follow(selEnd)));
    // So does the view: lines put or taken above it move it by as many.
    LRESULT target = first;
    if (editLine < first) target += SendMessageA(w, EM_GETLINECOUNT, 0, 0) - linesBefore;
    const LRESULT now = SendMessageA(w, EM_GETFIRSTVISIBLELINE, 0, 0);
    if (now != target) SendMessageA(w, EM_LINESCROLL, 0, target - now);
  }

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

namespace {

const TListMessages kListBoxMessages{
    LB_GETCOUNT,     LB_GETTEXTLEN, LB_GETTEXT,   LB_ADDSTRING,   LB_INSERTSTRING, LB_DELETESTRING,
    LB_RESETCONTENT, LB_GETCURSEL,  LB_SETCURSEL, LB_GETITEMDATA, LB_SETITEMDATA,  LBS_SORT};

}  // namespace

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
FItems(std::make_unique<TListControlStrings>(this, kListBoxMessages)) {
  FControlStyle = {csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
}

TCustomListBox::~TCustomListBox() = default;

TStrings* TCustomListBox::Items() const {
  return FItems.get();
}

void TCustomListBox::SetItems(TStrings* Value) {
  if (Value) FItems->Assign(Value);
}

int TCustomListBox::ItemIndex() {
  return FItems->ItemIndex();
}

void TCustomListBox::SetItemIndex(int Value) {
  FItems->SetItemIndex(Value);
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
  FItems->FillWindow();
}

void TCustomListBox::DestroyWnd() {
  // The window takes its entries with it: keep them for the next one.
  FItems->SaveWindow();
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
