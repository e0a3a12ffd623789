// Builds components from a parsed form description.
#include <algorithm>
#include <limits>

#include "FormText.h"

namespace {

// Every build error is an EParserError carrying the description line it came from.
[[noreturn]] void Fail(const String& msg, int line) {
  throw EParserError(msg, line);
}

// Hands one parsed value to a component's DefineProperties readers.
class PropertyFiler : public TReader {
 public:
  // Presents one parsed value to DefineProperties readers through the reader interface; FRoot is
  // set to the root being read.
  PropertyFiler(TComponent* root, const String& name, const TFormValue& value)
      : name_(name), value_(value) {
    FRoot = root;
    // The base frame holds only the property's value, count 1, so a reader must consume exactly
    // one value.
    stack_.push_back({&value_, 1, 0});
  }

  bool Matched() const { return matched_; }

  void DefineProperty(const String& Name, TReaderProc ReadData) override {
    // Only the first definer with a matching name, compared case-insensitively, and a non-null
    // reader is used; Matched() then tells the caller the name was claimed.
    if (matched_ || !SameText(Name, name_) || !ReadData) return;
    matched_ = true;
    ReadData(this);
    // After ReadData the stack must be back at the base frame with its single value taken; reading
    // only the first item of (1 2) leaves a list frame open and fails.
    if (stack_.size() != 1 || stack_[0].index != 1)
      Fail("Property " + name_ + " was not read completely", value_.Line);
  }

  void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc, bool) override {
    if (matched_ || !SameText(Name, name_) || !ReadData) return;
    matched_ = true;
    // Binary readers get the bytes in a fresh memory stream rewound to 0, which is freed when this
    // returns.
    if (value_.Type != vaBinary) Fail("Binary data expected for " + name_, value_.Line);
    TMemoryStream stream;
    if (!value_.Bytes.empty())
      stream.WriteBuffer(value_.Bytes.data(), static_cast<int32_t>(value_.Bytes.size()));
    stream.SetPosition(0);
    ReadData(&stream);
  }

  // vaNull signals that the current list, or the value itself, is used up.
  TValueType NextValue() override { return AtEnd() ? vaNull : Cur().Type; }
  bool EndOfList() override { return AtEnd(); }
  void ReadListBegin() override {
    // Entering a list pushes its items without advancing the parent; ReadListEnd then advances
    // past the whole list.
    const TFormValue& v = Expect(Cur().Type == vaList, "list");
    stack_.push_back({v.List.data(), v.List.size(), 0});
  }
  void ReadListEnd() override {
    // All items must have been read before the list can close, and the base frame is never popped.
    if (stack_.size() < 2 || !AtEnd()) Fail("End of list expected in " + name_, value_.Line);
    stack_.pop_back();
    ++stack_.back().index;
  }
  int ReadInteger() override {
    int64_t v = ReadInt64();
    // Values are parsed as 64-bit; this narrows with a range check instead of truncating.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      Fail("Integer out of range in " + name_, value_.Line);
    return static_cast<int>(v);
  }
  int64_t ReadInt64() override { return Take(Cur().Type == vaInteger, "integer").Int; }
  double ReadFloat() override {
    const TFormValue& v = Take(Cur().Type == vaInteger || Cur().Type == vaExtended, "number");
    // Integer values are accepted where a float is expected.
    return v.Type == vaInteger ? static_cast<double>(v.Int) : v.Float;
  }
  bool ReadBoolean() override {
    return Take(Cur().Type == vaTrue || Cur().Type == vaFalse, "Boolean").Type == vaTrue;
  }
  String ReadString() override {
    // Plain and wide strings both qualify; here codes above 255 appear as '?', while
    // ReadWideString keeps them.
    return Take(Cur().Type == vaString || Cur().Type == vaWString, "string").Str;
  }
  WideString ReadWideString() override {
    return Take(Cur().Type == vaString || Cur().Type == vaWString, "string").WStr;
  }
  String ReadIdent() override {
    TValueType t = Cur().Type;
    // true, false and nil count as identifiers here and return their text as written.
    return Take(t == vaIdent || t == vaTrue || t == vaFalse || t == vaNil, "identifier").Str;
  }
  // Skips one value of any kind; a list is skipped as a whole.
  void SkipValue() override { Take(true, "value"); }

