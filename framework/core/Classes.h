// Classes: persistent objects, lists, string lists, streams, components, collections, filers
// and the class registry. Platform-neutral.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "SysUtils.h"
#include "System.h"

class TFiler;
class TReader;
class TStream;
class TComponent;

using TNotifyEvent = TDelegate<void(TObject* Sender)>;

// ---------------------------------------------------------------------------------------------

class TPersistent : public TObject {
  VODED_DECLARE_CLASS(TPersistent, TObject)
  friend class TFiler;

 public:
  // Copies Source into this object; raises EConvertError when neither side knows how.
  virtual void Assign(TPersistent* Source);
  virtual String GetNamePath();

 protected:
  virtual void AssignTo(TPersistent* Dest);
  // Declares properties that are streamed without being published (raw bytes, lists).
  virtual void DefineProperties(TFiler* Filer);
  virtual TPersistent* GetOwner() { return nullptr; }
};

// ---------------------------------------------------------------------------------------------
// TList: a list of untyped pointers.

class TList : public TObject {
  VODED_DECLARE_CLASS(TList, TObject)

 public:
  using TCompare = int (*)(void* Item1, void* Item2);

  int Add(void* Item);
  void Insert(int Index, void* Item);
  void Delete(int Index);
  int Remove(void* Item);
  void* Extract(void* Item);
  int IndexOf(void* Item) const;
  void Clear() { FItems.clear(); }
  void Exchange(int Index1, int Index2);
  void Move(int CurIndex, int NewIndex);
  void Pack();
  void Sort(TCompare Compare);
  void* First() const { return Get(0); }
  void* Last() const { return Get(Count() - 1); }

  int Count() const { return static_cast<int>(FItems.size()); }
  void SetCount(int NewCount);
  int Capacity() const { return static_cast<int>(FItems.capacity()); }
  void SetCapacity(int NewCapacity);
  void* Get(int Index) const;
  void Put(int Index, void* Item);
  void* operator[](int Index) const { return Get(Index); }
  void* const* List() const { return FItems.data(); }

 private:
  void CheckIndex(int Index) const;
  std::vector<void*> FItems;
};

// ---------------------------------------------------------------------------------------------
// TStrings / TStringList

VODED_ENUM(TDuplicates, dupIgnore, dupAccept, dupError)

class TStrings : public TPersistent {
  VODED_DECLARE_CLASS(TStrings, TPersistent)

 public:
  virtual int Add(const String& S);
  virtual int AddObject(const String& S, TObject* AObject);
  void AddStrings(TStrings* Strings);
  void Append(const String& S) { Add(S); }
  virtual void Insert(int Index, const String& S) = 0;
  // Virtual: a list that places entries itself (a sorted window) puts the object with them.
  virtual void InsertObject(int Index, const String& S, TObject* AObject);
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;
  virtual void Exchange(int Index1, int Index2);
  void Move(int CurIndex, int NewIndex);
  virtual int IndexOf(const String& S);
  int IndexOfName(const String& Name);
  int IndexOfObject(TObject* AObject);
  bool Equals(TStrings* Strings);

  virtual int Count() const = 0;
  virtual String Get(int Index) const = 0;
  virtual void Put(int Index, const String& S);
  String Strings(int Index) const { return Get(Index); }
  String operator[](int Index) const { return Get(Index); }
  virtual TObject* Objects(int Index) const;
  virtual void PutObject(int Index, TObject* AObject);
  // Name=value access: the name is the text before the first NameValueSeparator.
  String Names(int Index) const;
  String Values(const String& Name);
  // An empty value deletes the line; a missing name adds one.
  void SetValue(const String& Name, const String& Value);
  String ValueFromIndex(int Index) const;
  char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(char Value) { FNameValueSeparator = Value; }

  // Lines joined with CR LF; setting splits at CR LF, LF or CR.
  virtual String Text() const;
  virtual void SetText(const String& Value);
  // Comma-separated, quoting items that contain spaces, commas or quotes.
  String CommaText() const;
  void SetCommaText(const String& Value);

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  void LoadFromFile(const String& FileName);
  void LoadFromStream(TStream* Stream);
  void SaveToFile(const String& FileName);
  void SaveToStream(TStream* Stream);

