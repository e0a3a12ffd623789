// TPersistent, TComponent, collections and the class registry.
#include <algorithm>
#include <map>

#include "Classes.h"

// Implements component ownership and notifications, collection item bookkeeping, the name-path and
// assignment defaults of persistent objects, and a process-wide class registry keyed by
// case-insensitive class name. An owner keeps its components in FComponents and deletes them
// last-first when it is destroyed. A component's destructor first marks its subtree csDestroying,
// then tells every free-notification partner opRemove, then destroys what it owns, then leaves its
// owner. Free-notification links are kept in both partners' lists. Collection items join and leave
// only through SetCollection, and Update calls are held back while the collection's update counter
// is above zero.
VODED_CLASS(TPersistent)
VODED_CLASS(TFiler)
VODED_CLASS(TReader)

void TPersistent::Assign(TPersistent* Source) {
  // A null Source raises at once; otherwise Source->AssignTo(this) does the work, so a class that
  // can copy itself into other types overrides AssignTo.
  if (!Source) throw EConvertError("Cannot assign a nil to a " + ClassName());
  Source->AssignTo(this);
}

// Reached when neither the destination's Assign nor the source's AssignTo handled the pair, so the
// message names both classes.
void TPersistent::AssignTo(TPersistent* Dest) {
  throw EConvertError("Cannot assign a " + ClassName() + " to a " + Dest->ClassName());
}

void TPersistent::DefineProperties(TFiler* Filer) {
  (void)Filer;
}

// Recursive: the owner's path is prefixed with a dot, and an owner with an empty path is dropped.
// Example: owner path "Form1" and class "TFont" give "Form1.TFont".
String TPersistent::GetNamePath() {
  String result = ClassName();
  TPersistent* owner = GetOwner();
  if (owner) {
    String path = owner->GetNamePath();
    if (!path.empty()) result = path + "." + result;
  }
  return result;
}

// ---------------------------------------------------------------------------------------------