 private:
  // One level of list nesting; items points into the parsed value, so it is valid only while the
  // description is.
  struct Frame {
    const TFormValue* items;
    size_t count;
    size_t index;
  };
  bool AtEnd() const { return stack_.back().index >= stack_.back().count; }
  const TFormValue& Cur() const {
    // Reading past the last value fails instead of indexing beyond the items.
    if (AtEnd()) Fail("Unexpected end of values in " + name_, value_.Line);
    return stack_.back().items[stack_.back().index];
  }
  const TFormValue& Expect(bool ok, const char* what) const {
    const TFormValue& v = Cur();
    if (!ok) Fail(String(what) + " expected in " + name_, v.Line);
    return v;
  }
  const TFormValue& Take(bool ok, const char* what) {
    // Take is Expect plus advancing to the next value.
    const TFormValue& v = Expect(ok, what);
    ++stack_.back().index;
    return v;
  }

  String name_;
  // A reference to the property's parsed value, so the filer must not outlive the description.
  const TFormValue& value_;
  std::vector<Frame> stack_;
  bool matched_ = false;
};

// Only used to reach TFiler's protected CallDefineProperties by qualified name; no instance is
// created.
class FilerAccess : public TFiler {
 public:
  using TFiler::CallDefineProperties;
};

class Builder {
 public:
  // The builder does not own root; loaded_ and fixups_ collect components and deferred references
  // during one Read.
  explicit Builder(TComponent* root) : root_(root) {}

  void Read(const TFormObject& d) {
    // Order matters: the class is checked before anything changes, each component enters loading
    // before its properties are set, references are resolved once all components exist, and Loaded
    // runs only after every component has ended reading.
    CheckRootClass(d);
    TComponentLoader::BeginLoading(root_);
    loaded_.push_back(root_);
    if (!d.Name.empty()) SetRootName(d.Name);
    ApplyProperties(root_, d.Properties);
    ReadChildren(root_, d.Children);
    ResolveFixups();
    // EndReading runs on all components before any Loaded call, so a Loaded handler sees every
    // component finished.
    for (TComponent* c : loaded_) TComponentLoader::EndReading(c);
    // Root first, then the components in the order they were read.
    // A Loaded handler may free another component: call only those the root still owns.
    for (TComponent* c : loaded_)
      if (c == root_ || StillOwned(c)) TComponentLoader::Loaded(c);
  }

 private:
  struct Fixup {
    TObject* instance;
    const TPropInfo* prop;
    String name;
    int line;
  };

  bool StillOwned(TComponent* c) const {
    // Linear scan of the root's owned components.
    for (int i = 0; i < root_->ComponentCount(); ++i)
      if (root_->Components(i) == c) return true;
    return false;
  }

  void CheckRootClass(const TFormObject& d) {
    // Walks up the class chain, so a description naming one of root's ancestor classes is
    // accepted.
    for (TClass c = root_->ClassType(); c; c = c->Parent)
      if (SameText(c->Name, d.ClassName)) return;
    Fail("A " + d.ClassName + " description cannot be read into a " + root_->ClassName(), d.Line);
  }

  void SetRootName(const String& name) {
    // A name equal apart from case keeps the current name and skips renaming.
    if (SameText(root_->Name(), name)) return;
    // Another form of the same owner may hold the name already: number this one.
    for (int i = 0;; ++i) {
      try {
        // Tries name, then name_1, name_2 and so on while SetName raises EComponentError, e.g.
        // "Main" taken gives "Main_1"; past 1000 retries the error propagates.
        root_->SetName(i == 0 ? name : name + "_" + IntToStr(i));
        return;
      } catch (const EComponentError&) {
        if (i > 1000) throw;
      }
    }
  }

