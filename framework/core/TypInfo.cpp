/*
 * Looks up published properties by name on an object's class and reads or writes them through the
 * type-erased accessors in TPropInfo. Each call resolves the name through Find, which yields
 * nullptr for a nil object or an unpublished name, and then picks the accessor matching the
 * property's kind; a missing accessor gives the default result rather than an error. Enumerations
 * and sets are turned into and out of text using their type information's member names.
 * GetPropValue and SetPropValue dispatch on the property's kind to the typed helpers, so all text
 * conversion goes through this one path.
 */
#include "TypInfo.h"

#include <cstdio>
#include <cstdlib>

namespace {
// Every lookup below goes through here, so a nil Instance never reaches FindProp; FindProp itself
// searches ancestors and ignores case.
const TPropInfo* Find(const TObject* Instance, const String& Name) {
  return Instance ? Instance->ClassType()->FindProp(Name) : nullptr;
}
}  // namespace

const TPropInfo* GetPropInfo(const TObject* Instance, const String& PropName) {
  return Find(Instance, PropName);
}

const TPropInfo* GetPropInfo(TClass AClass, const String& PropName) {
  return AClass ? AClass->FindProp(PropName) : nullptr;
}

bool IsPublishedProp(const TObject* Instance, const String& PropName) {
  return Find(Instance, PropName) != nullptr;
}

TTypeKind PropType(const TObject* Instance, const String& PropName) {
  const TPropInfo* p = Find(Instance, PropName);
  return p ? p->PropType->Kind : tkUnknown;
}

std::vector<const TPropInfo*> GetPropList(const TObject* Instance) {
  return Instance ? Instance->ClassType()->PropList() : std::vector<const TPropInfo*>{};
}

int64_t GetOrdProp(TObject* Instance, const String& PropName) {
  const TPropInfo* p = Find(Instance, PropName);
  // An existing property with no ordinal getter (a string, for example) also yields 0.
  return p && p->GetOrd ? p->GetOrd(Instance) : 0;
}

bool SetOrdProp(TObject* Instance, const String& PropName, int64_t Value) {
  const TPropInfo* p = Find(Instance, PropName);
  // False covers both an unknown name and a property that has no ordinal setter (read-only or not
  // ordinal).
  if (!p || !p->SetOrd) return false;
  p->SetOrd(Instance, Value);
  return true;
}

int GetEnumValue(const TTypeInfo* TypeInfo, const String& Name) {
  return TypeInfo ? TypeInfo->EnumValue(Name) : -1;
}

String GetEnumProp(TObject* Instance, const String& PropName) {
  const TPropInfo* p = Find(Instance, PropName);
  // A property of any other kind yields empty text even when it is ordinal, so integers and sets
  // never go through EnumName.
  if (!p || p->PropType->Kind != tkEnumeration || !p->GetOrd) return String();
  return p->PropType->EnumName(p->GetOrd(Instance));
}

bool SetEnumProp(TObject* Instance, const String& PropName, const String& Value) {
  const TPropInfo* p = Find(Instance, PropName);
  if (!p || p->PropType->Kind != tkEnumeration || !p->SetOrd) return false;
  // The name is trimmed before lookup, but the error message quotes the untrimmed Value so the
  // user sees exactly what was given.
  int v = p->PropType->EnumValue(Trim(Value));
  if (v < 0) throw EPropertyError("Invalid property value '" + Value + "' for " + p->Name);
  p->SetOrd(Instance, v);
  return true;
}

String SetToString(const TTypeInfo* SetType, uint64_t Value, bool Brackets) {
  String r;
  const TTypeInfo* comp = SetType ? SetType->CompType : nullptr;
  // Stops at the enumeration's last member and at bit 63, so bits with no member name are dropped;
  // with members {a,b,c} and Value 5 the result is "[a,c]".
  for (int i = 0; comp && i < 64 && i < static_cast<int>(comp->EnumNames.size()); ++i) {
    if (!(Value & (uint64_t{1} << i))) continue;
    if (!r.empty()) r += ',';
    r += comp->EnumNames[static_cast<size_t>(i)];
  }
  return Brackets ? "[" + r + "]" : r;
}

uint64_t StringToSet(const TTypeInfo* SetType, const String& Value) {
  String s = Trim(Value);
  // Brackets are optional, but an opening one needs a closing one: "[" alone raises, and "[]"
  // becomes empty text and so the empty set.
  if (!s.empty() && s.front() == '[') {
    if (s.back() != ']') throw EPropertyError("Invalid set value '" + Value + "'");
    s = s.substr(1, s.size() - 2);
  }
  uint64_t bits = 0;
  size_t start = 0;
  // Walks the comma-separated items. Tracing "[a, b]": the brackets are stripped, the first comma
  // gives "a", then no comma is left, so "b" is trimmed, added, and the loop breaks. Empty text
  // gives 0 without raising.
  while (start <= s.size()) {
    size_t comma = s.find(',', start);
    String item = Trim(s.substr(start, comma == String::npos ? String::npos : comma - start));
    if (!item.empty()) {
      int v = SetType && SetType->CompType ? SetType->CompType->EnumValue(item) : -1;
      // Members with ordinal 64 or above cannot be stored in the 64-bit mask, so they are refused
      // even when the enumeration names them.
      if (v < 0 || v >= 64) throw EPropertyError("Invalid set member '" + item + "'");
      bits |= uint64_t{1} << v;
    } else if (comma != String::npos) {
      throw EPropertyError("Invalid set value '" + Value + "'");
    }
    if (comma == String::npos) break;
    start = comma + 1;
  }
  return bits;
}