  void Assign(TPersistent* Source) override;

 protected:
  void DefineProperties(TFiler* Filer) override;
  virtual void SetUpdateState(bool Updating) { (void)Updating; }
  virtual int CompareStrings(const String& S1, const String& S2) const;

 private:
  void ReadData(TReader* Reader);
  int FUpdateCount = 0;
  char FNameValueSeparator = '=';
};

class TStringList : public TStrings {
  VODED_DECLARE_CLASS(TStringList, TStrings)

 public:
  using TCompare = int (*)(TStringList* List, int Index1, int Index2);

  TStringList() = default;
  ~TStringList() override;

  int Add(const String& S) override;
  int AddObject(const String& S, TObject* AObject) override;
  void Insert(int Index, const String& S) override;
  void Delete(int Index) override;
  void Clear() override;
  void Exchange(int Index1, int Index2) override;
  int IndexOf(const String& S) override;
  // Binary search of a sorted list: true when found; Index is the match or the insert position.
  virtual bool Find(const String& S, int& Index);
  virtual void Sort();
  void CustomSort(TCompare Compare);

  int Count() const override { return static_cast<int>(FList.size()); }
  String Get(int Index) const override;
  void Put(int Index, const String& S) override;
  TObject* Objects(int Index) const override;
  void PutObject(int Index, TObject* AObject) override;

  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
  // When set, the list deletes its objects as lines go.
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  virtual void Changed();
  virtual void Changing();
  void SetUpdateState(bool Updating) override;
  int CompareStrings(const String& S1, const String& S2) const override;
  void InsertItem(int Index, const String& S, TObject* AObject);

 private:
  struct TItem {
    String Text;
    TObject* Object = nullptr;
  };
  void CheckIndex(int Index) const;
  std::vector<TItem> FList;
  bool FSorted = false;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
  TDuplicates FDuplicates = dupIgnore;
};

// ---------------------------------------------------------------------------------------------
// Streams

VODED_ENUM(TSeekOrigin, soBeginning, soCurrent, soEnd)

class TStream : public TObject {
  VODED_DECLARE_CLASS(TStream, TObject)

 public:
  // Return the number of bytes moved, which may be fewer than Count.
  virtual int32_t Read(void* Buffer, int32_t Count) = 0;
  virtual int32_t Write(const void* Buffer, int32_t Count) = 0;
  virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

  // Move exactly Count bytes or raise EReadError / EWriteError.
  void ReadBuffer(void* Buffer, int32_t Count);
  void WriteBuffer(const void* Buffer, int32_t Count);
  // Copies Count bytes from Source's position; Count 0 copies all of Source from its start.
  int64_t CopyFrom(TStream* Source, int64_t Count);

  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t Value) { Seek(Value, soBeginning); }
  virtual int64_t Size();
  virtual void SetSize(int64_t NewSize);
};

class TCustomMemoryStream : public TStream {
  VODED_DECLARE_CLASS(TCustomMemoryStream, TStream)

 public:
  int32_t Read(void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override { return FSize; }
  void* Memory() const { return FMemory; }
  void SaveToStream(TStream* Stream);
  void SaveToFile(const String& FileName);

 protected:
  void SetPointer(void* Ptr, int64_t Size);

 private:
  void* FMemory = nullptr;
  int64_t FSize = 0;
  int64_t FPosition = 0;
};

class TMemoryStream : public TCustomMemoryStream {
  VODED_DECLARE_CLASS(TMemoryStream, TCustomMemoryStream)

 public:
  TMemoryStream() = default;
  ~TMemoryStream() override;
  TMemoryStream(const TMemoryStream&) = delete;
  TMemoryStream& operator=(const TMemoryStream&) = delete;

