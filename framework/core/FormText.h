// Form descriptions: the text format that forms and their components are built from
// (docs/form-format.md). Parsing is separate from building, so the parser can be fuzzed
// and the builder tested without windows. Platform-neutral.
#pragma once

#include <cstdint>
#include <vector>

#include "Classes.h"

struct TFormProperty;

// One parsed value. Type tells which member holds it.
struct TFormValue {
  TValueType Type = vaNull;
  int Line = 0;
  int64_t Int = 0;                                // vaInteger
  double Float = 0;                               // vaExtended
  String Str;                                     // vaString, vaWString (8-bit form), vaIdent
  WideString WStr;                                // vaString, vaWString
  std::vector<String> SetItems;                   // vaSet
  std::vector<TFormValue> List;                   // vaList
  std::vector<uint8_t> Bytes;                     // vaBinary
  std::vector<std::vector<TFormProperty>> Items;  // vaCollection
};

struct TFormProperty {
  String Name;  // may be dotted: Font.Style
  TFormValue Value;
  int Line = 0;
};

struct TFormObject {
  String Name;
  String ClassName;
  bool Inherited = false;  // "inherited": the component exists already
  int Line = 0;
  std::vector<TFormProperty> Properties;
  std::vector<TFormObject> Children;
};

// Raises EParserError (with the line) on malformed text.
TFormObject ParseFormText(const String& Text);

// Reads a description into Root, an existing instance whose class (or an ancestor's) the
// description names: creates the components by class name (owned by Root, parented to the
// enclosing object), links Root's published fields of the same names, sets properties in
// order, binds events to Root's published methods and finally calls Loaded on Root and then on
// every component read, in reading order. Errors raise EParserError with the line.
void ReadComponentText(const String& Text, TComponent* Root);
void ReadComponentObject(const TFormObject& Description, TComponent* Root);

// Creates the root component itself by its class name, owned by Owner.
TComponent* CreateComponentFromText(const String& Text, TComponent* Owner);
