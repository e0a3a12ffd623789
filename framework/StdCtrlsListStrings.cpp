// TListControlStrings: the entries of a system list box or combo box, changed one at a time.
#include <windows.h>

#include "StdCtrls.h"

// Without a window the entries live in FSaved and the pick in FSavedIndex; with one, every read
// and change goes to the window through the message numbers in Messages.
TListControlStrings::TListControlStrings(TWinControl* Control, const TListMessages& Messages)
    : FControl(Control), FMessages(Messages), FSaved(std::make_unique<TStringList>()) {}

TListControlStrings::~TListControlStrings() = default;

LRESULT TListControlStrings::Send(UINT Msg, WPARAM WParam, LPARAM LParam) const {
  return SendMessageA(Window(), Msg, WParam, LParam);
}

// Throws unless 0 <= Index < Limit; InsertObject passes Count() + 1 so that Index may equal the
// count and append.
void TListControlStrings::CheckIndex(int Index, int Limit) const {
  if (Index < 0 || Index >= Limit)
    throw EStringListError(Format("List index out of bounds (%d)", Index));
}

int TListControlStrings::Count() const {
  if (!HasWindow()) return FSaved->Count();
  // A negative reply from the window counts as no entries.
  const LRESULT n = Send(FMessages.GetCount, 0, 0);
  return n < 0 ? 0 : static_cast<int>(n);
}

String TListControlStrings::Get(int Index) const {
  if (!HasWindow()) return FSaved->Get(Index);
  // An index the window does not hold yields a negative length, turned into the same out-of-bounds
  // error that CheckIndex throws.
  const LRESULT n = Send(FMessages.GetTextLen, static_cast<WPARAM>(Index), 0);
  if (n < 0) throw EStringListError(Format("List index out of bounds (%d)", Index));
  // One character more than the length leaves room for the terminating zero; afterwards the string
  // is cut to the count the window reports copying, or to empty on a negative reply.
  String text(static_cast<std::size_t>(n) + 1, '\0');
  const LRESULT got =
      Send(FMessages.GetText, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  return text;
}

TObject* TListControlStrings::Objects(int Index) const {
  if (!HasWindow()) return FSaved->Objects(Index);
  CheckIndex(Index, Count());
  return reinterpret_cast<TObject*>(Send(FMessages.GetItemData, static_cast<WPARAM>(Index), 0));
}

void TListControlStrings::PutObject(int Index, TObject* AObject) {
  if (!HasWindow()) {
    FSaved->PutObject(Index, AObject);
    return;
  }
  CheckIndex(Index, Count());
  Send(FMessages.SetItemData, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(AObject));
}

int TListControlStrings::InsertEntry(int Index, const String& S, TObject* AObject) {
  // A sorting window puts an entry in its place itself; the inserting message would not.
  const bool sorts = (GetWindowLongPtrA(Window(), GWL_STYLE) & FMessages.SortStyle) != 0;
  // Adding, which also serves Index < 0, returns where the window put the entry, and for a sorting
  // window that need not be Index; the object is attached at that returned place.
  const LRESULT at = sorts || Index < 0
                         ? Send(FMessages.AddString, 0, reinterpret_cast<LPARAM>(S.c_str()))
                         : Send(FMessages.InsertString, static_cast<WPARAM>(Index),
                                reinterpret_cast<LPARAM>(S.c_str()));
  // A negative reply is the window's error result, reported as lack of room.
  if (at < 0) throw EOutOfMemory("No room for the entry '" + S + "' in the list");
  if (AObject)
    Send(FMessages.SetItemData, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(AObject));
  return static_cast<int>(at);
}

int TListControlStrings::Add(const String& S) {
  return AddObject(S, nullptr);
}

int TListControlStrings::AddObject(const String& S, TObject* AObject) {
  if (!HasWindow()) return FSaved->AddObject(S, AObject);
  return InsertEntry(-1, S, AObject);
}

void TListControlStrings::Insert(int Index, const String& S) {
  InsertObject(Index, S, nullptr);
}

void TListControlStrings::InsertObject(int Index, const String& S, TObject* AObject) {
  if (!HasWindow()) {
    FSaved->InsertObject(Index, S, AObject);
    // The kept pick follows its entry: inserting at or before it moves it down one, so pick 2 with
    // an insert at 1 gives pick 3.
    if (FSavedIndex >= Index) ++FSavedIndex;
    return;
  }
  CheckIndex(Index, Count() + 1);
  InsertEntry(Index, S, AObject);
}

void TListControlStrings::Put(int Index, const String& S) {
  if (!HasWindow()) {
    FSaved->Put(Index, S);
    return;
  }
  CheckIndex(Index, Count());
  // The window has no message that changes an entry's text, so the entry is deleted and added
  // again with its object. The pick is read first and put back on the new place, which in a
  // sorting window may differ from Index.
  const int picked = ItemIndex();
  auto* object =
      reinterpret_cast<TObject*>(Send(FMessages.GetItemData, static_cast<WPARAM>(Index), 0));
  Send(FMessages.DeleteString, static_cast<WPARAM>(Index), 0);
  const int at = InsertEntry(Index, S, object);
  if (picked == Index) Send(FMessages.SetCurSel, static_cast<WPARAM>(at), 0);
}

void TListControlStrings::Delete(int Index) {
  if (!HasWindow()) {
    FSaved->Delete(Index);
    // Deleting the picked entry leaves no pick; deleting one before it moves the pick up one.
    if (FSavedIndex == Index)
      FSavedIndex = -1;
    else if (FSavedIndex > Index)
      --FSavedIndex;
    return;
  }
  CheckIndex(Index, Count());
  Send(FMessages.DeleteString, static_cast<WPARAM>(Index), 0);
}

void TListControlStrings::Clear() {
  if (!HasWindow()) {
    FSaved->Clear();
    FSavedIndex = -1;
    return;
  }
  Send(FMessages.ResetContent, 0, 0);
}

int TListControlStrings::ItemIndex() const {
  if (!HasWindow()) return FSavedIndex;
  const LRESULT at = Send(FMessages.GetCurSel, 0, 0);
  // With no selection the reply is negative, and it is reported as -1.
  return at < 0 ? -1 : static_cast<int>(at);
}

void TListControlStrings::SetItemIndex(int Value) {
  if (!HasWindow()) {
    FSavedIndex = Value;
    return;
  }
  Send(FMessages.SetCurSel, static_cast<WPARAM>(Value), 0);
}

void TListControlStrings::FillWindow() {
  // The pick goes with its entry as it is added; a sorting window then keeps it on that entry
  // while it puts the later ones in their places.
  for (int i = 0; i < FSaved->Count(); ++i) {
    // Entries are added in saved order, each with its object, and FSaved is emptied afterwards, so
    // the window is left as the only holder.
    const int at = InsertEntry(-1, FSaved->Get(i), FSaved->Objects(i));
    if (i == FSavedIndex) Send(FMessages.SetCurSel, static_cast<WPARAM>(at), 0);
  }
  FSaved->Clear();
  FSavedIndex = -1;
}

void TListControlStrings::SaveWindow() {
  if (!HasWindow()) return;
  TStringList entries;
  const int count = Count();
  // Entries and their objects are read from the window into a separate list and handed over with
  // Assign; the pick is read while the window still exists.
  for (int i = 0; i < count; ++i) entries.AddObject(Get(i), Objects(i));
  FSaved->Assign(&entries);
  FSavedIndex = ItemIndex();
}
