// TList, TStrings and TStringList.
#include <algorithm>

#include "Classes.h"

// Implements the pointer list and the string lists. TList wraps a vector of untyped pointers and
// raises EListError for bad indexes. TStrings builds its text, comma, name=value, stream and file
// conversions only on Count, Get, Insert, Delete and Clear plus the virtual Objects and PutObject,
// so a subclass that supplies those gets the rest. TStringList stores text and object pairs in a
// vector, keeps them ordered when Sorted, and brackets each change with Changing and Changed,
// whose events fire only while no BeginUpdate is open; closing the outermost update fires OnChange
// once.
VODED_CLASS(TList)

void TList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(Format("List index out of bounds (%d)", Index));
}

// Returns the index of the new last item.
int TList::Add(void* Item) {
  FItems.push_back(Item);
  return Count() - 1;
}

void TList::Insert(int Index, void* Item) {
  // Index may equal Count, which appends.
  if (Index < 0 || Index > Count())
    throw EListError(Format("List index out of bounds (%d)", Index));
  FItems.insert(FItems.begin() + Index, Item);
}

void TList::Delete(int Index) {
  CheckIndex(Index);
  FItems.erase(FItems.begin() + Index);
}

int TList::Remove(void* Item) {
  int i = IndexOf(Item);
  if (i >= 0) Delete(i);
  return i;
}

// Returns nullptr when Item is absent, which looks the same as extracting a stored nullptr.
void* TList::Extract(void* Item) {
  int i = IndexOf(Item);
  if (i < 0) return nullptr;
  Delete(i);
  return Item;
}

int TList::IndexOf(void* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(FItems[Index1], FItems[Index2]);
}

// NewIndex is checked against the count before removal. Example: [A,B,C,D] with Move(0,2) gives
// [B,C,A,D].
void TList::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  void* item = FItems[CurIndex];
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, item);
}

void TList::Pack() {
  // Removes every nullptr and keeps the order of the rest.
  FItems.erase(std::remove(FItems.begin(), FItems.end(), nullptr), FItems.end());
}

void TList::Sort(TCompare Compare) {
  // Stable sort on Compare < 0, so equal items keep their relative order.
  std::stable_sort(FItems.begin(), FItems.end(),
                   [Compare](void* a, void* b) { return Compare(a, b) < 0; });
}

void TList::SetCount(int NewCount) {
  if (NewCount < 0) throw EListError(Format("List count out of bounds (%d)", NewCount));
  // Growing fills the new slots with nullptr; shrinking drops the tail.
  FItems.resize(static_cast<size_t>(NewCount), nullptr);
}

void TList::SetCapacity(int NewCapacity) {
  // Capacity below Count raises; reserve does not shrink the vector's storage.
  if (NewCapacity < Count())
    throw EListError(Format("List capacity out of bounds (%d)", NewCapacity));
  FItems.reserve(static_cast<size_t>(NewCapacity));
}

void* TList::Get(int Index) const {
  CheckIndex(Index);
  return FItems[Index];
}

void TList::Put(int Index, void* Item) {
  CheckIndex(Index);
  FItems[Index] = Item;
}

// ---------------------------------------------------------------------------------------------

VODED_CLASS(TStrings)

int TStrings::Add(const String& S) {
  // Appends through Insert; TStringList overrides this to place sorted lines.
  int i = Count();
  Insert(i, S);
  return i;
}

int TStrings::AddObject(const String& S, TObject* AObject) {
  // Uses the index Add returns, so a subclass whose Add places lines elsewhere still puts the
  // object on the right line.
  int i = Add(S);
  PutObject(i, AObject);
  return i;
}

void TStrings::AddStrings(TStrings* Strings) {
  BeginUpdate();
  // Objects travel with their lines; a subclass that stores none gives nullptr and ignores
  // PutObject.
  for (int i = 0; i < Strings->Count(); ++i) AddObject(Strings->Get(i), Strings->Objects(i));
  EndUpdate();
}