  void ReadChildren(TComponent* parent, const std::vector<TFormObject>& children) {
    for (const TFormObject& d : children) {
      // Depth-first: each child is created, parented and given its properties before its own
      // children, so loaded_ ends up in pre-order.
      TComponent* c = CreateChild(d);
      try {
        c->SetParentComponent(parent);
      } catch (const Exception& e) {
        // Errors are rethrown as EParserError with the child's line.
        Fail(e.Message(), d.Line);
      }
      ApplyProperties(c, d.Properties);
      ReadChildren(c, d.Children);
    }
  }

  TComponent* CreateChild(const TFormObject& d) {
    TComponent* c = nullptr;
    if (d.Inherited) {
      // Inherited components must already be owned by the root and have exactly the named class; a
      // descendant class does not match.
      c = root_->FindComponent(d.Name);
      if (!c) Fail("Inherited component " + d.Name + " not found", d.Line);
      if (!SameText(c->ClassName(), d.ClassName))
        Fail("Inherited component " + d.Name + " is a " + c->ClassName(), d.Line);
    } else {
      TClass cls = GetClass(d.ClassName);
      if (!cls) Fail("Class " + d.ClassName + " not found", d.Line);
      if (!cls->CreateComponent) Fail("Class " + d.ClassName + " cannot be created", d.Line);
      try {
        // New components are owned by the root, whatever object encloses them in the text.
        c = cls->CreateComponent(root_);
      } catch (const Exception& e) {
        Fail("Cannot create " + d.ClassName + ": " + e.Message(), d.Line);
      }
    }
    // Each component enters loading and is recorded before its name and properties are set.
    TComponentLoader::BeginLoading(c);
    loaded_.push_back(c);
    // Inherited components keep their existing name.
    if (!d.Name.empty() && !d.Inherited) {
      try {
        c->SetName(d.Name);
      } catch (const Exception& e) {
        Fail(e.Message(), d.Line);
      }
    }
    // Field linking applies to new and inherited components alike.
    if (!d.Name.empty()) LinkField(d, c);
    return c;
  }

  void LinkField(const TFormObject& d, TComponent* c) {
    const TFieldEntry* field = root_->ClassType()->FindField(d.Name);
    // A component without a matching published field is allowed and is then reachable only through
    // FindComponent.
    if (!field) return;
    // The field's declared class must be the component's class or an ancestor; otherwise reading
    // fails and the field is not assigned.
    if (!c->InheritsFrom(field->FieldClass()))
      Fail("Field " + d.Name + " of " + root_->ClassName() + " is a " + field->FieldClass()->Name +
               ", not a " + c->ClassName(),
           d.Line);
    field->Assign(root_, c);
  }

  void ApplyProperties(TObject* instance, const std::vector<TFormProperty>& props) {
    for (const TFormProperty& p : props) {
      try {
        ApplyProperty(instance, p);
      } catch (const EParserError&) {
        throw;
      } catch (const Exception& e) {
        Fail("Error reading " + p.Name + ": " + e.Message(), p.Line);
      } catch (const std::exception& e) {
        Fail("Error reading " + p.Name + ": " + e.what(), p.Line);
      }
    }
  }

  void ApplyProperty(TObject* instance, const TFormProperty& p) {
    // Walk a dotted path through published object properties: Font.Style.
    TObject* target = instance;
    size_t start = 0;
    String last;
    while (true) {
      // For "Font.Style", "Font" must be a published object property with a getter that returns an
      // object; target becomes that object and "Style" is looked up on it.
      size_t dot = p.Name.find('.', start);
      if (dot == String::npos) {
        last = p.Name.substr(start);
        break;
      }
      String part = p.Name.substr(start, dot - start);
      const TPropInfo* info = target->ClassType()->FindProp(part);
      if (!info || info->PropType->Kind != tkClass || !info->GetObj)
        Fail("Property " + p.Name + " does not exist", p.Line);
      target = info->GetObj(target);
      if (!target) Fail("Property " + p.Name + " has no object to set", p.Line);
      start = dot + 1;
    }
    const TPropInfo* info = target->ClassType()->FindProp(last);
    // Names that are not published properties fall back to DefineProperties, which is how
    // non-published data is read.
    if (!info) {
      ApplyDefinedProperty(target, last, p);
      return;
    }
    SetValue(target, info, p);
  }

