// The skin store: named skin packages kept inside a form description, so that a program can
// switch skins without files on disk. The packages are held exactly as stored; the store never
// unpacks them. Platform-neutral.
#pragma once

#include <memory>

#include "Classes.h"

class TSkinCollection;

// One stored package under a name unique (case-sensitively) within its collection.
class TSkinCollectionItem : public TCollectionItem {
  VODED_DECLARE_CLASS(TSkinCollectionItem, TCollectionItem)

 public:
  explicit TSkinCollectionItem(TCollection* Collection);
  ~TSkinCollectionItem() override;

  const String& Name() const { return FName; }
  // Raises Exception "The name X is already used." when another item has it.
  void SetName(const String& Value);
  // A design-time handle for a property editor: reads "Load Skin", ignores writes.
  String SkinData() const { return "Load Skin"; }
  void SetSkinData(const String&) {}
  int DataSize() const;
  // The package bytes.
  TMemoryStream* Data() const { return FData.get(); }

  // Replaces the data with a skin package file; EFOpenError when it cannot be read.
  void LoadFromFile(const String& FileName);
  // Appends the whole package at Stream's position; the item's own position is kept.
  void CopyData(TMemoryStream* Stream);
  void Assign(TPersistent* Source) override;
  String DisplayName() const override { return FName; }

 protected:
  // "DataStream": the whole package as raw bytes, always written.
  void DefineProperties(TFiler* Filer) override;

 private:
  void ReadData(TStream* Stream);
  void WriteData(TStream* Stream);

  String FName;
  std::unique_ptr<TMemoryStream> FData;
};

class TSkinCollection : public TOwnedCollection {
  VODED_DECLARE_CLASS(TSkinCollection, TOwnedCollection)

 public:
  explicit TSkinCollection(TPersistent* AOwner);
  TSkinCollectionItem* Add() { return static_cast<TSkinCollectionItem*>(TCollection::Add()); }
  TSkinCollectionItem* Items(int Index) const {
    return static_cast<TSkinCollectionItem*>(TCollection::Items(Index));
  }
};

class TSkinStore : public TComponent {
  VODED_DECLARE_CLASS(TSkinStore, TComponent)

 public:
  explicit TSkinStore(TComponent* AOwner);
  ~TSkinStore() override;

  TSkinCollection* Store() const { return FStore.get(); }
  // Copies the items of Value; nullptr is ignored.
  void SetStore(TSkinCollection* Value);

 private:
  std::unique_ptr<TSkinCollection> FStore;
};