void TStrings::InsertObject(int Index, const String& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

// Index1's string and object are saved first because Put and PutObject overwrite them.
void TStrings::Exchange(int Index1, int Index2) {
  String s1 = Get(Index1);
  TObject* o1 = Objects(Index1);
  Put(Index1, Get(Index2));
  PutObject(Index1, Objects(Index2));
  Put(Index2, s1);
  PutObject(Index2, o1);
}

void TStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  // Line and object are read before Delete; NewIndex counts positions after the removal.
  String s = Get(CurIndex);
  TObject* o = Objects(CurIndex);
  Delete(CurIndex);
  InsertObject(NewIndex, s, o);
}

int TStrings::CompareStrings(const String& S1, const String& S2) const {
  // Ignores case by default; TStringList overrides it to honour CaseSensitive.
  return CompareText(S1, S2);
}

int TStrings::IndexOf(const String& S) {
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

int TStrings::IndexOfName(const String& Name) {
  for (int i = 0; i < Count(); ++i) {
    String s = Get(i);
    size_t p = s.find(FNameValueSeparator);
    // Only lines that contain the separator have a name; "Key=1" matches "key" under the default
    // comparison.
    if (p != String::npos && CompareStrings(s.substr(0, p), Name) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(TObject* AObject) {
  for (int i = 0; i < Count(); ++i)
    if (Objects(i) == AObject) return i;
  return -1;
}

bool TStrings::Equals(TStrings* Strings) {
  // Lines are compared with case, whatever CompareStrings does, and objects are not compared.
  if (Count() != Strings->Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (Get(i) != Strings->Get(i)) return false;
  return true;
}

void TStrings::Put(int Index, const String& S) {
  // Generic replace: delete, then reinsert at the same index with the same object.
  TObject* o = Objects(Index);
  Delete(Index);
  InsertObject(Index, S, o);
}

TObject* TStrings::Objects(int Index) const {
  (void)Index;
  return nullptr;
}

void TStrings::PutObject(int Index, TObject* AObject) {
  (void)Index;
  (void)AObject;
}

String TStrings::Names(int Index) const {
  String s = Get(Index);
  size_t p = s.find(FNameValueSeparator);
  // Example: "Host=a=b" gives the name "Host"; a line without a separator has an empty name.
  return p == String::npos ? String() : s.substr(0, p);
}

String TStrings::Values(const String& Name) {
  int i = IndexOfName(Name);
  return i < 0 ? String() : ValueFromIndex(i);
}

String TStrings::ValueFromIndex(int Index) const {
  String s = Get(Index);
  size_t p = s.find(FNameValueSeparator);
  // Everything after the first separator: "Host=a=b" gives "a=b".
  return p == String::npos ? String() : s.substr(p + 1);
}

void TStrings::SetValue(const String& Name, const String& Value) {
  int i = IndexOfName(Name);
  // An empty value removes the named line if there is one and adds nothing.
  if (Value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  // Example: SetValue("Port", "80") on a list without Port appends "Port=80"; with ':' as
  // separator the line would be "Port:80".
  String line = Name + FNameValueSeparator + Value;
  if (i < 0)
    Add(line);
  else
    Put(i, line);
}

String TStrings::Text() const {
  String r;
  for (int i = 0; i < Count(); ++i) {
    r += Get(i);
    // Every line, the last included, ends with CR LF; an empty list gives an empty string.
    r += "\r\n";
  }
  return r;
}

void TStrings::SetText(const String& Value) {
  BeginUpdate();
  Clear();
  size_t start = 0, i = 0;
  while (i < Value.size()) {
    char c = Value[i];
    if (c == '\r' || c == '\n') {
      Add(Value.substr(start, i - start));
      // CR LF counts as one break: "a\r\nb" gives two lines, while "a\n\rb" gives three (a, an
      // empty line, b).
      if (c == '\r' && i + 1 < Value.size() && Value[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  // A trailing break adds no empty line: "a\r\n" gives one line.
  if (start < Value.size()) Add(Value.substr(start));
  EndUpdate();
}

String TStrings::CommaText() const {
  String r;
  for (int i = 0; i < Count(); ++i) {
    String s = Get(i);
    // Empty strings are quoted too, so they come back as items from SetCommaText.
    bool quote = s.empty() || s.find_first_of(" ,\"") != String::npos;
    if (i) r += ',';
    if (!quote) {
      r += s;
      continue;
    }
    r += '"';
    for (char c : s) {
      // Embedded quotes are doubled: a"b becomes "a""b".
      if (c == '"') r += '"';
      r += c;
    }
    r += '"';
  }
  return r;
}

void TStrings::SetCommaText(const String& Value) {
  BeginUpdate();
  Clear();
  size_t i = 0, n = Value.size();
  // Every byte up to space, tabs and line breaks included, counts as whitespace.
  auto skipSpace = [&] {
    while (i < n && static_cast<unsigned char>(Value[i]) <= ' ') ++i;
  };
  skipSpace();
  while (i < n) {
    String item;
    // Inside quotes a doubled quote yields one quote; the closing quote ends the item, and
    // anything after it up to a comma or whitespace is skipped.
    if (Value[i] == '"') {
      ++i;
      while (i < n) {
        if (Value[i] == '"') {
          if (i + 1 < n && Value[i + 1] == '"') {
            item += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += Value[i++];
      }
      while (i < n && Value[i] != ',' && static_cast<unsigned char>(Value[i]) > ' ') ++i;
    } else {
      // Unquoted items end at a comma or any whitespace, so "a b" yields two items.
      while (i < n && Value[i] != ',' && static_cast<unsigned char>(Value[i]) > ' ')
        item += Value[i++];
    }
    Add(item);
    skipSpace();
    if (i < n && Value[i] == ',') {
      ++i;
      skipSpace();
      // A trailing comma yields a final empty item: "a," gives "a" and "".
      if (i == n) Add(String());
    }
  }
  EndUpdate();
}

void TStrings::BeginUpdate() {
  // Updates nest; SetUpdateState runs only on the outermost begin and end.
  if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::LoadFromFile(const String& FileName) {
  // The stream is local, so the file closes on return or on a throw.
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TStrings::LoadFromStream(TStream* Stream) {
  // Reads from the current position to the end in one buffer; a stream already at its end gives an
  // empty list.
  int64_t size = Stream->Size() - Stream->Position();
  String s(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (!s.empty()) Stream->ReadBuffer(s.data(), static_cast<int32_t>(s.size()));
  SetText(s);
}

void TStrings::SaveToFile(const String& FileName) {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

void TStrings::SaveToStream(TStream* Stream) {
  String s = Text();
  // Text is written as is, so each line, the last included, ends with CR LF.
  Stream->WriteBuffer(s.data(), static_cast<int32_t>(s.size()));
}

void TStrings::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TStrings*>(Source)) {
    if (src == this) return;
    BeginUpdate();
    Clear();
    // The separator is copied before the lines so name=value lookups on the copy behave like those
    // on the source.
    FNameValueSeparator = src->FNameValueSeparator;
    AddStrings(src);
    EndUpdate();
    return;
  }
  TPersistent::Assign(Source);
}

void TStrings::DefineProperties(TFiler* Filer) {
  // Registers ReadData to read a property named "Strings"; no writer is defined.
  Filer->DefineProperty("Strings", MakeMethod<&TStrings::ReadData>(this));
}

void TStrings::ReadData(TReader* Reader) {
  BeginUpdate();
  Clear();
  // Expects a list of strings, read until the reader reports its end.
  Reader->ReadListBegin();
  while (!Reader->EndOfList()) Add(Reader->ReadString());
  Reader->ReadListEnd();
  EndUpdate();
}

// ---------------------------------------------------------------------------------------------

VODED_CLASS(TStringList)

TStringList::~TStringList() {
  OnChange = nullptr;
  OnChanging = nullptr;
  // Owned objects are deleted directly, without Delete, so no change events are raised.
  if (FOwnsObjects)
    for (TItem& item : FList) delete item.Object;
}

void TStringList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EStringListError(Format("List index out of bounds (%d)", Index));
}

void TStringList::Changed() {
  // Held back while any BeginUpdate is open; EndUpdate calls it once the counter reaches zero.
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::SetUpdateState(bool Updating) {
  if (Updating)
    Changing();
  else
    Changed();
}

int TStringList::CompareStrings(const String& S1, const String& S2) const {
  return FCaseSensitive ? CompareStr(S1, S2) : CompareText(S1, S2);
}

int TStringList::Add(const String& S) {
  return AddObject(S, nullptr);
}

int TStringList::AddObject(const String& S, TObject* AObject) {
  int index;
  // Unsorted lists append; sorted ones insert at the position Find reports.
  if (!FSorted) {
    index = Count();
  } else if (Find(S, index)) {
    // dupIgnore returns the existing line's index and drops AObject; dupAccept falls through and
    // inserts at Find's index.
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError) throw EStringListError("String list does not allow duplicates");
  }
  InsertItem(index, S, AObject);
  return index;
}

void TStringList::Insert(int Index, const String& S) {
  // An explicit position could break the order, so sorted lists refuse it.
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  if (Index < 0 || Index > Count())
    throw EStringListError(Format("List index out of bounds (%d)", Index));
  InsertItem(Index, S, nullptr);
}

void TStringList::InsertItem(int Index, const String& S, TObject* AObject) {
  // Each single change is bracketed, so outside an update OnChanging and OnChange fire once per
  // call.
  Changing();
  FList.insert(FList.begin() + Index, TItem{S, AObject});
  Changed();
}

void TStringList::Delete(int Index) {
  CheckIndex(Index);
  Changing();
  TObject* o = FList[Index].Object;
  FList.erase(FList.begin() + Index);
  // With OwnsObjects the object is deleted only after its line has left the list.
  if (FOwnsObjects) delete o;
  Changed();
}

void TStringList::Clear() {
  if (FList.empty()) return;
  Changing();
  // The items are swapped out first, so the list is already empty while owned objects are
  // destroyed.
  std::vector<TItem> old;
  old.swap(FList);
  if (FOwnsObjects)
    for (TItem& item : old) delete item.Object;
  Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  std::swap(FList[Index1], FList[Index2]);
  Changed();
}

bool TStringList::Find(const String& S, int& Index) {
  // Binary search on CompareStrings; on a match it keeps going left. With dupAccept it ends on the
  // first equal line; otherwise lo is pinned to the match. Example: [a,b,d] searching "c": mid 1
  // is "b", so lo=2; mid 2 is "d", so hi=1; Index 2, not found.
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = CompareStrings(FList[mid].Text, S);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        if (FDuplicates != dupAccept) lo = mid;
      }
    }
  }
  Index = lo;
  return found;
}

int TStringList::IndexOf(const String& S) {
  // The binary search is only correct if the list really is in CompareStrings order.
  if (!FSorted) return TStrings::IndexOf(S);
  int i;
  return Find(S, i) ? i : -1;
}

void TStringList::Sort() {
  Changing();
  // Stable, so lines that are equal under the current comparison keep their order.
  std::stable_sort(FList.begin(), FList.end(), [this](const TItem& a, const TItem& b) {
    return CompareStrings(a.Text, b.Text) < 0;
  });
  Changed();
}

void TStringList::CustomSort(TCompare Compare) {
  // A sorted list keeps its own order, so this does nothing there; lists of fewer than two lines
  // are left alone and raise no events.
  if (FSorted || Count() < 2) return;
  Changing();
  // Sort an index permutation so that Compare sees the list as it stands.
  std::vector<int> order(FList.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Compare gets original indexes into FList, which is unchanged until the swap below.
  std::stable_sort(order.begin(), order.end(),
                   [this, Compare](int a, int b) { return Compare(this, a, b) < 0; });
  std::vector<TItem> sorted;
  sorted.reserve(FList.size());
  for (int i : order) sorted.push_back(FList[i]);
  FList.swap(sorted);
  Changed();
}

String TStringList::Get(int Index) const {
  CheckIndex(Index);
  return FList[Index].Text;
}

void TStringList::Put(int Index, const String& S) {
  // Changing text in place could break the order, so sorted lists refuse.
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(Index);
  Changing();
  FList[Index].Text = S;
  Changed();
}

TObject* TStringList::Objects(int Index) const {
  CheckIndex(Index);
  return FList[Index].Object;
}

void TStringList::PutObject(int Index, TObject* AObject) {
  CheckIndex(Index);
  Changing();
  // Only the pointer is replaced; with OwnsObjects the previous object is not deleted here.
  FList[Index].Object = AObject;
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (FSorted == Value) return;
  // The sort runs before the flag is set; turning Sorted off keeps the current order.
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (FCaseSensitive == Value) return;
  FCaseSensitive = Value;
  // A sorted list is re-sorted under the new comparison.
  if (FSorted) Sort();
}
