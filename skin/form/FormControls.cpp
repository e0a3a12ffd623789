// Control discovery and assignment: the form skin finds its window's controls and attaches a
// control skin to each, by the tables of ControlMapping.
#include <windows.h>

#include <commctrl.h>

#include <exception>

#include "ControlMapping.h"
#include "SkinMessages.h"
#include "TypInfo.h"
#include "Vuvadidform.h"

namespace {

// A component whose Tag equals the skin data's DisableTag opts out. A null component or null skin
// data counts as not disabled.
bool TagDisabled(const TComponent* Component, const TSkinData* SkinData) {
  return Component && SkinData && Component->Tag() == SkinData->DisableTag;
}

// Class names are compared in upper case here and in every control rule.
String UpperClassName(const TObject* Object) {
  return UpperCase(Object->ClassName());
}

// The children of a windowed control, copied first: attaching may add controls of its own.
std::vector<TControl*> ChildControls(TWinControl* Control) {
  std::vector<TControl*> children;
  if (!Control) return children;
  for (int i = 0; i < Control->ControlCount(); ++i) children.push_back(Control->Controls(i));
  return children;
}

// AddComp for every control Owner owns, then its popup menus are owner-drawn.
void AddOwnedControls(TVuvAdidForm* Form, TWinControl* Owner) {
  // The owned controls are collected first, because AddComp may change the component list while
  // attaching. Popup menus are made owner-drawn once after all of them, and only with xcPopupMenu.
  std::vector<TControl*> owned;
  for (int i = 0; i < Owner->ComponentCount(); ++i)
    if (auto* c = dynamic_cast<TControl*>(Owner->Components(i))) owned.push_back(c);
  for (TControl* c : owned) Form->AddComp(c, Owner);
  if (Form->FSkinData->SkinControls.Contains(xcPopupMenu)) Form->InitPopMenu(true);
}

}  // namespace

// --- Walking a framework form ------------------------------------------------------------------

void TVuvAdidForm::InitControls(TWinControl* Form) {
  // Destroyed skins are purged first, then the form's owned controls are added. The tab-order list
  // then reaches windowed controls owned by other components. FindSkinComp2 skips the ones already
  // skinned or disabled, and those without a handle.
  if (!Form || !FSkinData) return;
  DeleteSkinDeleted();
  InitControlA(Form);
  std::vector<TWinControl*> tabOrder;
  Form->GetTabOrderList(tabOrder);
  for (TWinControl* control : tabOrder)
    if (!FindSkinComp2(control)) AddComp(control, Form);
}

// Goes by ownership (Components), not parentage, so owned controls anywhere in the parent tree are
// reached.
void TVuvAdidForm::InitControlA(TWinControl* Control) {
  if (!Control || !FSkinData) return;
  AddOwnedControls(this, Control);
}

// Goes by parentage and covers direct children only. Deeper levels come from AddComp rows that ask
// for children.
void TVuvAdidForm::InitChildCtrl(TWinControl* Control) {
  for (TControl* child : ChildControls(Control)) AddComp(child, Control);
}

// The nested form gets a box skin with colour change, then its own owned controls.
void TVuvAdidForm::InitNestform(TWinControl* Control) {
  if (!Control || !FSkinData) return;
  DeleteSkinDeleted();
  TSkinControl* box = CreateControlSkin(TControlSkinKind::Box, Control);
  box->Init(this, FSkinData, FControlCanvas.get(), true);
  AddOwnedControls(this, Control);
}

// True when the control answers CN_SkinQuery with 1, or when a skin in FControls already holds it.
// The list search is linear.
bool TVuvAdidForm::FindSkinComp(TControl* Control) {
  if (!Control) return false;
  if (Control->Perform(CN_SkinQuery, 0, 0) == 1) return true;
  for (int i = 0; i < FControls->Count(); ++i)
    if (static_cast<TSkinControl*>(FControls->Get(i))->FControl == Control) return true;
  return false;
}

// A null control, one without a handle and one tagged disabled all count as found, so callers skip
// them. Otherwise the window is asked, then the handle is looked up.
bool TVuvAdidForm::FindSkinComp2(TWinControl* Control) {
  if (!Control || !Control->HandleAllocated()) return true;
  if (TagDisabled(Control, FSkinData)) return true;
  HWND window = Control->Handle();
  if (SendMessageA(window, CN_SkinQuery, 0, 0) == 1) return true;
  return Lookupcontrol(window) != nullptr;
}