VODED_BEGIN_CLASS(TComponent)
    .Property("Name", &TComponent::Name, &TComponent::SetName)
    .Property("Tag", &TComponent::Tag, &TComponent::SetTag) VODED_END_CLASS

    TComponent::TComponent(TComponent* AOwner) {
  // Runs in the base constructor, so FName is still empty for ValidateRename and the owner's
  // Notification(opInsert) runs before derived constructors finish.
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Marking first makes csDestroying visible to every handler called below, for this component and
  // everything it owns.
  Destroying();
  // Tell everyone who asked, then forget them.
  while (!FFreeNotifies.empty()) {
    // Popping before the calls keeps the loop finite even if handlers change the list; the partner
    // drops this component from its own list before its Notification runs.
    TComponent* c = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    c->RemoveNotification(this);
    c->Notification(this, opRemove);
  }
  DestroyComponents();
  // RemoveComponent notifies the owner and its other components with opRemove before unlinking.
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::Destroying() {
  // The guard stops repeated walks when an owner has already marked this subtree.
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::DestroyComponents() {
  // Each child is detached with Remove before delete, so its destructor finds no owner and sends
  // no opRemove back to this component.
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    Remove(c);
    delete c;
  }
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FComponents[Index];
}

// Linear search of the owner's list; -1 when there is no owner.
int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& list = FOwner->FComponents;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TComponent* TComponent::FindComponent(const String& AName) const {
  // An empty name matches nothing, so unnamed components are never returned.
  if (AName.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameText(c->FName, AName)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  // The incoming name is checked against current components before linking; a clash throws and
  // leaves ownership unchanged.
  ValidateRename(AComponent, String(), AComponent->FName);
  Insert(AComponent);
  // Sent after linking; the owner's Notification passes it to every other owned component but not
  // to the new one.
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  // Sent while AComponent is still listed; the forwarding loop skips it, so only its siblings
  // hear.
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  // Moving between owners goes through RemoveComponent, so the old owner's tree receives opRemove.
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
}

// An absent component is tolerated; FOwner is cleared either way.
void TComponent::Remove(TComponent* AComponent) {
  auto it = std::find(FComponents.begin(), FComponents.end(), AComponent);
  if (it != FComponents.end()) FComponents.erase(it);
  AComponent->FOwner = nullptr;
}

namespace {
// ASCII letters and underscore, plus digits after the first character: "Button1" passes, "1Button"
// and "my-name" fail.
bool IsValidIdent(const String& s) {
  if (s.empty()) return false;
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!alpha(s[0])) return false;
  for (char c : s)
    if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}
}  // namespace

void TComponent::SetName(const String& NewName) {
  // An unchanged name returns before validation, so re-setting a name does not throw.
  if (FName == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError("'" + NewName + "' is not a valid component name");
  // With an owner, the owner checks against siblings; without one the component passed is null,
  // which the default ValidateRename accepts.
  if (FOwner)
    FOwner->ValidateRename(this, FName, NewName);
  else
    ValidateRename(nullptr, FName, NewName);
  FName = NewName;
}

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName,
                                const String& NewName) {
  // A pure case change ("Edit1" to "EDIT1") skips the search; otherwise the case-insensitive
  // FindComponent makes a sibling "edit1" block "Edit1".
  if (!AComponent || NewName.empty() || SameText(CurName, NewName)) return;
  TComponent* other = FindComponent(NewName);
  if (other && other != AComponent)
    throw EComponentError("A component named " + NewName + " already exists");
}

// Replaces the dotted path of TPersistent: a component's path is just its name, empty when
// unnamed.
String TComponent::GetNamePath() {
  return FName;
}

void TComponent::FreeNotification(TComponent* AComponent) {
  // Links both ways, so whichever side is destroyed first tells the other.
  if (!AComponent || AComponent == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
    FFreeNotifies.push_back(AComponent);
  auto& theirs = AComponent->FFreeNotifies;
  if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
  FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveNotification(TComponent* AComponent) {
  auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
  if (it != FFreeNotifies.end()) FFreeNotifies.erase(it);
}

// Unlinks both sides, so neither will tell the other of its destruction.
void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  RemoveNotification(AComponent);
  if (AComponent) AComponent->RemoveNotification(this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  // On opRemove the link is dropped so the departing component is not called back later.
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // Owned components hear about their siblings (a copy: handlers may change the list).
  std::vector<TComponent*> owned = FComponents;
  // Each child forwards to its own children, so the whole owned tree below hears, except the
  // subject itself.
  for (TComponent* c : owned)
    if (c != AComponent) c->Notification(AComponent, Operation);
}

// Only csLoading is cleared here; csReading is cleared by TComponentLoader::EndReading.
void TComponent::Loaded() {
  FComponentState.Exclude(csLoading);
}

void TComponent::SetComponentStateItem(TComponentStateItem Item, bool On) {
  if (On)
    FComponentState.Include(Item);
  else
    FComponentState.Exclude(Item);
}

// ---------------------------------------------------------------------------------------------

VODED_CLASS(TCollectionItem)
VODED_CLASS(TCollection)
VODED_CLASS(TOwnedCollection)

TCollectionItem::TCollectionItem(TCollection* Collection) {
  // Joining through SetCollection lets InsertItem append the item and give it an ID.
  SetCollection(Collection);
}

TCollectionItem::~TCollectionItem() {
  // The collection's destructor and Clear delete items from the back and rely on this unlinking to
  // shrink FItems.
  SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* Value) {
  if (FCollection == Value) return;
  // The old collection is left first; RemoveItem calls its Changed.
  if (FCollection) FCollection->RemoveItem(this);
  if (Value) Value->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  auto& items = FCollection->FItems;
  auto it = std::find(items.begin(), items.end(), this);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void TCollectionItem::SetIndex(int Value) {
  int cur = Index();
  // Items outside a collection and out-of-range targets are ignored. Example: in [A,B,C], moving A
  // to 2 erases it and inserts at 2, giving [B,C,A].
  if (cur < 0 || Value == cur || Value < 0 || Value >= FCollection->Count()) return;
  auto& items = FCollection->FItems;
  items.erase(items.begin() + cur);
  items.insert(items.begin() + Value, this);
  Changed(true);
}

String TCollectionItem::DisplayName() const {
  return ClassName();
}

String TCollectionItem::GetNamePath() {
  if (!FCollection) return ClassName();
  // Example: an owner path "Grid1" gives the collection "Grid1.Items" and its third item
  // "Grid1.Items[2]".
  return FCollection->GetNamePath() + "[" + IntToStr(Index()) + "]";
}

TPersistent* TCollectionItem::GetOwner() {
  return FCollection;
}

void TCollectionItem::Changed(bool AllItems) {
  // AllItems reports a whole-collection change as Update(nullptr); nothing is reported during an
  // update.
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

TCollection::TCollection(TClass ItemClass) : FItemClass(ItemClass) {}

TCollection::~TCollection() {
  // Each delete unlinks its item through RemoveItem, so the loop ends; the raised counter keeps
  // RemoveItem from calling the virtual Update.
  FUpdateCount = 1;  // no Update calls while tearing down
  while (!FItems.empty()) delete FItems.back();
}

TCollectionItem* TCollection::Add() {
  // CreateItem must link the item to this collection, which its constructor does through
  // SetCollection.
  if (!FItemClass || !FItemClass->CreateItem)
    throw EInvalidOperation("Collection has no creatable item class");
  TCollectionItem* item = FItemClass->CreateItem(this);
  Changed();
  return item;
}

TCollectionItem* TCollection::Insert(int Index) {
  // The item is appended and then moved; an out-of-range Index leaves it at the end.
  TCollectionItem* item = Add();
  item->SetIndex(Index);
  return item;
}

void TCollection::Delete(int Index) {
  // The item's destructor already calls Changed through RemoveItem, so outside an update Update
  // runs twice.
  delete Items(Index);
  Changed();
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  // The bracket holds back the per-item Changed calls, so EndUpdate reports one change.
  BeginUpdate();
  while (!FItems.empty()) delete FItems.back();
  EndUpdate();
}

void TCollection::EndUpdate() {
  // A call at zero does nothing.
  if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

TCollectionItem* TCollection::FindItemID(int ID) const {
  for (TCollectionItem* item : FItems)
    if (item->FID == ID) return item;
  return nullptr;
}

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FItems[Index];
}

void TCollection::Assign(TPersistent* Source) {
  // Runs inside an update, so Clear and every Add end in one Update(nullptr); items are copied by
  // position through their Assign and get new IDs.
  if (auto* src = dynamic_cast<TCollection*>(Source)) {
    if (src == this) return;
    BeginUpdate();
    Clear();
    for (TCollectionItem* item : src->FItems) Add()->Assign(item);
    EndUpdate();
    return;
  }
  TPersistent::Assign(Source);
}

String TCollection::GetNamePath() {
  TPersistent* owner = GetOwner();
  // Without an owner, or with one whose path is empty, the class name is returned.
  if (!owner) return ClassName();
  String path = owner->GetNamePath();
  return path.empty() ? ClassName() : path + ".Items";
}

void TCollection::InsertItem(TCollectionItem* Item) {
  FItems.push_back(Item);
  Item->FCollection = this;
  // The counter only grows, so IDs are not reused after deletion and FindItemID can track an item
  // across moves.
  Item->FID = FNextID++;
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it != FItems.end()) FItems.erase(it);
  Item->FCollection = nullptr;
  Changed();
}

// ---------------------------------------------------------------------------------------------

namespace {
// Case-insensitive ordering makes "tbutton" and "TButton" the same key.
struct NoCaseLess {
  bool operator()(const String& a, const String& b) const { return CompareText(a, b) < 0; }
};
// A function-local static is built on first use, so registration from other static initializers
// does not depend on their order.
std::map<String, TClass, NoCaseLess>& Registry() {
  static std::map<String, TClass, NoCaseLess> registry;
  return registry;
}
}  // namespace

void RegisterClass(TClass AClass) {
  // Registering a second class under the same name replaces the first.
  Registry()[AClass->Name] = AClass;
}

void RegisterClasses(std::initializer_list<TClass> Classes) {
  for (TClass c : Classes) RegisterClass(c);
}

void UnRegisterClass(TClass AClass) {
  auto it = Registry().find(AClass->Name);
  // The entry is erased only if it still maps to this exact class, so a different class registered
  // later under that name stays.
  if (it != Registry().end() && it->second == AClass) Registry().erase(it);
}

TClass GetClass(const String& ClassName) {
  auto it = Registry().find(ClassName);
  return it == Registry().end() ? nullptr : it->second;
}

TClass FindClass(const String& ClassName) {
  TClass c = GetClass(ClassName);
  if (!c) throw EClassNotFound("Class " + ClassName + " not found");
  return c;
}
