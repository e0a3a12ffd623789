// Object model, lists, streams, components and collections.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Classes.h"

namespace {

// ---------------------------------------------------------------------------------------------

class TBase : public TComponent {
  // Each class declared with VODED_DECLARE_CLASS needs its matching VODED_CLASS line at namespace
  // scope.
  VODED_DECLARE_CLASS(TBase, TComponent)
 public:
  using TComponent::TComponent;
};
class TDerived : public TBase {
  VODED_DECLARE_CLASS(TDerived, TBase)
 public:
  using TBase::TBase;
};

}  // namespace

VODED_CLASS(TBase)
VODED_CLASS(TDerived)

TEST(ObjectModel, ClassNameAndInheritance) {
  TDerived d(nullptr);
  TObject* o = &d;
  EXPECT_EQ(o->ClassName(), "TDerived");
  // InheritsFrom is true for every ancestor up to TObject and false for an unrelated class.
  EXPECT_TRUE(o->InheritsFrom(TBase::StaticClass()));
  EXPECT_TRUE(o->InheritsFrom(TComponent::StaticClass()));
  EXPECT_TRUE(o->InheritsFrom(TObject::StaticClass()));
  EXPECT_FALSE(o->InheritsFrom(TStringList::StaticClass()));
  EXPECT_EQ(TDerived::StaticClass()->Parent, TBase::StaticClass());

  // Exceptions share the same class model; what() returns the message given to the constructor.
  EConvertError e("bad");
  EXPECT_EQ(e.ClassName(), "EConvertError");
  EXPECT_TRUE(e.InheritsFrom(Exception::StaticClass()));
  EXPECT_STREQ(e.what(), "bad");
}

TEST(ObjectModel, RegistryCreatesByClassName) {
  RegisterClasses({TBase::StaticClass(), TDerived::StaticClass()});
  // Registry lookups ignore case. GetClass returns null for an unknown name, while FindClass
  // throws.
  EXPECT_EQ(GetClass("tderived"), TDerived::StaticClass());
  EXPECT_EQ(GetClass("TNothing"), nullptr);
  EXPECT_THROW(FindClass("TNothing"), EClassNotFound);

  TComponent owner(nullptr);
  // CreateComponent builds the registered class with the given owner, which then lists it and
  // frees it with itself.
  TComponent* c = FindClass("TDerived")->CreateComponent(&owner);
  EXPECT_EQ(c->ClassName(), "TDerived");
  EXPECT_EQ(c->Owner(), &owner);
  EXPECT_EQ(owner.ComponentCount(), 1);
  UnRegisterClass(TBase::StaticClass());
  EXPECT_EQ(GetClass("TBase"), nullptr);
}

TEST(ObjectModel, DelegatesCompareByObjectAndMethod) {
  struct Target {
    int hits = 0;
    void A(TObject*) { ++hits; }
    void B(TObject*) { hits += 10; }
  };
  Target t1, t2;
  TNotifyEvent a1 = MakeMethod<&Target::A>(&t1);
  TNotifyEvent a1again = MakeMethod<&Target::A>(&t1);
  TNotifyEvent a2 = MakeMethod<&Target::A>(&t2);
  TNotifyEvent b1 = MakeMethod<&Target::B>(&t1);
  // Delegates are equal only when both the target object and the method match.
  EXPECT_TRUE(a1 == a1again);
  EXPECT_FALSE(a1 == a2);
  EXPECT_FALSE(a1 == b1);
  EXPECT_FALSE(TNotifyEvent());
  a1(nullptr);
  b1(nullptr);
  EXPECT_EQ(t1.hits, 11);
  // Through the untyped form and back.
  TNotifyEvent back = TNotifyEvent::FromMethod(a2.Method());
  back(nullptr);
  EXPECT_EQ(t2.hits, 1);
}

// ---------------------------------------------------------------------------------------------