  int32_t Write(const void* Buffer, int32_t Count) override;
  void SetSize(int64_t NewSize) override;
  void Clear();
  // Replace the contents with the whole of Stream (read from its start) or of the file.
  void LoadFromStream(TStream* Stream);
  void LoadFromFile(const String& FileName);

 private:
  void SetCapacity(int64_t NewCapacity);
  int64_t FCapacity = 0;
};

// A memory stream over a string's bytes.
class TStringStream : public TMemoryStream {
  VODED_DECLARE_CLASS(TStringStream, TMemoryStream)

 public:
  explicit TStringStream(const String& Data = String());
  String DataString() const;
};

// File open modes: one access mode, optionally or-ed with a share mode; or fmCreate.
enum : uint16_t {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmShareCompat = 0x0000,
  fmShareExclusive = 0x0010,
  fmShareDenyWrite = 0x0020,
  fmShareDenyRead = 0x0030,
  fmShareDenyNone = 0x0040,
  fmCreate = 0xFF00,
};

class TFileStream : public TStream {
  VODED_DECLARE_CLASS(TFileStream, TStream)

 public:
  // Raises EFCreateError or EFOpenError when the file cannot be opened.
  TFileStream(const String& FileName, uint16_t Mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  void SetSize(int64_t NewSize) override;
  const String& FileName() const { return FFileName; }

 private:
  std::FILE* FFile = nullptr;
  String FFileName;
  bool FLastWasWrite = false;
};

// ---------------------------------------------------------------------------------------------
// Filers: how components stream properties they do not publish.

using TReaderProc = TDelegate<void(TReader* Reader)>;
using TStreamProc = TDelegate<void(TStream* Stream)>;

VODED_ENUM(TValueType, vaNull, vaList, vaInteger, vaExtended, vaString, vaWString, vaIdent, vaFalse,
           vaTrue, vaBinary, vaSet, vaCollection, vaNil)

class TFiler : public TObject {
  VODED_DECLARE_CLASS(TFiler, TObject)

 public:
  // Values read by the component's own procedure (form descriptions are only read).
  virtual void DefineProperty(const String& Name, TReaderProc ReadData) = 0;
  // Binary data, read and written by the component's own procedures; HasData says whether to
  // write.
  virtual void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData,
                                    bool HasData) = 0;
  TComponent* Root() const { return FRoot; }

 protected:
  static void CallDefineProperties(TPersistent* Instance, TFiler* Filer) {
    Instance->DefineProperties(Filer);
  }
  TComponent* FRoot = nullptr;
};

// Values of a defined property, read in the order they were written.
class TReader : public TFiler {
  VODED_DECLARE_CLASS(TReader, TFiler)

 public:
  virtual TValueType NextValue() = 0;
  virtual bool EndOfList() = 0;
  virtual void ReadListBegin() = 0;
  virtual void ReadListEnd() = 0;
  virtual int ReadInteger() = 0;
  virtual int64_t ReadInt64() = 0;
  virtual double ReadFloat() = 0;
  virtual bool ReadBoolean() = 0;
  virtual String ReadString() = 0;
  virtual WideString ReadWideString() = 0;
  virtual String ReadIdent() = 0;
  // Skips one value of any type.
  virtual void SkipValue() = 0;
};

// ---------------------------------------------------------------------------------------------
// TComponent

VODED_ENUM(TComponentStateItem, csLoading, csReading, csWriting, csDestroying, csDesigning,
           csAncestor, csUpdating, csFixups, csFreeNotification, csInline, csDesignInstance)
using TComponentState = TSet<TComponentStateItem>;

VODED_ENUM(TOperation, opInsert, opRemove)

class TComponent : public TPersistent {
  VODED_DECLARE_CLASS(TComponent, TPersistent)
  friend class TComponentLoader;

 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const;
  int ComponentIndex() const;
  // Case-insensitive search among the owned components; nullptr when absent.
  TComponent* FindComponent(const String& AName) const;
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  void DestroyComponents();

