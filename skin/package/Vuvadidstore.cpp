/*
 * Registers the three classes with the framework and implements them. Each item owns one memory
 * stream of package bytes under a name it checks against its siblings, and streams those bytes as
 * a binary property. It copies them out without moving its own stream position, through
 * TKeepPosition. TSkinCollection is the owned collection of such items, and TSkinStore owns one
 * collection and replaces its items by assigning another.
 */
#include "Vuvadidstore.h"

VODED_BEGIN_CLASS(TSkinCollectionItem)
    .Property("Name", &TSkinCollectionItem::Name, &TSkinCollectionItem::SetName) VODED_END_CLASS
    VODED_CLASS(TSkinCollection) VODED_BEGIN_CLASS(TSkinStore)
    .Property("Store", &TSkinStore::Store, &TSkinStore::SetStore) VODED_END_CLASS

    namespace {
  // Puts a stream back where it was, whatever happens in between.
  class TKeepPosition {
   public:
    // The position is captured here and restored by the destructor, even when a copy in between
    // throws.
    explicit TKeepPosition(TStream* Stream) : FStream(Stream), FPosition(Stream->Position()) {}
    ~TKeepPosition() { FStream->SetPosition(FPosition); }
    TKeepPosition(const TKeepPosition&) = delete;
    TKeepPosition& operator=(const TKeepPosition&) = delete;

   private:
    TStream* FStream;
    int64_t FPosition;
  };

}  // namespace

TSkinCollectionItem::TSkinCollectionItem(TCollection* Collection)
    : TCollectionItem(Collection),
      FName("SkinItem" + IntToStr(ID())),
      FData(std::make_unique<TMemoryStream>()) {}

TSkinCollectionItem::~TSkinCollectionItem() = default;

void TSkinCollectionItem::SetName(const String& Value) {
  if (Value == FName) return;
  if (TCollection* owner = Collection()) {
    // The scan covers the whole owning collection and is case-sensitive; an item without a
    // collection accepts any name.
    for (int i = 0; i < owner->Count(); ++i) {
      auto* other = static_cast<TSkinCollectionItem*>(owner->Items(i));
      if (other != this && other->FName == Value)
        throw Exception("The name " + Value + " is already used.");
    }
  }
  FName = Value;
}

int TSkinCollectionItem::DataSize() const {
  return static_cast<int>(FData->Size());
}

void TSkinCollectionItem::LoadFromFile(const String& FileName) {
  // Read into a fresh stream first: a file that cannot be read leaves the stored skin intact.
  auto data = std::make_unique<TMemoryStream>();
  data->LoadFromFile(FileName);
  FData = std::move(data);
}

void TSkinCollectionItem::CopyData(TMemoryStream* Stream) {
  if (!Stream) return;
  TKeepPosition keep(FData.get());
  FData->SetPosition(0);
  if (FData->Size() > 0) Stream->CopyFrom(FData.get(), FData->Size());
}

void TSkinCollectionItem::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TSkinCollectionItem*>(Source)) {
    // Self-assignment returns early, since clearing FData first would wipe the data about to be
    // copied.
    if (src == this) return;
    // SetName throws when another item holds the name, before any data has been changed.
    SetName(src->FName);
    FData->Clear();
    src->CopyData(FData.get());
    FData->SetPosition(0);
    return;
  }
  TCollectionItem::Assign(Source);
}

void TSkinCollectionItem::DefineProperties(TFiler* Filer) {
  TCollectionItem::DefineProperties(Filer);
  Filer->DefineBinaryProperty("DataStream", MakeMethod<&TSkinCollectionItem::ReadData>(this),
                              MakeMethod<&TSkinCollectionItem::WriteData>(this), true);
}

void TSkinCollectionItem::ReadData(TStream* Stream) {
  FData->Clear();
  // With a count of 0, CopyFrom takes the whole source stream, as in the VCL.
  FData->CopyFrom(Stream, 0);
  FData->SetPosition(0);
}

void TSkinCollectionItem::WriteData(TStream* Stream) {
  TKeepPosition keep(FData.get());
  FData->SetPosition(0);
  if (FData->Size() > 0) Stream->CopyFrom(FData.get(), FData->Size());
}

TSkinCollection::TSkinCollection(TPersistent* AOwner)
    : TOwnedCollection(AOwner, TSkinCollectionItem::StaticClass()) {}

TSkinStore::TSkinStore(TComponent* AOwner)
    : TComponent(AOwner), FStore(std::make_unique<TSkinCollection>(this)) {}

TSkinStore::~TSkinStore() = default;

void TSkinStore::SetStore(TSkinCollection* Value) {
  // The items are copied into the store's own collection, which stays in place; passing that same
  // collection does nothing.
  if (Value && Value != FStore.get()) FStore->Assign(Value);
}