TEST(Lists, TListBoundsAndOrder) {
  TList l;
  int a, b, c;
  l.Add(&a);
  l.Add(&b);
  // After this the order is c, a, b; Move(0, 2) then gives a, b, c.
  l.Insert(0, &c);
  EXPECT_EQ(l.Count(), 3);
  EXPECT_EQ(l[0], &c);
  EXPECT_EQ(l.IndexOf(&b), 2);
  l.Move(0, 2);
  EXPECT_EQ(l.Last(), &c);
  // Remove returns the index the item had; only b and c remain, so index 2 is out of range.
  EXPECT_EQ(l.Remove(&a), 0);
  EXPECT_THROW(l.Get(2), EListError);
  EXPECT_THROW(l.Delete(-1), EListError);
}

TEST(Lists, StringListNamesValuesAndText) {
  TStringList l;
  // Lines end at CRLF, LF or a lone CR, giving four lines. A line without '=' has an empty name,
  // and a value runs from the first '='.
  l.SetText("a=1\r\nB=2\nc\rd=x=y");
  ASSERT_EQ(l.Count(), 4);
  EXPECT_EQ(l.Names(0), "a");
  EXPECT_EQ(l.Names(2), "");
  EXPECT_EQ(l.Values("b"), "2");  // names match without regard to case
  EXPECT_EQ(l.Values("d"), "x=y");
  EXPECT_EQ(l.ValueFromIndex(3), "x=y");
  // SetValue replaces an existing line, appends a new one, and deletes the line when the value is
  // empty.
  l.SetValue("B", "3");
  EXPECT_EQ(l[1], "B=3");
  l.SetValue("new", "v");
  EXPECT_EQ(l[4], "new=v");
  l.SetValue("a", "");
  EXPECT_EQ(l.IndexOfName("a"), -1);
  // Text ends every line, including the last, with CRLF.
  EXPECT_EQ(l.Text(), "B=3\r\nc\r\nd=x=y\r\nnew=v\r\n");
  EXPECT_EQ(l.IndexOf("C"), 1);
  l.SetCaseSensitive(true);
  EXPECT_EQ(l.IndexOf("C"), -1);
  EXPECT_THROW(l.Get(9), EStringListError);
}

TEST(Lists, SortedStringList) {
  TStringList l;
  l.SetSorted(true);
  // Under the default duplicate rule, "apple" is dropped as equal to "Apple" when compared without
  // case.
  for (const char* s : {"pear", "Apple", "fig", "apple"}) l.Add(s);
  // Duplicates ignored by default, compared without case.
  ASSERT_EQ(l.Count(), 3);
  EXPECT_EQ(l[0], "Apple");
  EXPECT_EQ(l[2], "pear");
  int i;
  // Find looks up the sorted position and reports it through i.
  EXPECT_TRUE(l.Find("FIG", i));
  EXPECT_EQ(i, 1);
  // A sorted list refuses insertion at a chosen position.
  EXPECT_THROW(l.Insert(0, "x"), EStringListError);
  l.SetDuplicates(dupError);
  EXPECT_THROW(l.Add("PEAR"), EStringListError);
  l.SetDuplicates(dupAccept);
  l.Add("PEAR");
  EXPECT_EQ(l.Count(), 4);

  TStringList c;
  // Spaces after a comma are skipped, quotes keep inner spaces, and a doubled quote stands for
  // one. CommaText quotes only items with spaces or quotes.
  c.SetCommaText("one, \"two three\",\"a\"\"b\"");
  ASSERT_EQ(c.Count(), 3);
  EXPECT_EQ(c[1], "two three");
  EXPECT_EQ(c[2], "a\"b");
  EXPECT_EQ(c.CommaText(), "one,\"two three\",\"a\"\"b\"");
}

TEST(Lists, StringListChangeEventsAndAssign) {
  struct Counter {
    int n = 0;
    void Changed(TObject*) { ++n; }
  } counter;
  TStringList l;
  l.OnChange = MakeMethod<&Counter::Changed>(&counter);
  l.Add("a");
  l.BeginUpdate();
  l.Add("b");
  l.Add("c");
  l.EndUpdate();
  // One change for the Add outside the update, then one for both Adds at EndUpdate.
  EXPECT_EQ(counter.n, 2);

  TStringList copy;
  copy.Assign(&l);
  EXPECT_TRUE(copy.Equals(&l));
  EXPECT_THROW(copy.Assign(nullptr), EConvertError);
  TComponent notStrings(nullptr);
  EXPECT_THROW(copy.Assign(&notStrings), EConvertError);
}