  const String& Name() const { return FName; }
  // Raises EComponentError for a name that is not an identifier or that a sibling has.
  virtual void SetName(const String& NewName);
  intptr_t Tag() const { return FTag; }
  void SetTag(intptr_t Value) { FTag = Value; }
  TComponentState ComponentState() const { return FComponentState; }

  // AComponent is told (Notification opRemove) when this component goes, and the other way round.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* Value) { (void)Value; }
  String GetNamePath() override;

  // Marks this component and its owned components as being destroyed.
  void Destroying();

 protected:
  // Runs once the form that holds the component has been read completely.
  virtual void Loaded();
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  virtual void ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName);
  virtual void ReadState(TReader* Reader) { (void)Reader; }
  void SetComponentStateItem(TComponentStateItem Item, bool On);
  TPersistent* GetOwner() override { return FOwner; }

 private:
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void RemoveNotification(TComponent* AComponent);

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  String FName;
  intptr_t FTag = 0;
  TComponentState FComponentState;
};

// Gives the form reader access to the loading protocol of components.
class TComponentLoader {
 public:
  static void BeginLoading(TComponent* C) {
    C->SetComponentStateItem(csLoading, true);
    C->SetComponentStateItem(csReading, true);
  }
  static void EndReading(TComponent* C) { C->SetComponentStateItem(csReading, false); }
  static void Loaded(TComponent* C) { C->Loaded(); }
};

// ---------------------------------------------------------------------------------------------
// Collections

class TCollection;

class TCollectionItem : public TPersistent {
  VODED_DECLARE_CLASS(TCollectionItem, TPersistent)
  friend class TCollection;

 public:
  explicit TCollectionItem(TCollection* Collection);
  ~TCollectionItem() override;
  TCollectionItem(const TCollectionItem&) = delete;
  TCollectionItem& operator=(const TCollectionItem&) = delete;

  TCollection* Collection() const { return FCollection; }
  virtual void SetCollection(TCollection* Value);
  int ID() const { return FID; }
  int Index() const;
  virtual void SetIndex(int Value);
  virtual String DisplayName() const;
  String GetNamePath() override;

 protected:
  void Changed(bool AllItems);
  TPersistent* GetOwner() override;

 private:
  TCollection* FCollection = nullptr;
  int FID = 0;
};

class TCollection : public TPersistent {
  VODED_DECLARE_CLASS(TCollection, TPersistent)
  friend class TCollectionItem;

 public:
  explicit TCollection(TClass ItemClass);
  ~TCollection() override;
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  TCollectionItem* Add();
  TCollectionItem* Insert(int Index);
  void Delete(int Index);
  void Clear();
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  TCollectionItem* FindItemID(int ID) const;
  int Count() const { return static_cast<int>(FItems.size()); }
  TCollectionItem* Items(int Index) const;
  TClass ItemClass() const { return FItemClass; }
  void Assign(TPersistent* Source) override;
  String GetNamePath() override;

 protected:
  // Called after an item or the whole collection (Item nullptr) changed.
  virtual void Update(TCollectionItem* Item) { (void)Item; }
  void Changed();
  int UpdateCount() const { return FUpdateCount; }

 private:
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);
  TClass FItemClass;
  std::vector<TCollectionItem*> FItems;
  int FNextID = 0;
  int FUpdateCount = 0;
};

class TOwnedCollection : public TCollection {
  VODED_DECLARE_CLASS(TOwnedCollection, TCollection)

 public:
  TOwnedCollection(TPersistent* AOwner, TClass ItemClass)
      : TCollection(ItemClass), FOwner(AOwner) {}

 protected:
  TPersistent* GetOwner() override { return FOwner; }

 private:
  TPersistent* FOwner;
};

// ---------------------------------------------------------------------------------------------
// Class registry: creates components by class name.

void RegisterClass(TClass AClass);
void RegisterClasses(std::initializer_list<TClass> Classes);
void UnRegisterClass(TClass AClass);
// nullptr for an unregistered name; FindClass raises EClassNotFound instead.
TClass GetClass(const String& ClassName);
TClass FindClass(const String& ClassName);