// Only a radio or check group, matched by class name in any case, passes its DisableTag to its
// direct children. Its items then also stay unskinned when reached on their own.
void TVuvAdidForm::DisableControl(TControl* Control) {
  auto* group = dynamic_cast<TWinControl*>(Control);
  if (!group || group->ControlCount() == 0) return;
  const String name = LowerCase(group->ClassName());
  if (name.find("radiogroup") == String::npos && name.find("checkgroup") == String::npos) return;
  for (TControl* child : ChildControls(group)) child->SetTag(FSkinData->DisableTag);
}

// Known scrolling classes match by class or ancestor. Any other windowed control matches only when
// its window exists and has a scroll bar style at that moment.
bool TVuvAdidForm::IsScrollControl(TComponent* Component) {
  auto* control = dynamic_cast<TWinControl*>(Component);
  if (!control) return false;
  if (ClassIs(control, "TLISTBOX|TMEMO|TCUSTOMLISTBOX|TCUSTOMTREEVIEW|TSCROLLBOX")) return true;
  if (!control->HandleAllocated()) return false;
  const LONG_PTR style = GetWindowLongPtrA(control->Handle(), GWL_STYLE);
  return (style & (WS_HSCROLL | WS_VSCROLL)) != 0;
}

// The client rect starts at 0,0, so equal window and client sizes mean the window has no border to
// paint, and no skin is attached. A 100x20 window with a 96x16 client is skinned.
void TVuvAdidForm::DoSkinEdit(TWinControl* Control) {
  if (!Control) return;
  HWND window = Control->Handle();
  RECT outer{}, inner{};
  GetWindowRect(window, &outer);
  GetClientRect(window, &inner);
  if (outer.right - outer.left == inner.right && outer.bottom - outer.top == inner.bottom) return;
  CreateControlSkin(TControlSkinKind::Edit, Control)
      ->Init(this, FSkinData, FControlCanvas.get(), false);
}

// --- One framework control ---------------------------------------------------------------------

namespace {

// Makes a control skin of Kind for Control and attaches it as the row says.
void AttachSkin(TVuvAdidForm* Form, TControl* Control, TControlSkinKind Kind, TSkinAttach Attach,
                bool ChangeColor, int Variant, int Mode) {
  // Mode -1 keeps the skin's own FMode. The attach way decides which Init variant binds the skin.
  TSkinControl* skin = CreateControlSkin(Kind, Control, Variant);
  if (Mode >= 0) skin->FMode = Mode;
  TCanvas* canvas = Form->FControlCanvas.get();
  switch (Attach) {
    case TSkinAttach::Init:
      skin->Init(Form, Form->FSkinData, canvas, ChangeColor);
      break;
    case TSkinAttach::InitScrollbar:
      skin->InitScrollbar(Control, Form->FSkinData, canvas, Form);
      break;
    case TSkinAttach::InitGraphicControl:
      skin->InitGraphicControl(Form, Form->FSkinData, canvas);
      break;
    case TSkinAttach::Inithwnd:
      if (auto* windowed = dynamic_cast<TWinControl*>(Control))
        skin->Inithwnd(windowed->Handle(), Form->FSkinData, canvas, Form);
      break;
  }
}

}  // namespace

