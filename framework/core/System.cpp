/*
 * Provides runtime type information. Enumeration type info is built from a comma-separated member
 * list. Class info searches a class and then each ancestor through Parent, and shared type info
 * covers Boolean, Double, String, WideString and Integer. All name matching here is
 * case-insensitive through EqualNoCase, and each built-in type info is created on first request
 * and kept for the program's life.
 */
#include "System.h"

#include <cctype>

namespace {
bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}
}  // namespace

// The first name that matches regardless of case gives the ordinal; -1 means the name is unknown.
int TTypeInfo::EnumValue(const std::string& Name) const {
  for (size_t i = 0; i < EnumNames.size(); ++i)
    if (EqualNoCase(EnumNames[i], Name)) return static_cast<int>(i);
  return -1;
}

std::string TTypeInfo::EnumName(int64_t Value) const {
  // Out-of-range ordinals give an empty string rather than throwing.
  if (Value < 0 || Value >= static_cast<int64_t>(EnumNames.size())) return {};
  return EnumNames[static_cast<size_t>(Value)];
}

TTypeInfo MakeEnumTypeInfo(const char* Name, const char* Members) {
  TTypeInfo info;
  info.Kind = tkEnumeration;
  info.Name = Name;
  std::string current;
  // Whitespace is dropped anywhere, not just at the ends, and empty items are skipped, so "A, ,B"
  // yields [A, B] with B at ordinal 1.
  for (const char* p = Members;; ++p) {
    if (*p == ',' || *p == '\0') {
      if (!current.empty()) info.EnumNames.push_back(current);
      current.clear();
      if (*p == '\0') break;
    } else if (!std::isspace(static_cast<unsigned char>(*p))) {
      current += *p;
    }
  }
  return info;
}

bool TClassInfo::InheritsFrom(TClass Ancestor) const {
  // A class counts as inheriting from itself.
  for (TClass c = this; c; c = c->Parent)
    if (c == Ancestor) return true;
  return false;
}

const TPropInfo* TClassInfo::FindProp(const std::string& Name) const {
  // The class's own list is searched before its parent's, so a same-named entry in a descendant
  // hides the ancestor's.
  for (TClass c = this; c; c = c->Parent)
    for (const TPropInfo& p : c->Props)
      if (EqualNoCase(p.Name, Name)) return &p;
  return nullptr;
}

const TMethodEntry* TClassInfo::FindMethod(const std::string& Name) const {
  for (TClass c = this; c; c = c->Parent)
    for (const TMethodEntry& m : c->Methods)
      if (EqualNoCase(m.Name, Name)) return &m;
  return nullptr;
}

const TFieldEntry* TClassInfo::FindField(const std::string& Name) const {
  for (TClass c = this; c; c = c->Parent)
    for (const TFieldEntry& f : c->Fields)
      if (EqualNoCase(f.Name, Name)) return &f;
  return nullptr;
}

std::vector<const TPropInfo*> TClassInfo::PropList() const {
  std::vector<TClass> chain;
  for (TClass c = this; c; c = c->Parent) chain.push_back(c);
  std::vector<const TPropInfo*> result;
  // Walks from the root so ancestors' properties come first. A republished property takes over its
  // earlier slot, so base [A, B] and descendant [A, C] give [A', B, C].
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const TPropInfo& p : (*it)->Props) {
      // A descendant may republish a property under the same name: keep the newest.
      bool replaced = false;
      for (auto& r : result)
        if (EqualNoCase(r->Name, p.Name)) {
          r = &p;
          replaced = true;
        }
      if (!replaced) result.push_back(&p);
    }
  return result;
}

VODED_CLASS(TObject)

std::string TObject::ClassName() const {
  return ClassType()->Name;
}

namespace voded_detail {

const TTypeInfo* TypeInfoFor(Tag<bool>) {
  // Listing False before True makes False ordinal 0 and True ordinal 1.
  static const TTypeInfo info = MakeEnumTypeInfo("Boolean", "False, True");
  return &info;
}

static const TTypeInfo* Simple(TTypeKind kind, const char* name) {
  auto* info = new TTypeInfo;  // lives as long as the program, like all type information
  info->Kind = kind;
  info->Name = name;
  return info;
}

const TTypeInfo* TypeInfoFor(Tag<double>) {
  static const TTypeInfo* info = Simple(tkFloat, "Double");
  return info;
}
const TTypeInfo* TypeInfoFor(Tag<std::string>) {
  static const TTypeInfo* info = Simple(tkLString, "String");
  return info;
}
const TTypeInfo* TypeInfoFor(Tag<std::wstring>) {
  static const TTypeInfo* info = Simple(tkWString, "WideString");
  return info;
}
const TTypeInfo* IntegerTypeInfo() {
  static const TTypeInfo* info = Simple(tkInteger, "Integer");
  return info;
}

}  // namespace voded_detail
