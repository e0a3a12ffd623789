/*
 * Tests for the skin store component: a collection of named items, each holding a skin package's
 * bytes in a memory stream. The tests cover naming and uniqueness, copying and assigning items,
 * and writing and reading the DataStream binary property. TBinaryPropertyFiler calls an item's
 * property definition and keeps the read and write procedures it registers. Those procedures are
 * then driven directly or through a form description built as text and read back with
 * CreateComponentFromText.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "FormText.h"
#include "Vuvadidstore.h"

namespace {

// Replaces the stream's contents with the text and rewinds it. The stream is returned so calls can
// be chained.
TMemoryStream* Bytes(TMemoryStream* Stream, const String& Text) {
  Stream->Clear();
  Stream->WriteBuffer(Text.data(), static_cast<int32_t>(Text.size()));
  Stream->SetPosition(0);
  return Stream;
}

// The whole memory of the stream, whatever its position.
String Contents(TMemoryStream* Stream) {
  return String(static_cast<const char*>(Stream->Memory()), static_cast<size_t>(Stream->Size()));
}

// Collects the raw-byte properties an object defines, as a form writer and reader see them.
class TBinaryPropertyFiler : public TFiler {
 public:
  // Ordinary properties are ignored. Only raw-byte properties are kept, by name, and a name
  // defined twice keeps the last definition.
  void DefineProperty(const String&, TReaderProc) override {}
  void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData,
                            bool HasData) override {
    Props[Name] = {ReadData, WriteData, HasData};
  }
  // CallDefineProperties makes the instance register its properties with this filer.
  static TBinaryPropertyFiler Of(TPersistent* Instance) {
    TBinaryPropertyFiler filer;
    CallDefineProperties(Instance, &filer);
    return filer;
  }
  struct TProp {
    TStreamProc Read;
    TStreamProc Write;
    bool HasData = false;
  };
  std::map<String, TProp> Props;
};

// Each item is named "SkinItem" followed by its ID, so three fresh items are SkinItem0 to
// SkinItem2. They start with "Load Skin" as SkinData and no data.
TEST(SkinStore, NewItemsAreNamedAfterTheirIds) {
  TSkinStore store(nullptr);
  for (int i = 0; i < 3; ++i) store.Store()->Add();
  ASSERT_EQ(store.Store()->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    TSkinCollectionItem* item = store.Store()->Items(i);
    EXPECT_EQ(item->Name(), "SkinItem" + IntToStr(item->ID()));
    EXPECT_EQ(item->DisplayName(), item->Name());
    EXPECT_EQ(item->SkinData(), "Load Skin");
    EXPECT_EQ(item->DataSize(), 0);
  }
  EXPECT_EQ(store.Store()->Items(0)->Name(), "SkinItem0");
  EXPECT_EQ(store.Store()->Items(2)->Name(), "SkinItem2");
}

// A duplicate name throws and leaves the item's name as it was. Setting an item's own name is
// allowed, and names that differ only in case are distinct.
TEST(SkinStore, NamesAreUniqueAndCaseSensitive) {
  TSkinStore store(nullptr);
  TSkinCollectionItem* first = store.Store()->Add();
  TSkinCollectionItem* second = store.Store()->Add();
  first->SetName("Blue");
  try {
    second->SetName("Blue");
    FAIL() << "a duplicate name was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "The name Blue is already used.");
  }
  EXPECT_EQ(second->Name(), "SkinItem1");
  first->SetName("Blue");  // its own name: nothing happens
  EXPECT_EQ(first->Name(), "Blue");
  second->SetName("blue");
  EXPECT_EQ(second->Name(), "blue");
}

// The item's bytes are appended at the target's position, 5 here, just after "head:". The item's
// own position of 3 is put back afterwards.
TEST(SkinStore, CopyDataAppendsAndKeepsTheItemPosition) {
  TSkinStore store(nullptr);
  TSkinCollectionItem* item = store.Store()->Add();
  Bytes(item->Data(), "PACKAGE");
  item->Data()->SetPosition(3);
  TMemoryStream target;
  Bytes(&target, "head:");
  target.SetPosition(5);
  item->CopyData(&target);
  EXPECT_EQ(Contents(&target), "head:PACKAGE");
  EXPECT_EQ(item->Data()->Position(), 3);
  EXPECT_EQ(item->DataSize(), 7);
}

// Assigning the store copies each item's name and data. A null store is ignored and leaves the
// items in place.
TEST(SkinStore, AssignCopiesNameAndDataAndTheStoreCopiesItems) {
  TSkinStore a(nullptr), b(nullptr);
  TSkinCollectionItem* item = a.Store()->Add();
  item->SetName("Silver");
  Bytes(item->Data(), "abc");
  a.Store()->Add()->SetName("Gold");
  b.SetStore(a.Store());
  ASSERT_EQ(b.Store()->Count(), 2);
  EXPECT_EQ(b.Store()->Items(0)->Name(), "Silver");
  EXPECT_EQ(Contents(b.Store()->Items(0)->Data()), "abc");
  EXPECT_EQ(b.Store()->Items(1)->Name(), "Gold");
  b.SetStore(nullptr);  // ignored
  EXPECT_EQ(b.Store()->Count(), 2);
}

// The 16 bytes include zeros, so the block must be copied by size and not as C text.
TEST(SkinStore, DataStreamIsWrittenWholeAndReadBackUnchanged) {
  TSkinStore store(nullptr);
  TSkinCollectionItem* item = store.Store()->Add();
  String package("\x10\x00\x00\x00packed\x00bytes", 16);
  Bytes(item->Data(), package);
  item->Data()->SetPosition(5);

  auto filer = TBinaryPropertyFiler::Of(item);
  ASSERT_EQ(filer.Props.count("DataStream"), 1u);
  // HasData is true here, so the block is written.
  EXPECT_TRUE(filer.Props["DataStream"].HasData);  // always written, even when empty
  TMemoryStream block;
  // Write copies the whole stream from byte 0 even though the position is 5, then restores that
  // position.
  filer.Props["DataStream"].Write(&block);
  EXPECT_EQ(Contents(&block), package);
  EXPECT_EQ(item->Data()->Position(), 5);

  TSkinCollectionItem* copy = store.Store()->Add();
  Bytes(copy->Data(), "older contents that must go");
  // Read takes the whole block from its start, not from where it stands. It also replaces the
  // older, longer contents instead of overwriting their start.
  block.SetPosition(block.Size());  // the reader hands the block over wherever it stands
  auto copyFiler = TBinaryPropertyFiler::Of(copy);
  copyFiler.Props["DataStream"].Read(&block);
  EXPECT_EQ(copy->DataSize(), item->DataSize());
  EXPECT_EQ(Contents(copy->Data()), package);
}

// Two upper-case hex digits per byte, high half first. For example, 0xFF gives "FF" and 0x01 gives
// "01".
String Hex(const String& Bytes) {
  static const char digits[] = "0123456789ABCDEF";
  String out;
  for (unsigned char c : Bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The three packages cover bytes that are not text, plain text and an empty package, and each must
// come back byte for byte.
TEST(SkinStore, ItemsRoundTripThroughAFormDescription) {
  TSkinStore source(nullptr);
  const String packages[] = {String("\x00\x01\x02\xFF packed", 11), "second package", ""};
  const char* names[] = {"Blue", "Silver", "Empty"};
  for (int i = 0; i < 3; ++i) {
    TSkinCollectionItem* item = source.Store()->Add();
    item->SetName(names[i]);
    Bytes(item->Data(), packages[i]);
  }
  // Written as a form writer would: the published name and the raw DataStream block.
  String text = "object SkinStore1: TSkinStore\n  Store = <";
  for (int i = 0; i < 3; ++i) {
    TSkinCollectionItem* item = source.Store()->Items(i);
    TMemoryStream block;
    TBinaryPropertyFiler::Of(item).Props["DataStream"].Write(&block);
    text += "\n    item\n      Name = '" + item->Name() + "'\n      DataStream = {" +
            Hex(Contents(&block)) + "}\n    end";
  }
  text += ">\nend\n";

  // Reading form text creates the component by its class name, so TSkinStore has to be registered
  // first.
  RegisterClass(TSkinStore::StaticClass());
  std::unique_ptr<TComponent> read(CreateComponentFromText(text, nullptr));
  auto* copy = dynamic_cast<TSkinStore*>(read.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->Store()->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    TSkinCollectionItem* item = copy->Store()->Items(i);
    EXPECT_EQ(item->Name(), names[i]);
    EXPECT_EQ(item->DataSize(), static_cast<int>(packages[i].size()));
    EXPECT_EQ(Contents(item->Data()), packages[i]);
  }
}

// A load that fails throws EStreamError before anything in the stored stream is replaced.
TEST(SkinStore, AFileThatCannotBeReadKeepsTheStoredPackage) {
  TSkinStore store(nullptr);
  TSkinCollectionItem* item = store.Store()->Add();
  Bytes(item->Data(), "kept");
  EXPECT_THROW(item->LoadFromFile("no such skin file.skn"), EStreamError);
  EXPECT_EQ(Contents(item->Data()), "kept");
}

}  // namespace