// The steps run in this order. A disabled tag ends here, and a group also disables its items.
// Controls with no parent or already skinned are skipped, and the window handle is forced. Then
// the application hook, the Skin3rd lines, a short exclusion list and finally the first matching
// control rule are tried.
void TVuvAdidForm::AddComp(TControl* Control, TWinControl* Owner) {
  if (!Control || !FSkinData) return;
  if (TagDisabled(Control, FSkinData)) {
    DisableControl(Control);
    return;
  }
  if (!Control->Parent() || FindSkinComp(Control)) return;
  const String className = UpperClassName(Control);
  auto* windowed = dynamic_cast<TWinControl*>(Control);
  // A windowed control gets its window now, so handle-based skins have one. A throw leaves the
  // control unskinned.
  if (windowed && !windowed->HandleAllocated()) {
    try {
      windowed->HandleNeeded();
    } catch (const std::exception&) {
      return;  // a control whose window cannot be made stays as it is
    }
  }

  // If the hook supplies a TSkinControl, that ends the walk for this control. The skin is
  // initialised with its own FChangeColor only when AddControlList newly adds it, and a panel's
  // children are skinned too. Without a skin from the hook, the tables follow.
  if (FSkinData->OnSkinControl) {
    TComponent* skinned = nullptr;
    FSkinData->OnSkinControl(this, FSkinData, Owner, Control, className, skinned);
    if (auto* skin = dynamic_cast<TSkinControl*>(skinned)) {
      if (!AddControlList(skin)) {
        skin->Init(this, FSkinData, FControlCanvas.get(), skin->FChangeColor);
        if (ClassIs(Control, "TCUSTOMPANEL")) InitChildCtrl(windowed);
      }
      return;
    }
  }

  // True whenever a Skin3rd line names the class, even with an unknown kind, so such controls
  // never reach the framework rules.
  if (Find3rdControl(className, Control)) return;
  if (NameIn(className, "TDBCOMBOBOXEH|TFRDESIGNERPAGE|TFRPBOX")) return;

  TMappingContext context;
  context.SkinControls = FSkinData->SkinControls;
  context.HasTabs = FSkinData->Tabs != nullptr;
  context.SkinFrame = FSkinFrame != 0;
  context.ScrollControl = IsScrollControl(Control);
  const TControlRule* rule = MatchControlRule(Control, className, context);
  if (!rule) return;

  auto attach = [&](TControlSkinKind Kind) {
    AttachSkin(this, Control, Kind, rule->Attach, rule->ChangeColor, rule->Variant, rule->Mode);
  };
  const TSkinControlTypes have = FSkinData->SkinControls;
  switch (rule->Action) {
    case TMappingAction::Attach:
      attach(rule->Kind);
      break;
    // A page control with Style tsTabs gets a tab skin, and with any other style a tab button
    // skin. Other tab controls get a tab skin in mode 2.
    case TMappingAction::TabControl:
      if (ClassIs(Control, "TPAGECONTROL")) {
        const bool tabs = LowerCase(GetEnumProperty(Control, "Style")) == "tstabs";
        AttachSkin(this, Control, tabs ? TControlSkinKind::Tab : TControlSkinKind::TabBtn,
                   TSkinAttach::Init, false, 0, -1);
      } else {
        AttachSkin(this, Control, TControlSkinKind::Tab, TSkinAttach::Init, false, 0, 2);
      }
      break;
    case TMappingAction::ToolButtonMenu:
      if (auto* button = dynamic_cast<TToolButton*>(Control)) SkinToolbarMenu(button->MenuItem());
      break;
    case TMappingAction::CoolBarBands:
      // Cool bar bands come with their own unit; the framework has no cool bar yet.
      break;
    case TMappingAction::Children:
      InitChildCtrl(windowed);
      break;
    case TMappingAction::ChildrenThenAttach:
      InitChildCtrl(windowed);
      attach(rule->Kind);
      break;
    // Each direct child gets a radio button skin directly, without AddComp's checks, and then the
    // group itself gets a group box.
    case TMappingAction::RadioGroup:
      for (TControl* item : ChildControls(windowed))
        AttachSkin(this, item, TControlSkinKind::RadioButton, TSkinAttach::Init, false, 0, -1);
      attach(TControlSkinKind::GroupBox);
      break;
    // Children go through AddComp with no owner, so each one passes every check; the owner only
    // reaches the hook.
    case TMappingAction::AttachThenChildren:
      attach(rule->Kind);
      for (TControl* child : ChildControls(windowed)) AddComp(child, nullptr);
      break;
    // Flat is set before InitToolBar and the attach. Each item of the bar's menu is then
    // owner-drawn.
    case TMappingAction::ToolBar: {
      SetProperty(Control, "Flat", "True");
      auto* bar = dynamic_cast<TToolBar*>(Control);
      InitToolBar(bar, true);
      attach(rule->Kind);
      if (bar && bar->Menu()) {
        TMenuItem* items = bar->Menu()->Items();
        for (int i = 0; i < items->Count(); ++i) SkinToolbarMenu(items->Items(i));
      }
      break;
    }
    // The up-down date mode or the time kind gets an edit skin; every other picker gets the date
    // picker skin.
    case TMappingAction::DateTimePicker: {
      const bool upDown = LowerCase(GetEnumProperty(Control, "DateMode")) == "dmupdown" ||
                          LowerCase(GetEnumProperty(Control, "Kind")) == "dtktime";
      attach(upDown ? TControlSkinKind::Edit : TControlSkinKind::DateTime);
      break;
    }
    case TMappingAction::BitBtn:
      if (have.Contains(xcBitBtn)) attach(TControlSkinKind::BitButton);
      break;
    // One button with xcCombo gives a combo box skin the rule's way. Zero buttons with xcEdit
    // gives an edit skin by handle. Any other count gives nothing.
    case TMappingAction::NumButtonsEdit: {
      const int buttons = GetIntProperty(Control, "NumButtons");
      if (buttons == 1 && have.Contains(xcCombo))
        attach(TControlSkinKind::ComBox);
      else if (buttons == 0 && have.Contains(xcEdit))
        AttachSkin(this, Control, TControlSkinKind::Edit, TSkinAttach::Inithwnd, false, 0, -1);
      break;
    }
    case TMappingAction::Frame:
      InitControlA(windowed);
      break;
    case TMappingAction::EmbeddedForm:
      attach(TControlSkinKind::Box);
      InitControlA(windowed);
      break;
    case TMappingAction::Nothing:
      break;
  }
}