  void ApplyDefinedProperty(TObject* target, const String& name, const TFormProperty& p) {
    auto* persistent = dynamic_cast<TPersistent*>(target);
    if (persistent) {
      // A non-persistent target, or a name no definer claims, ends in "does not exist".
      PropertyFiler filer(root_, name, p.Value);
      FilerAccess::CallDefineProperties(persistent, &filer);
      if (filer.Matched()) return;
    }
    Fail("Property " + p.Name + " does not exist in " + target->ClassName(), p.Line);
  }

  [[noreturn]] void BadValue(const TFormProperty& p) {
    // Only values with text, such as strings and identifiers, are quoted in the message.
    String shown = p.Value.Str.empty() ? String() : " '" + p.Value.Str + "'";
    Fail("Invalid value" + shown + " for property " + p.Name, p.Value.Line);
  }

  void RequireWritable(const TPropInfo* info, const TFormProperty& p) {
    if (!info->Writable()) Fail("Property " + p.Name + " is read-only", p.Line);
  }

  void SetValue(TObject* target, const TPropInfo* info, const TFormProperty& p) {
    const TFormValue& v = p.Value;
    const TTypeInfo* type = info->PropType;
    // Object properties are handled before the writability check because a collection is filled
    // through its getter and needs no setter.
    if (type->Kind == tkClass) {
      SetObjectValue(target, info, p);
      return;
    }
    RequireWritable(info, p);
    switch (type->Kind) {
      case tkInteger: {
        int64_t n;
        // Integer properties take a literal or an identifier that the type's IdentToInt
        // translates.
        if (v.Type == vaInteger)
          n = v.Int;
        else if (v.Type != vaIdent || !type->IdentToInt || !type->IdentToInt(v.Str, n))
          BadValue(p);
        info->SetOrd(target, n);
        return;
      }
      case tkEnumeration: {
        // true and false keep their text, so they resolve through EnumValue like any other
        // identifier.
        if (v.Type != vaIdent && v.Type != vaTrue && v.Type != vaFalse) BadValue(p);
        int n = type->EnumValue(v.Str);
        if (n < 0) BadValue(p);
        info->SetOrd(target, n);
        return;
      }
      case tkSet: {
        if (v.Type != vaSet) BadValue(p);
        uint64_t bits = 0;
        for (const String& item : v.SetItems) {
          // Each member sets the bit of its ordinal, so members with ordinals 0 and 2 give 5;
          // unknown names or ordinals outside 0..63 fail.
          int n = type->CompType ? type->CompType->EnumValue(item) : -1;
          if (n < 0 || n >= 64)
            Fail("Invalid set member '" + item + "' for property " + p.Name, v.Line);
          bits |= uint64_t{1} << n;
        }
        info->SetOrd(target, static_cast<int64_t>(bits));
        return;
      }
      case tkFloat:
        if (v.Type == vaInteger)
          info->SetFloat(target, static_cast<double>(v.Int));
        else if (v.Type == vaExtended)
          info->SetFloat(target, v.Float);
        else
          BadValue(p);
        return;
      case tkLString:
      case tkWString:
        if (v.Type != vaString && v.Type != vaWString) BadValue(p);
        // The wide setter is preferred when present, so character codes above 255 survive;
        // otherwise the 8-bit form is used.
        if (info->SetWStr)
          info->SetWStr(target, v.WStr);
        else
          info->SetStr(target, v.Str);
        return;
      case tkMethod:
        SetMethodValue(target, info, p);
        return;
      default:
        BadValue(p);
    }
  }