// ---------------------------------------------------------------------------------------------

TEST(Streams, MemoryStreamReadWriteSeek) {
  TMemoryStream m;
  m.WriteBuffer("hello", 5);
  EXPECT_EQ(m.Size(), 5);
  m.SetPosition(10);
  // Writing at position 10 of a 5-byte stream extends it to 11 and zero-fills bytes 5 to 9.
  m.WriteBuffer("!", 1);  // the gap reads as zeros
  EXPECT_EQ(m.Size(), 11);
  EXPECT_EQ(static_cast<char*>(m.Memory())[7], '\0');
  m.SetPosition(1);
  char buf[4] = {};
  m.ReadBuffer(buf, 3);
  EXPECT_EQ(std::string(buf, 3), "ell");
  m.Seek(-1, soEnd);
  EXPECT_EQ(m.Read(buf, 4), 1);  // a short read is not an error for Read
  m.Seek(-1, soEnd);
  EXPECT_THROW(m.ReadBuffer(buf, 2), EReadError);
  // Shrinking below the position moves the position to the new end.
  m.SetSize(2);
  EXPECT_EQ(m.Position(), 2);
  m.Clear();
  EXPECT_EQ(m.Size(), 0);
  EXPECT_EQ(m.Memory(), nullptr);
}

TEST(Streams, CopyFromAndFiles) {
  TStringStream src("0123456789");
  src.SetPosition(7);
  TMemoryStream dst;
  // A count of 0 copies the whole source from its start, whatever its position.
  EXPECT_EQ(dst.CopyFrom(&src, 0), 10);  // 0 copies all from the start
  src.SetPosition(2);
  dst.CopyFrom(&src, 3);
  EXPECT_EQ(std::string(static_cast<char*>(dst.Memory()), 13), "0123456789234");
  src.SetPosition(9);
  // Only one byte is left after position 9, so copying five fails.
  EXPECT_THROW(dst.CopyFrom(&src, 5), EReadError);

  std::string name = testing::TempDir() + "voded_stream_test.bin";
  dst.SaveToFile(name);
  {
    TFileStream f(name, fmOpenReadWrite);
    EXPECT_EQ(f.Size(), 13);
    f.Seek(0, soEnd);
    f.WriteBuffer("X", 1);
    f.SetPosition(0);
    char c;
    f.ReadBuffer(&c, 1);
    EXPECT_EQ(c, '0');
    // Truncates the 14 bytes to 4; closing at the end of this scope lets LoadFromFile read the
    // result.
    f.SetSize(4);
  }
  TMemoryStream back;
  back.LoadFromFile(name);
  EXPECT_EQ(std::string(static_cast<char*>(back.Memory()), 4), "0123");
  std::remove(name.c_str());
  EXPECT_THROW(TFileStream(name, fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream(testing::TempDir() + "no/such/dir/x", fmCreate), EFCreateError);
}

TEST(Streams, StringListFileRoundTrip) {
  std::string name = testing::TempDir() + "voded_strings_test.txt";
  TStringList l;
  l.Add("x=1");
  l.Add("y=2");
  l.SaveToFile(name);
  TStringList r;
  r.LoadFromFile(name);
  EXPECT_EQ(r.Values("y"), "2");
  std::remove(name.c_str());
}

// ---------------------------------------------------------------------------------------------

namespace {
class TWatcher : public TComponent {
 public:
  using TComponent::TComponent;
  // Records each notification as "+Name" or "-Name" after the base handling.
  std::vector<std::string> Events;
  TComponent* Watched = nullptr;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    Events.push_back((Operation == opInsert ? "+" : "-") + AComponent->Name());
    // Clears the watched pointer once that component is going, so it never points at freed memory.
    if (Operation == opRemove && AComponent == Watched) Watched = nullptr;
  }
};
}  // namespace