// True means the Skin3rd line decided, even to leave the control as it is. False only when no line
// names the class. The loop has no break, so the last kind row matching the name wins.
bool TVuvAdidForm::Find3rdControl(const String& ClassName, TControl* Control) {
  String kind;
  if (!FindSkin3rdKind(FSkinData->Skin3rd(), ClassName, kind)) return false;
  const TThirdPartyKind* row = nullptr;
  for (const TThirdPartyKind& k : ThirdPartyKinds())
    if (kind == k.Kind) row = &k;
  if (!row) return true;  // an unknown kind leaves the control as it is
  const TSkinControlTypes have = FSkinData->SkinControls;
  // * intersects the sets, so every needed member must be present. Needs {xcEdit, xcCombo} against
  // {xcEdit} gives {xcEdit}, which differs, so the control stays as it is.
  if (!((row->Needs * have) == row->Needs)) return true;
  if (row->Gate == TMappingGate::Tabs && !FSkinData->Tabs) return true;

  auto* windowed = dynamic_cast<TWinControl*>(Control);
  auto attach = [&](TControlSkinKind Kind, int Variant) {
    AttachSkin(this, Control, Kind, row->Attach, row->ChangeColor, Variant, row->Mode);
  };
  // Items of radio and check groups: the vendor's own image controls for "TRZ" groups.
  auto items = [&](TControlSkinKind Kind, int ImageMode) {
    const bool rz = UpperClassName(Control).find("TRZ") != String::npos;
    for (TControl* item : ChildControls(windowed)) {
      if (rz)
        AttachSkin(this, item, TControlSkinKind::ObjImage, TSkinAttach::Init, true, ImageMode, -1);
      else
        AttachSkin(this, item, Kind, TSkinAttach::Init, false, 0, -1);
    }
  };
  switch (row->Action) {
    case TThirdAction::Nothing:
      break;
    case TThirdAction::Attach:
      attach(row->Skin, row->Variant);
      break;
    case TThirdAction::Edit:
      DoSkinEdit(windowed);
      break;
    case TThirdAction::TransparentAttach:
      SetProperty(Control, "Transparent", "True");
      attach(row->Skin, row->Variant);
      break;
    // A cxButton of the drop-down kind gets a menu button skin, and every other button a bit
    // button skin, both with Variant 0.
    case TThirdAction::BitBtn: {
      const bool dropDown = UpperClassName(Control) == "TCXBUTTON" &&
                            LowerCase(GetEnumProperty(Control, "Kind")) == "cxbkdropdownbutton";
      attach(dropDown ? TControlSkinKind::MenuButton : TControlSkinKind::BitButton, 0);
      break;
    }
    case TThirdAction::AttachThenChildren:
      attach(row->Skin, row->Variant);
      InitChildCtrl(windowed);
      break;
    // The container itself gets nothing. Direct child scroll bars get ScControl skins and
    // scrolling children get Scrollbar skins.
    case TThirdAction::EmbedScrollbar:
      for (TControl* child : ChildControls(windowed)) {
        if (ClassIs(child, "TSCROLLBAR"))
          AttachSkin(this, child, TControlSkinKind::ScControl, TSkinAttach::InitScrollbar, false, 0,
                     -1);
        else if (IsScrollControl(child))
          AttachSkin(this, child, TControlSkinKind::Scrollbar, TSkinAttach::InitScrollbar, false, 0,
                     -1);
      }
      break;
    case TThirdAction::Container:
      InitChildCtrl(windowed);
      break;
    // Items need xcRadioButton and the group box needs xcGroupBox; either may happen without the
    // other.
    case TThirdAction::RadioGroup:
      if (have.Contains(xcRadioButton)) items(TControlSkinKind::RadioButton, 2);
      if (have.Contains(xcGroupBox)) attach(TControlSkinKind::GroupBox, 0);
      break;
    case TThirdAction::CheckGroup:
      if (have.Contains(xcRadioButton)) items(TControlSkinKind::CheckBox, 1);
      if (have.Contains(xcGroupBox)) attach(TControlSkinKind::GroupBox, 0);
      break;
  }
  return true;
}

