// ControlSkins: the control skin kinds the form skin hands out, and how each is made.
//
// Control discovery decides a kind per control; the kind's unit registers the class that
// skins it. A kind with no painter of its own is served by the base TSkinControl, which
// answers the skinned-query, tracks the state and paints nothing of its own.
#pragma once

#include "Winsubclass.h"

enum class TControlSkinKind {
  Button,       // TSkinButton
  BitButton,    // TSkinBitButton
  SpeedButton,  // TSkinSpeedButton
  MenuButton,   // TSkinMenuButton
  CheckBox,     // TSkinCheckBox
  RadioButton,  // TSkinRadioButton
  ObjImage,     // TSkinObjImage
  Scrollbar,    // TSkinScrollbar
  ScControl,    // TSkinScControl
  Edit,         // TSkinEdit
  ComBox,       // TSkinComBox
  DateTime,     // TSkinDateTime
  Tab,          // TSkinTab
  Tab31,        // TSkinTab31
  TabSheet,     // TSkinTabSheet
  TabBtn,       // TSkinTabBtn
  AdvPage,      // TSkinAdvPage
  Box,          // TSkinBox
  BoxH,         // TSkinBoxH
  GroupBox,     // TSkinGroupBox
  StatusBar,    // TSkinStatusBar
  Sizer,        // TSkinSizer
  Progress,     // TSkinProgress
  TrackBar,     // TSkinTrackBar
  UpDown,       // TSkinUpDown
  Header,       // TSkinHeader
  ListView,     // TSkinListView
  MP,           // TSkinMP
  Toolbar,      // TSkinToolbar
  TransObj,     // TSkinTransObj
};

// The class name of the kind's control skin ("TSkinButton", ...).
const char* ControlSkinClassName(TControlSkinKind Kind);

// Makes a control skin of Kind owned by Owner. Variant carries the one setting some kinds
// take at creation: the image mode of TSkinObjImage (1 check box, 2 radio button, 3 other
// vendor's check box), the page style of TSkinAdvPage, 1 for a bit button whose picture is
// the "PngImage" property; 0 otherwise.
using TControlSkinCreator = TSkinControl* (*)(TControlSkinKind Kind, TComponent* Owner,
                                              int Variant);

// Replaces the kind's creator; nullptr goes back to the kind's own painter (the base control
// skin for kinds without one).
// Returns the creator registered before.
TControlSkinCreator RegisterControlSkin(TControlSkinKind Kind, TControlSkinCreator Creator);
TSkinControl* CreateControlSkin(TControlSkinKind Kind, TComponent* Owner, int Variant = 0);