TEST(Components, OwnershipNamesAndNotifications) {
  auto* owner = new TComponent(nullptr);
  auto* watcher = new TWatcher(owner);
  watcher->SetName("Watcher");
  auto* a = new TComponent(nullptr);
  a->SetName("A");
  // InsertComponent adopts an ownerless component, placing it after the watcher at index 1.
  owner->InsertComponent(a);
  EXPECT_EQ(owner->ComponentCount(), 2);
  // FindComponent matches names without regard to case.
  EXPECT_EQ(owner->FindComponent("a"), a);
  EXPECT_EQ(a->ComponentIndex(), 1);
  // Siblings hear about insertions.
  ASSERT_FALSE(watcher->Events.empty());
  EXPECT_EQ(watcher->Events.back(), "+A");

  auto* b = new TComponent(owner);
  // Names must be unique among the owner's components ignoring case, and "1x" is not a valid
  // identifier.
  EXPECT_THROW(b->SetName("a"), EComponentError);
  EXPECT_THROW(b->SetName("1x"), EComponentError);
  b->SetName("B");

  // A component outside the owner asks to hear when A goes.
  TWatcher stranger(nullptr);
  stranger.Watched = a;
  // Asks a to send opRemove to stranger even though stranger is not its owner.
  a->FreeNotification(&stranger);
  delete a;
  EXPECT_EQ(stranger.Watched, nullptr);
  // Deleting a also removed it from its owner, leaving watcher and b.
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(watcher->Events.back(), "-A");

  // A free notification is removed when the listener goes first.
  auto* listener = new TWatcher(nullptr);
  b->FreeNotification(listener);
  delete listener;
  delete owner;  // frees watcher and b without touching the freed listener
}

// ---------------------------------------------------------------------------------------------

namespace {
class TPoint3 : public TCollectionItem {
  VODED_DECLARE_CLASS(TPoint3, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;
  int X = 0;
  // Copies X from another TPoint3; any other source goes to the base Assign.
  void Assign(TPersistent* Source) override {
    if (auto* p = dynamic_cast<TPoint3*>(Source)) {
      X = p->X;
      return;
    }
    TCollectionItem::Assign(Source);
  }
};
class TCounted : public TOwnedCollection {
 public:
  using TOwnedCollection::TOwnedCollection;
  int Updates = 0;

 protected:
  // Counts Update calls so batching can be checked.
  void Update(TCollectionItem*) override { ++Updates; }
};
}  // namespace

// Defines TPoint3's class record with a property X bound to its field.
VODED_BEGIN_CLASS(TPoint3).Property("X", &TPoint3::X) VODED_END_CLASS

    TEST(Collections, AddDeleteAssignAndUpdates) {
  TComponent owner(nullptr);
  owner.SetName("Owner");
  // The collection creates TPoint3 items, which makes the static_casts below valid.
  TCounted c(&owner, TPoint3::StaticClass());
  auto* p0 = static_cast<TPoint3*>(c.Add());
  auto* p1 = static_cast<TPoint3*>(c.Add());
  p0->X = 5;
  p1->X = 7;
  EXPECT_EQ(c.Count(), 2);
  EXPECT_EQ(p1->Index(), 1);
  // The path joins the owner's name, the collection and the item's index.
  EXPECT_EQ(p1->GetNamePath(), "Owner.Items[1]");
  // Moving p1 to the front keeps each item's ID, so FindItemID still finds p0.
  p1->SetIndex(0);
  EXPECT_EQ(c.Items(0), p1);
  EXPECT_EQ(c.FindItemID(p0->ID()), p0);

  TCounted copy(nullptr, TPoint3::StaticClass());
  // Assign builds new items in the source's order, so the first copy has p1's X of 7.
  copy.Assign(&c);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(static_cast<TPoint3*>(copy.Items(0))->X, 7);

  int before = c.Updates;
  c.BeginUpdate();
  c.Delete(0);
  c.Add();
  c.EndUpdate();
  // The delete and add inside BeginUpdate and EndUpdate cause a single Update call.
  EXPECT_EQ(c.Updates, before + 1);  // one update for the whole batch
  delete c.Items(0);                 // an item removes itself
  // The batch left two items; deleting one leaves one.
  EXPECT_EQ(c.Count(), 1);
  EXPECT_THROW(c.Items(5), EListError);
}