// --- Bare windows ------------------------------------------------------------------------------

void TVuvAdidForm::InitHwndControls(HWND Window) {
  // Walks the direct children in z-order and passes only windows with the WS_CHILD style; the
  // Dialog and PanelWindow rows recurse.
  if (!Window || !FSkinData) return;
  for (HWND child = GetTopWindow(Window); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetWindowLongPtrA(child, GWL_STYLE) & WS_CHILD) AddControlh(child);
}

// The callback catches every exception, since none may cross the system's enumeration. Returning
// TRUE keeps the walk going.
BOOL CALLBACK TVuvAdidForm::EnumControl(HWND Window, LPARAM SkinForm) {
  try {
    reinterpret_cast<TVuvAdidForm*>(SkinForm)->AddControlh(Window);
  } catch (...) {
    // A window that cannot be skinned stays as it is; the walk goes on.
  }
  return TRUE;
}

// Windows already skinned are skipped. The class name, at most 99 characters, is lowered for the
// table. A window with no row, or with a missing member, stays as it is.
void TVuvAdidForm::AddControlh(HWND Window) {
  if (!Window || !FSkinData || Lookupcontrol(Window)) return;
  char name[100] = {};
  GetClassNameA(Window, name, sizeof name);
  const String lower = LowerCase(String(name));
  const LONG style = static_cast<LONG>(GetWindowLongPtrA(Window, GWL_STYLE));
  const THwndRule* rule = FindHwndRule(lower);
  if (!rule) return;
  const TSkinControlTypes have = FSkinData->SkinControls;
  if (!((rule->Needs * have) == rule->Needs)) return;

  auto attach = [&](TControlSkinKind Kind, HWND Target) {
    // The skin is created with the form as its component and bound by handle to Target; for a
    // ComboBoxEx that is its first child window.
    CreateControlSkin(Kind, this)->Inithwnd(Target, FSkinData, FControlCanvas.get(), this);
  };
  // Only a window that belongs to a framework control takes the face colour.
  auto faceColour = [&] {
    if (TControl* control = FindControlx(Window))
      control->SetColor(FSkinData->Colors[csButtonFace]);
  };
  switch (rule->Action) {
    case THwndAction::Attach:
      attach(rule->Kind, Window);
      break;
    case THwndAction::Button: {
      TControlSkinKind kind{};
      TSkinControlType needs{};
      if (ButtonStyleKind(style, kind, needs) && have.Contains(needs)) attach(kind, Window);
      break;
    }
    case THwndAction::ComboBox:
      // The low two style bits give the combo type: CBS_SIMPLE 1, CBS_DROPDOWN 2, CBS_DROPDOWNLIST
      // 3. Only the simple type stays unskinned.
      if ((style & 3) != CBS_SIMPLE) attach(rule->Kind, Window);
      break;
    case THwndAction::ComboBoxEx:
      if (HWND first = GetWindow(Window, GW_CHILD)) attach(rule->Kind, first);
      break;
    case THwndAction::Sizer:
      if (!(style & WS_TABSTOP)) attach(rule->Kind, Window);
      break;
    case THwndAction::Dialog:
      if (!(style & WS_TABSTOP)) {
        InitHwndControls(Window);
        attach(rule->Kind, Window);
      }
      break;
    case THwndAction::PanelWindow:
      InitHwndControls(Window);
      faceColour();
      break;
    case THwndAction::SilentPanel:
      faceColour();
      break;
    case THwndAction::TabControl:
      if (!(style & TCS_OWNERDRAWFIXED)) attach(rule->Kind, Window);
      break;
    case THwndAction::Nothing:
      break;
  }
}

