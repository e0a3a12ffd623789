// ControlMapping: which control skin a control gets, as tables.
//
// Three tables: framework controls by class (the class or an ancestor of that name, or the
// exact class name), the kinds of the skin data's Skin3rd list, and bare windows by window
// class. Each row names the SkinControls members it needs and what happens; the form skin's
// discovery (FormControls.cpp) walks them.
#pragma once

#include <vector>

#include "ControlSkins.h"
#include "Vuvadiddata.h"

// How a control skin attaches.
enum class TSkinAttach { Init, InitScrollbar, InitGraphicControl, Inithwnd };

// What a rule does beyond (or instead of) attaching one control skin of its kind.
enum class TMappingAction {
  Attach,              // one control skin of Kind
  TabControl,          // page controls by Style, other tab controls in mode 2
  ToolButtonMenu,      // a tool button's menu item is owner-drawn; no control skin
  CoolBarBands,        // the bands take the face colour; no control skin
  Children,            // only the child controls are skinned
  ChildrenThenAttach,  // the child controls, then the control itself
  RadioGroup,          // a radio button skin per item, then a group box skin
  AttachThenChildren,  // the control, then every child through AddComp without owner
  ToolBar,             // flat, then a box skin
  DateTimePicker,      // an edit skin for up-down or time pickers, else a date picker skin
  BitBtn,              // a bit button skin with xcBitBtn; without it nothing at all
  NumButtonsEdit,      // by "NumButtons": 1 combo box, 0 edit by handle, else nothing
  Frame,               // the frame's own controls; no control skin
  EmbeddedForm,        // a box skin, then the form's own controls
  Nothing,             // matched: stays unskinned
};

// How a rule matches a framework control.
enum class TMatchBy {
  Ancestor,       // the control's class or an ancestor has one of the names
  ClassName,      // the control's class name is one of the names
  ScrollControl,  // IsScrollControl holds
};

// Besides the SkinControls members, what must hold for a rule to apply.
enum class TMappingGate { None, Tabs, SkinFrame };

struct TControlRule {
  int Number;
  TMatchBy Match;
  const char* Names;  // upper case, "|" between names
  TSkinControlTypes Needs;
  TMappingGate Gate;
  TMappingAction Action;
  TControlSkinKind Kind;
  TSkinAttach Attach;
  bool ChangeColor;
  int Variant;  // see CreateControlSkin
  int Mode;     // FMode of the new control skin; -1 leaves it
};

// The rules for framework controls, in the order they are tried.
const std::vector<TControlRule>& ControlRules();

// True when Object's class, or one of its ancestors, is called UpperName (any case).
bool ClassIs(const TObject* Object, const char* UpperName);
// True when Name (upper case) is one of the "|"-separated Names.
bool NameIn(const String& Name, const char* Names);

// The first rule whose class test, members and gate hold (nullptr: none).
struct TMappingContext {
  TSkinControlTypes SkinControls;
  bool HasTabs = false;
  bool SkinFrame = false;
  bool ScrollControl = false;
};
const TControlRule* MatchControlRule(const TObject* Control, const String& UpperClassName,
                                     const TMappingContext& Context);

// --- Skin3rd kinds

enum class TThirdAction {
  Nothing,             // "nil", or a kind that needs nothing to stay unskinned
  Attach,              // one control skin of Kind
  Edit,                // DoSkinEdit
  TransparentAttach,   // "Transparent" := "True", then attach
  BitBtn,              // a menu button for a drop-down cxButton, else a bit button
  AttachThenChildren,  // attach, then InitChildCtrl
  EmbedScrollbar,      // scroll bar skins for the children
  Container,           // InitChildCtrl
  RadioGroup,          // radio items, then a group box
  CheckGroup,          // check items, then a group box
};

struct TThirdPartyKind {
  const char* Kind;  // lower case
  TSkinControlTypes Needs;
  TMappingGate Gate;
  TThirdAction Action;
  TControlSkinKind Skin;
  TSkinAttach Attach;
  bool ChangeColor;
  int Variant;
  int Mode;
};

const std::vector<TThirdPartyKind>& ThirdPartyKinds();
// The kind of the first Skin3rd line for ClassName: the lowered line must begin with the
// lowered class name and "="; the kind is the text after the first "=", at most 50
// characters, lowered. False when no line matches.
bool FindSkin3rdKind(TStrings* Lines, const String& ClassName, String& Kind);

// --- Bare windows

enum class THwndAction {
  Attach,       // one control skin of Kind, by handle
  Button,       // by the button style
  ComboBox,     // not a simple combo box
  ComboBoxEx,   // the first child window
  Sizer,        // a scroll bar without WS_TABSTOP
  Dialog,       // without WS_TABSTOP: the children, then a box skin
  PanelWindow,  // the children; a framework panel takes the face colour
  SilentPanel,  // a framework panel takes the face colour
  TabControl,   // without TCS_OWNERDRAWFIXED
  Nothing,
};

struct THwndRule {
  const char* ClassNames;  // lower case, "|" between names
  TSkinControlTypes Needs;
  THwndAction Action;
  TControlSkinKind Kind;
};

const std::vector<THwndRule>& HwndRules();
// The row for a lower-case window class name (nullptr: none).
const THwndRule* FindHwndRule(const String& LowerClassName);

// The control skin a push-button-class window gets by its style, and the member it needs;
// false when it gets none (owner-drawn, group box, bitmap).
bool ButtonStyleKind(LONG Style, TControlSkinKind& Kind, TSkinControlType& Needs);
