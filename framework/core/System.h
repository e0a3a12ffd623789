// System: the root class TObject, class references (metaclasses), run-time type information
// for published properties, method pointers (delegates) and sets. Platform-neutral.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class TObject;
class TComponent;
class TCollection;
class TCollectionItem;
struct TClassInfo;
using TClass = const TClassInfo*;  // a class reference

// ---------------------------------------------------------------------------------------------
// Type information

enum TTypeKind {
  tkUnknown,
  tkInteger,
  tkEnumeration,
  tkFloat,
  tkSet,
  tkClass,
  tkMethod,
  tkLString,  // 8-bit string
  tkWString,  // wide string
};

struct TTypeInfo {
  TTypeKind Kind = tkUnknown;
  std::string Name;
  std::vector<std::string> EnumNames;   // tkEnumeration, in ordinal order
  const TTypeInfo* CompType = nullptr;  // tkSet: the element enumeration
  // tkClass: the least class a value must have. Resolved on use, because a class may publish
  // properties of its own or of a descendant class.
  TClass (*ClassRef)() = nullptr;
  TClass ClassType() const { return ClassRef ? ClassRef() : nullptr; }
  // tkInteger: optional named constants (colour names, for example).
  bool (*IdentToInt)(const std::string& Ident, int64_t& Value) = nullptr;
  bool (*IntToIdent)(int64_t Value, std::string& Ident) = nullptr;

  // -1 when the name is not a member (case-insensitive).
  int EnumValue(const std::string& Name) const;
  // Empty for an ordinal out of range.
  std::string EnumName(int64_t Value) const;
};

// Builds the type information of an enumeration from its stringized member list.
TTypeInfo MakeEnumTypeInfo(const char* Name, const char* Members);