String GetSetProp(TObject* Instance, const String& PropName, bool Brackets) {
  const TPropInfo* p = Find(Instance, PropName);
  if (!p || p->PropType->Kind != tkSet || !p->GetOrd) return String();
  return SetToString(p->PropType, static_cast<uint64_t>(p->GetOrd(Instance)), Brackets);
}

bool SetSetProp(TObject* Instance, const String& PropName, const String& Value) {
  const TPropInfo* p = Find(Instance, PropName);
  if (!p || p->PropType->Kind != tkSet || !p->SetOrd) return false;
  p->SetOrd(Instance, static_cast<int64_t>(StringToSet(p->PropType, Value)));
  return true;
}

String GetStrProp(TObject* Instance, const String& PropName) {
  const TPropInfo* p = Find(Instance, PropName);
  if (!p) return String();
  // The 8-bit getter is preferred; a wide property is narrowed with WideToAnsi.
  if (p->GetStr) return p->GetStr(Instance);
  if (p->GetWStr) return WideToAnsi(p->GetWStr(Instance));
  return String();
}

bool SetStrProp(TObject* Instance, const String& PropName, const String& Value) {
  const TPropInfo* p = Find(Instance, PropName);
  if (!p) return false;
  if (p->SetStr) {
    p->SetStr(Instance, Value);
    return true;
  }
  if (p->SetWStr) {
    p->SetWStr(Instance, AnsiToWide(Value));
    return true;
  }
  return false;
}

WideString GetWideStrProp(TObject* Instance, const String& PropName) {
  const TPropInfo* p = Find(Instance, PropName);
  if (!p) return WideString();
  // Mirrors GetStrProp: the wide getter first, otherwise the 8-bit text is widened.
  if (p->GetWStr) return p->GetWStr(Instance);
  if (p->GetStr) return AnsiToWide(p->GetStr(Instance));
  return WideString();
}

bool SetWideStrProp(TObject* Instance, const String& PropName, const WideString& Value) {
  const TPropInfo* p = Find(Instance, PropName);
  if (!p) return false;
  if (p->SetWStr) {
    p->SetWStr(Instance, Value);
    return true;
  }
  if (p->SetStr) {
    p->SetStr(Instance, WideToAnsi(Value));
    return true;
  }
  return false;
}

TObject* GetObjectProp(TObject* Instance, const String& PropName, TClass MinClass) {
  const TPropInfo* p = Find(Instance, PropName);
  if (!p || !p->GetObj) return nullptr;
  TObject* o = p->GetObj(Instance);
  // A nil object is returned as is; a non-nil one of the wrong class is reported as nullptr, not
  // as an error.
  if (o && MinClass && !o->InheritsFrom(MinClass)) return nullptr;
  return o;
}

bool SetObjectProp(TObject* Instance, const String& PropName, TObject* Value) {
  const TPropInfo* p = Find(Instance, PropName);
  if (!p || !p->SetObj) return false;
  TClass need = p->PropType->ClassType();
  // The class required comes from the property's type information, so assigning nil always passes
  // this check.
  if (Value && need && !Value->InheritsFrom(need)) return false;
  p->SetObj(Instance, Value);
  return true;
}

TMethod GetMethodProp(TObject* Instance, const String& PropName) {
  const TPropInfo* p = Find(Instance, PropName);
  return p && p->GetMethod ? p->GetMethod(Instance) : TMethod{};
}

bool SetMethodProp(TObject* Instance, const String& PropName, const TMethod& Value) {
  const TPropInfo* p = Find(Instance, PropName);
  if (!p || !p->SetMethod) return false;
  p->SetMethod(Instance, Value);
  return true;
}

String GetPropValue(TObject* Instance, const String& PropName) {
  const TPropInfo* p = Find(Instance, PropName);
  if (!p) return String();
  switch (p->PropType->Kind) {
    case tkInteger: {
      int64_t v = p->GetOrd(Instance);
      String ident;
      // Named constants such as colour names win over the plain number when the type supplies
      // IntToIdent.
      if (p->PropType->IntToIdent && p->PropType->IntToIdent(v, ident)) return ident;
      return IntToStr(v);
    }
    case tkEnumeration:
      return GetEnumProp(Instance, PropName);
    case tkSet:
      return GetSetProp(Instance, PropName);
    case tkFloat: {
      char buf[64];
      // Seventeen significant digits are enough for any double to read back to the same value.
      std::snprintf(buf, sizeof buf, "%.17g", p->GetFloat(Instance));
      return buf;
    }
    case tkLString:
    case tkWString:
      return GetStrProp(Instance, PropName);
    default:
      return String();
  }
}

bool SetPropValue(TObject* Instance, const String& PropName, const String& Value) {
  const TPropInfo* p = Find(Instance, PropName);
  if (!p || !p->Writable()) return false;
  switch (p->PropType->Kind) {
    case tkInteger: {
      int64_t v;
      // The identifier lookup gets the trimmed text, while StrToInt receives Value unchanged and
      // raises EConvertError if it is not a number.
      if (!(p->PropType->IdentToInt && p->PropType->IdentToInt(Trim(Value), v)))
        v = StrToInt(Value);
      p->SetOrd(Instance, v);
      return true;
    }
    case tkEnumeration:
      return SetEnumProp(Instance, PropName, Value);
    case tkSet:
      return SetSetProp(Instance, PropName, Value);
    case tkFloat: {
      char* end = nullptr;
      double d = std::strtod(Value.c_str(), &end);
      // strtod must consume the whole string, so any trailing characters, trailing spaces
      // included, make this raise.
      if (Value.empty() || *end)
        throw EConvertError("'" + Value + "' is not a valid floating point value");
      p->SetFloat(Instance, d);
      return true;
    }
    case tkLString:
    case tkWString:
      return SetStrProp(Instance, PropName, Value);
    default:
      return false;
  }
}