  void SetMethodValue(TObject* target, const TPropInfo* info, const TFormProperty& p) {
    const TFormValue& v = p.Value;
    // nil clears the handler.
    if (v.Type == vaNil) {
      info->SetMethod(target, TMethod{});
      return;
    }
    if (v.Type != vaIdent) BadValue(p);
    // Handlers are looked up among the root's published methods, not the target's, and their type
    // must be the very same type info as the event's.
    const TMethodEntry* m = root_->ClassType()->FindMethod(v.Str);
    if (!m) Fail("Event handler " + v.Str + " not found in " + root_->ClassName(), v.Line);
    if (m->Type != info->PropType)
      Fail("Event handler " + v.Str + " does not fit event " + p.Name, v.Line);
    TMethod method;
    method.Code = m->Code;
    // The handler's object is the root, or whatever Adjust returns for it.
    method.Data = m->Adjust ? m->Adjust(root_) : root_;
    info->SetMethod(target, method);
  }

  void SetObjectValue(TObject* target, const TPropInfo* info, const TFormProperty& p) {
    const TFormValue& v = p.Value;
    switch (v.Type) {
      case vaNil:
        RequireWritable(info, p);
        info->SetObj(target, nullptr);
        return;
      case vaIdent:
        RequireWritable(info, p);
        // Names are not resolved yet: target, property and name are queued until all components
        // exist.
        fixups_.push_back({target, info, v.Str, v.Line});
        return;
      case vaCollection: {
        // Only a TCollection returned by the property's getter can take a collection value.
        auto* collection =
            dynamic_cast<TCollection*>(info->GetObj ? info->GetObj(target) : nullptr);
        if (!collection) BadValue(p);
        collection->BeginUpdate();
        try {
          // Existing items are cleared, so the description replaces the collection's contents;
          // each new item's properties go through ApplyProperties, with dotted names and error
          // wrapping as for components.
          collection->Clear();
          for (const auto& item : v.Items) ApplyProperties(collection->Add(), item);
        } catch (...) {
          // EndUpdate is paired with BeginUpdate even when an item fails.
          collection->EndUpdate();
          throw;
        }
        collection->EndUpdate();
        return;
      }
      default:
        BadValue(p);
    }
  }

  // Component references may point forward, so they are set once everything exists.
  void ResolveFixups() {
    for (const Fixup& f : fixups_) {
      // A name equal to the root's own name means the root itself; other names are searched only
      // among the root's owned components.
      TComponent* c = SameText(f.name, root_->Name()) ? root_ : root_->FindComponent(f.name);
      if (!c) Fail("Component " + f.name + " not found", f.line);
      TClass need = f.prop->PropType->ClassType();
      // When the property type names no class, any component is accepted.
      if (need && !c->InheritsFrom(need))
        Fail("Component " + f.name + " is a " + c->ClassName() + ", not a " + need->Name, f.line);
      try {
        f.prop->SetObj(f.instance, c);
      } catch (const Exception& e) {
        Fail("Error reading " + f.prop->Name + ": " + e.Message(), f.line);
      }
    }
  }

  TComponent* root_;
  std::vector<TComponent*> loaded_;
  std::vector<Fixup> fixups_;
};

}  // namespace

void ReadComponentObject(const TFormObject& Description, TComponent* Root) {
  // A fresh Builder per call, so loaded components and fixups are never shared between reads.
  Builder(Root).Read(Description);
}

void ReadComponentText(const String& Text, TComponent* Root) {
  // Parsing finishes before anything is built, so malformed text leaves Root unchanged.
  ReadComponentObject(ParseFormText(Text), Root);
}

TComponent* CreateComponentFromText(const String& Text, TComponent* Owner) {
  TFormObject d = ParseFormText(Text);
  TClass cls = GetClass(d.ClassName);
  // The class is checked before anything is created.
  if (!cls) throw EParserError("Class " + d.ClassName + " not found", d.Line);
  if (!cls->CreateComponent)
    throw EParserError("Class " + d.ClassName + " cannot be created", d.Line);
  // The new component has exactly the class the description names, so the root class check passes.
  TComponent* c = cls->CreateComponent(Owner);
  try {
    ReadComponentObject(d, c);
  } catch (...) {
    // On any failure the half-read component is deleted and the error rethrown, so the caller gets
    // a fully read component or an exception.
    delete c;
    throw;
  }
  return c;
}
