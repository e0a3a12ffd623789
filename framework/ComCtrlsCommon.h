// What the common-control wrappers share: the class registration and a few names.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <vector>

#include "Controls.h"

// Registers the common control classes of Classes (ICC_* flags) once per process.
void EnsureCommonControl(DWORD Classes);

class TImageList;
using TCustomImageList = TImageList;
using TRect = RECT;

// The items of a common control that the control owns and shows (status panels, header
// sections, list columns), handed out as their own class; Update, overridden, tells the
// control of each change.
template <class TItem, class TOwnerControl>
class TControlItems : public TOwnedCollection {
 public:
  explicit TControlItems(TOwnerControl* Control)
      : TOwnedCollection(Control, TItem::StaticClass()), FControl(Control) {}
  TItem* Add() { return static_cast<TItem*>(TCollection::Add()); }
  TItem* Items(int Index) const { return static_cast<TItem*>(TCollection::Items(Index)); }

 protected:
  TOwnerControl* Control() const { return FControl; }

 private:
  TOwnerControl* FControl;
};