// Declares an enumeration (members numbered from 0) together with its type information.
#define VODED_ENUM(Name, ...)                                            \
  enum Name { __VA_ARGS__ };                                             \
  inline const TTypeInfo* TypeInfoOfEnum(Name*) {                        \
    static const TTypeInfo info = MakeEnumTypeInfo(#Name, #__VA_ARGS__); \
    return &info;                                                        \
  }

// Type information for an enumeration declared elsewhere; list its members in order.
#define VODED_ENUM_INFO(Name, ...)                                       \
  inline const TTypeInfo* TypeInfoOfEnum(Name*) {                        \
    static const TTypeInfo info = MakeEnumTypeInfo(#Name, #__VA_ARGS__); \
    return &info;                                                        \
  }

// A set of up to 64 members of an enumeration numbered from 0; bit n is member n.
template <class E>
class TSet {
  static_assert(std::is_enum_v<E>);

 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Members) {
    for (E m : Members) FBits |= Bit(m);
  }
  static constexpr TSet FromBits(uint64_t Bits) {
    TSet s;
    s.FBits = Bits;
    return s;
  }
  constexpr uint64_t Bits() const { return FBits; }
  constexpr bool Contains(E Member) const { return (FBits & Bit(Member)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet& Include(E Member) {
    FBits |= Bit(Member);
    return *this;
  }
  constexpr TSet& Exclude(E Member) {
    FBits &= ~Bit(Member);
    return *this;
  }
  constexpr TSet operator+(TSet Other) const { return FromBits(FBits | Other.FBits); }
  constexpr TSet operator-(TSet Other) const { return FromBits(FBits & ~Other.FBits); }
  constexpr TSet operator*(TSet Other) const { return FromBits(FBits & Other.FBits); }
  constexpr bool operator==(const TSet&) const = default;

 private:
  static constexpr uint64_t Bit(E Member) { return uint64_t{1} << static_cast<unsigned>(Member); }
  uint64_t FBits = 0;
};

// ---------------------------------------------------------------------------------------------
// Method pointers

// An untyped method pointer: code plus the object it runs on. Two are equal when both match.
struct TMethod {
  using TCode = void (*)();
  TCode Code = nullptr;
  void* Data = nullptr;
  explicit operator bool() const { return Code != nullptr; }
  bool operator==(const TMethod&) const = default;
};

template <class Sig>
class TDelegate;

// A typed method pointer ("procedure of object"): can be saved, replaced, compared and called.
template <class R, class... A>
class TDelegate<R(A...)> {
 public:
  using Signature = R(A...);
  using TStub = R (*)(void*, A...);

  TDelegate() = default;
  TDelegate(std::nullptr_t) {}

  // Binds a member function known at compile time to an object.
  template <auto Member, class C>
  static TDelegate Make(C* Object) {
    return FromStub(&Call<C, Member>, static_cast<void*>(Object));
  }
  // Binds a plain function that receives the context pointer first.
  static TDelegate FromStub(TStub Stub, void* Context) {
    TDelegate d;
    d.FMethod.Code = reinterpret_cast<TMethod::TCode>(Stub);
    d.FMethod.Data = Context;
    return d;
  }
  static TDelegate FromMethod(const TMethod& Method) {
    TDelegate d;
    d.FMethod = Method;
    return d;
  }
  template <class C, auto Member>
  static TMethod::TCode StubOf() {
    return reinterpret_cast<TMethod::TCode>(&Call<C, Member>);
  }

  const TMethod& Method() const { return FMethod; }
  explicit operator bool() const { return FMethod.Code != nullptr; }
  bool operator==(const TDelegate&) const = default;

  R operator()(A... Args) const {
    return reinterpret_cast<TStub>(FMethod.Code)(FMethod.Data, std::forward<A>(Args)...);
  }

 private:
  template <class C, auto Member>
  static R Call(void* Data, A... Args) {
    return (static_cast<C*>(Data)->*Member)(std::forward<A>(Args)...);
  }
  TMethod FMethod;
};

namespace voded_detail {
template <class M>
struct MemberFunction;
template <class C, class R, class... A>
struct MemberFunction<R (C::*)(A...)> {
  using Class = C;
  using Delegate = TDelegate<R(A...)>;
};
template <class C, class R, class... A>
struct MemberFunction<R (C::*)(A...) noexcept> : MemberFunction<R (C::*)(A...)> {};
}  // namespace voded_detail

// MakeMethod<&TForm1::Button1Click>(this) gives a TDelegate of the handler's signature.
template <auto Member, class C>
auto MakeMethod(C* Object) {
  using Traits = voded_detail::MemberFunction<decltype(Member)>;
  return Traits::Delegate::template Make<Member>(static_cast<typename Traits::Class*>(Object));
}

// ---------------------------------------------------------------------------------------------
// Class references

// A published property: its type and type-erased accessors (only those of its kind are set).
struct TPropInfo {
  std::string Name;
  const TTypeInfo* PropType = nullptr;
  std::function<int64_t(TObject*)> GetOrd;
  std::function<void(TObject*, int64_t)> SetOrd;
  std::function<double(TObject*)> GetFloat;
  std::function<void(TObject*, double)> SetFloat;
  std::function<std::string(TObject*)> GetStr;
  std::function<void(TObject*, const std::string&)> SetStr;
  std::function<std::wstring(TObject*)> GetWStr;
  std::function<void(TObject*, const std::wstring&)> SetWStr;
  std::function<TObject*(TObject*)> GetObj;
  std::function<void(TObject*, TObject*)> SetObj;
  std::function<TMethod(TObject*)> GetMethod;
  std::function<void(TObject*, const TMethod&)> SetMethod;
  bool Writable() const { return SetOrd || SetFloat || SetStr || SetWStr || SetObj || SetMethod; }
};

// A published method (event handler) that a form description can name.
struct TMethodEntry {
  std::string Name;
  TMethod::TCode Code = nullptr;
  const TTypeInfo* Type = nullptr;      // the event type the handler fits
  void* (*Adjust)(TObject*) = nullptr;  // the object pointer the code expects, nullptr if none
};

// A published field: a member that reading a form links to the component of the same name.
struct TFieldEntry {
  std::string Name;
  TClass (*FieldClassRef)() = nullptr;
  TClass FieldClass() const { return FieldClassRef ? FieldClassRef() : nullptr; }
  std::function<void(TObject* Self, TObject* Value)> Assign;
};

struct TClassInfo {
  std::string Name;
  TClass Parent = nullptr;
  TComponent* (*CreateComponent)(TComponent* Owner) = nullptr;  // virtual constructor
  TCollectionItem* (*CreateItem)(TCollection* Collection) = nullptr;
  std::vector<TPropInfo> Props;
  std::vector<TMethodEntry> Methods;
  std::vector<TFieldEntry> Fields;

  bool InheritsFrom(TClass Ancestor) const;
  // Lookups are case-insensitive and search the ancestors too.
  const TPropInfo* FindProp(const std::string& Name) const;
  const TMethodEntry* FindMethod(const std::string& Name) const;
  const TFieldEntry* FindField(const std::string& Name) const;
  // Every published property, ancestors' first.
  std::vector<const TPropInfo*> PropList() const;
};

// Put first in a class body: gives the class its own class reference.
#define VODED_DECLARE_CLASS(Name, Parent) \
 public:                                  \
  using inherited = Parent;               \
  static TClass StaticClass();            \
  TClass ClassType() const override {     \
    return StaticClass();                 \
  }                                       \
                                          \
 private:

// The root of the class tree.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = default;
  TObject& operator=(const TObject&) = default;
  virtual ~TObject() = default;

  static TClass StaticClass();
  virtual TClass ClassType() const { return StaticClass(); }
  virtual std::string ClassName() const;
  bool InheritsFrom(TClass Ancestor) const { return ClassType()->InheritsFrom(Ancestor); }
};

// ---------------------------------------------------------------------------------------------
// TypeInfo<T>(): type information of a property value type.

namespace voded_detail {
template <class T>
struct Tag {};

const TTypeInfo* TypeInfoFor(Tag<bool>);
const TTypeInfo* TypeInfoFor(Tag<double>);
const TTypeInfo* TypeInfoFor(Tag<std::string>);
const TTypeInfo* TypeInfoFor(Tag<std::wstring>);
const TTypeInfo* IntegerTypeInfo();

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) const TTypeInfo* TypeInfoFor(Tag<T>) {
  return IntegerTypeInfo();
}
template <class E>
requires std::is_enum_v<E>
const TTypeInfo* TypeInfoFor(Tag<E>) {
  return TypeInfoOfEnum(static_cast<E*>(nullptr));
}
template <class E>
const TTypeInfo* TypeInfoFor(Tag<TSet<E>>) {
  static const TTypeInfo info = [] {
    TTypeInfo i;
    i.Kind = tkSet;
    i.CompType = TypeInfoOfEnum(static_cast<E*>(nullptr));
    i.Name = "set of " + i.CompType->Name;
    return i;
  }();
  return &info;
}
template <class C>
requires std::is_base_of_v<TObject, C>
const TTypeInfo* TypeInfoFor(Tag<C*>) {
  static const TTypeInfo info = [] {
    TTypeInfo i;
    i.Kind = tkClass;
    i.Name = "class";
    i.ClassRef = &C::StaticClass;
    return i;
  }();
  return &info;
}
template <class Sig>
const TTypeInfo* TypeInfoFor(Tag<TDelegate<Sig>>) {
  static const TTypeInfo info = [] {
    TTypeInfo i;
    i.Kind = tkMethod;
    i.Name = "method";
    return i;
  }();
  return &info;
}
}  // namespace voded_detail

template <class T>
const TTypeInfo* TypeInfo() {
  return voded_detail::TypeInfoFor(voded_detail::Tag<std::remove_cv_t<T>>{});
}

// ---------------------------------------------------------------------------------------------
// Class builder, used through VODED_BEGIN_CLASS / VODED_END_CLASS in a unit's .cpp:
//
//   VODED_BEGIN_CLASS(TLabel)
//     .Property("Caption", &TLabel::Caption, &TLabel::SetCaption)
//     .Property("Tag", &TLabel::FTag)                      // field, read-write
//     .Method<&TFormX::Button1Click>("Button1Click")       // published handler
//     .Field("Label1", &TFormX::Label1)                    // linked by name when read
//   VODED_END_CLASS

namespace voded_detail {
template <class G>
struct Getter;
template <class C, class R>
struct Getter<R (C::*)() const> {
  using Value = std::decay_t<R>;
};
template <class C, class R>
struct Getter<R (C::*)() const noexcept> {
  using Value = std::decay_t<R>;
};
template <class C, class R>
struct Getter<R (C::*)()> {
  using Value = std::decay_t<R>;
};
template <class C, class V>
requires(!std::is_function_v<V>) struct Getter<V C::*> {
  using Value = V;
};

template <class V>
inline constexpr bool IsOrdinal = std::is_integral_v<V> || std::is_enum_v<V>;
template <class V>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<TSet<E>> : std::true_type {};
template <class V>
struct IsDelegate : std::false_type {};
template <class Sig>
struct IsDelegate<TDelegate<Sig>> : std::true_type {};
}  // namespace voded_detail

template <class T>
class TClassBuilder {
 public:
  explicit TClassBuilder(const char* Name) {
    FInfo.Name = Name;
    if constexpr (!std::is_same_v<T, TObject>) FInfo.Parent = T::inherited::StaticClass();
    if constexpr (!std::is_abstract_v<T> && std::is_base_of_v<TComponent, T> &&
                  std::is_constructible_v<T, TComponent*>) {
      FInfo.CreateComponent = [](TComponent* Owner) -> TComponent* { return new T(Owner); };
    }
    if constexpr (!std::is_abstract_v<T> && std::is_base_of_v<TCollectionItem, T> &&
                  std::is_constructible_v<T, TCollection*>) {
      FInfo.CreateItem = [](TCollection* Owner) -> TCollectionItem* { return new T(Owner); };
    }
  }

  template <class G, class S>
  TClassBuilder& Property(const char* Name, G Get, S Set, const TTypeInfo* Type = nullptr) {
    using V = typename voded_detail::Getter<G>::Value;
    TPropInfo p;
    p.Name = Name;
    p.PropType = Type ? Type : TypeInfo<V>();
    auto self = [](TObject* o) { return static_cast<T*>(o); };
    auto get = [Get, self](TObject* o) -> V { return std::invoke(Get, self(o)); };
    std::function<void(TObject*, V)> set;
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      set = [Set, self](TObject* o, V v) {
        if constexpr (std::is_member_function_pointer_v<S>)
          std::invoke(Set, self(o), std::move(v));
        else
          self(o)->*Set = std::move(v);
      };
    }
    if constexpr (voded_detail::IsSet<V>::value) {
      p.GetOrd = [get](TObject* o) { return static_cast<int64_t>(get(o).Bits()); };
      if (set)
        p.SetOrd = [set](TObject* o, int64_t v) { set(o, V::FromBits(static_cast<uint64_t>(v))); };
    } else if constexpr (voded_detail::IsOrdinal<V>) {
      p.GetOrd = [get](TObject* o) { return static_cast<int64_t>(get(o)); };
      if (set) p.SetOrd = [set](TObject* o, int64_t v) { set(o, static_cast<V>(v)); };
    } else if constexpr (std::is_floating_point_v<V>) {
      p.GetFloat = [get](TObject* o) { return static_cast<double>(get(o)); };
      if (set) p.SetFloat = [set](TObject* o, double v) { set(o, static_cast<V>(v)); };
    } else if constexpr (std::is_same_v<V, std::string>) {
      p.GetStr = get;
      if (set) p.SetStr = [set](TObject* o, const std::string& v) { set(o, v); };
    } else if constexpr (std::is_same_v<V, std::wstring>) {
      p.GetWStr = get;
      if (set) p.SetWStr = [set](TObject* o, const std::wstring& v) { set(o, v); };
    } else if constexpr (std::is_pointer_v<V>) {
      using C = std::remove_pointer_t<V>;
      static_assert(std::is_base_of_v<TObject, C>, "object properties hold TObject descendants");
      p.GetObj = [get](TObject* o) -> TObject* { return get(o); };
      if (set) p.SetObj = [set](TObject* o, TObject* v) { set(o, dynamic_cast<V>(v)); };
    } else if constexpr (voded_detail::IsDelegate<V>::value) {
      p.GetMethod = [get](TObject* o) { return get(o).Method(); };
      if (set) p.SetMethod = [set](TObject* o, const TMethod& m) { set(o, V::FromMethod(m)); };
    } else {
      static_assert(sizeof(V) == 0, "unsupported property type");
    }
    FInfo.Props.push_back(std::move(p));
    return *this;
  }

  template <class G>
  TClassBuilder& Property(const char* Name, G Get) {
    if constexpr (std::is_member_object_pointer_v<G>)
      return Property(Name, Get, Get);  // a field reads and writes
    else
      return Property(Name, Get, nullptr);
  }

  template <auto Member>
  TClassBuilder& Method(const char* Name) {
    using Traits = voded_detail::MemberFunction<decltype(Member)>;
    using C = typename Traits::Class;
    using D = typename Traits::Delegate;
    TMethodEntry m;
    m.Name = Name;
    m.Code = D::template StubOf<C, Member>();
    m.Type = TypeInfo<D>();
    m.Adjust = [](TObject* o) -> void* { return dynamic_cast<C*>(o); };
    FInfo.Methods.push_back(std::move(m));
    return *this;
  }

  template <class C, class F>
  TClassBuilder& Field(const char* Name, F* C::*Member) {
    static_assert(std::is_base_of_v<TObject, F>);
    TFieldEntry f;
    f.Name = Name;
    f.FieldClassRef = &F::StaticClass;
    f.Assign = [Member](TObject* Self, TObject* Value) {
      if (C* self = dynamic_cast<C*>(Self)) self->*Member = dynamic_cast<F*>(Value);
    };
    FInfo.Fields.push_back(std::move(f));
    return *this;
  }

  TClassInfo Build() { return std::move(FInfo); }

 private:
  TClassInfo FInfo;
};

#define VODED_BEGIN_CLASS(Name) \
  TClass Name::StaticClass() {  \
    static const TClassInfo voded_class_info = TClassBuilder<Name>(#Name)
#define VODED_END_CLASS     \
  .Build();                 \
  return &voded_class_info; \
  }
#define VODED_CLASS(Name) VODED_BEGIN_CLASS(Name) VODED_END_CLASS