// Linear search returning the first skin bound to the handle.
TSkinControl* TVuvAdidForm::Lookupcontrol(HWND Window) {
  for (int i = 0; i < FControls->Count(); ++i) {
    auto* skin = static_cast<TSkinControl*>(FControls->Get(i));
    if (skin->FHandle == Window) return skin;
  }
  return nullptr;
}

// --- The list ----------------------------------------------------------------------------------

bool TVuvAdidForm::AddControlList(TSkinControl* Control) {
  // Returns false only when it adds the skin. No list, or a skin already present, returns true,
  // which AddComp reads as "do not initialise".
  if (!FControls) return true;
  if (FControls->IndexOf(Control) >= 0) return true;
  FControls->Add(Control);
  return false;
}

// Searches from the end and removes one entry only.
void TVuvAdidForm::DeleteControl(TSkinControl* Control) {
  if (!FControls) return;
  for (int i = FControls->Count() - 1; i >= 0; --i) {
    if (FControls->Get(i) == Control) {
      FControls->Delete(i);
      return;
    }
  }
}

// Goes backwards because a destroyed skin's destructor removes it from the list. The count check
// guards against the list shrinking by more than one.
void TVuvAdidForm::DeleteSkinDeleted() {
  if (!FControls) return;
  for (int i = FControls->Count() - 1; i >= 0; --i) {
    if (i >= FControls->Count()) continue;
    auto* skin = static_cast<TSkinControl*>(FControls->Get(i));
    if (skin->FStatus == SkinControlDestroyed) delete skin;  // takes itself off the list
  }
}

// Takes the first skin until the list is empty, and does not unsubclass destroyed skins again.
// DeleteControl runs before delete so the list always shrinks.
void TVuvAdidForm::DeleteControls() {
  if (!FControls) return;
  while (FControls->Count() > 0) {
    auto* skin = static_cast<TSkinControl*>(FControls->First());
    // Only the form skin's own handlers: an application's stay on its tool bar.
    if (auto* bar = dynamic_cast<TToolBar*>(skin->FControl)) InitToolBar(bar, false);
    if (skin->FStatus != SkinControlDestroyed) skin->Unsubclass();
    DeleteControl(skin);
    delete skin;
  }
  FControls->Clear();
  ReleaseToolbarMenus();
}

// The toolbar cache is cleared even when there is no list.
void TVuvAdidForm::SkinChangeControls() {
  ClearToolbarCache();
  if (!FControls) return;
  for (int i = 0; i < FControls->Count(); ++i)
    static_cast<TSkinControl*>(FControls->Get(i))->SkinChange();
}

// WParam carries the window's handle. The last skin bound to it is dropped and replaced through
// InitScrollbar, as a ListView skin if it was a list view skin, else as a Scrollbar skin.
void TVuvAdidForm::WMReCreateWnd(TMessage& Message) {
  if (!FControls) return;
  const HWND window = reinterpret_cast<HWND>(Message.WParam);
  for (int i = FControls->Count() - 1; i >= 0; --i) {
    auto* skin = static_cast<TSkinControl*>(FControls->Get(i));
    if (skin->FHandle != window) continue;
    TControl* control = skin->FControl;
    const bool listView = ClassIs(skin, "TSKINLISTVIEW");
    DeleteControl(skin);
    delete skin;
    if (control)
      AttachSkin(this, control, listView ? TControlSkinKind::ListView : TControlSkinKind::Scrollbar,
                 TSkinAttach::InitScrollbar, false, 0, -1);
    return;
  }
}
