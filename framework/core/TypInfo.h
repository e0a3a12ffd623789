// TypInfo: published properties by name. A name the object does not publish (or a nil
// object) gives the stated default and never raises; only malformed values raise.
#pragma once

#include <vector>

#include "SysUtils.h"
#include "System.h"

const TPropInfo* GetPropInfo(const TObject* Instance, const String& PropName);
const TPropInfo* GetPropInfo(TClass AClass, const String& PropName);
bool IsPublishedProp(const TObject* Instance, const String& PropName);
// tkUnknown when absent.
TTypeKind PropType(const TObject* Instance, const String& PropName);
std::vector<const TPropInfo*> GetPropList(const TObject* Instance);

// Ordinal value of an integer, enumeration or set property; 0 when absent.
int64_t GetOrdProp(TObject* Instance, const String& PropName);
bool SetOrdProp(TObject* Instance, const String& PropName, int64_t Value);

// Enumeration value name ("True"/"False" for Boolean); empty when absent.
String GetEnumProp(TObject* Instance, const String& PropName);
// Raises EPropertyError for a name that is not a member.
bool SetEnumProp(TObject* Instance, const String& PropName, const String& Value);

// Set as text, "[a,b]" (without brackets when Brackets is false); empty when absent.
String GetSetProp(TObject* Instance, const String& PropName, bool Brackets = true);
// Accepts "[a,b]" or "a,b"; raises EPropertyError for an unknown member.
bool SetSetProp(TObject* Instance, const String& PropName, const String& Value);

// 8-bit text of a string property; a wide string property is narrowed. Empty when absent.
String GetStrProp(TObject* Instance, const String& PropName);
bool SetStrProp(TObject* Instance, const String& PropName, const String& Value);
// Wide text of a wide string property; an 8-bit string property is widened.
WideString GetWideStrProp(TObject* Instance, const String& PropName);
bool SetWideStrProp(TObject* Instance, const String& PropName, const WideString& Value);

// The object held, provided it is of MinClass (when given); nullptr otherwise.
TObject* GetObjectProp(TObject* Instance, const String& PropName, TClass MinClass = nullptr);
// Refused (false) when Value is not of the property's class.
bool SetObjectProp(TObject* Instance, const String& PropName, TObject* Value);

// An empty method when absent.
TMethod GetMethodProp(TObject* Instance, const String& PropName);
bool SetMethodProp(TObject* Instance, const String& PropName, const TMethod& Value);

// Any integer, enumeration, set, float or string property as text; empty when absent.
String GetPropValue(TObject* Instance, const String& PropName);
// Integer text converts with StrToInt (EConvertError); enumeration and set text as above.
// Returns false for absent names and for kinds that have no text form.
bool SetPropValue(TObject* Instance, const String& PropName, const String& Value);

int GetEnumValue(const TTypeInfo* TypeInfo, const String& Name);
String SetToString(const TTypeInfo* SetType, uint64_t Value, bool Brackets = true);
// Raises EPropertyError for an unknown member.
uint64_t StringToSet(const TTypeInfo* SetType, const String& Value);
