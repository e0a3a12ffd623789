// Skin data components on the default skin, windows to admit, and a message pump for the skin
// manager's tests.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Forms.h"
#include "SkinManager.h"
#include "Vuvadiddata.h"

namespace managertest {

// The default skin's package (the stored blob without its count); empty when missing.
const std::string& DefaultSkinPackage();

// A component on the default skin, started as reading its form would start it (Loaded):
// the first one creates the module's manager.
// Configure runs before Loaded.
TSkinData* StartSkinData(TComponent* Owner, TSkinFormType Type = sfMainform, bool Active = true,
                         const std::function<void(TSkinData*)>& Configure = {});

// Handles every message waiting now.
void Pump();
// Pumps until Done() or the shared hang bound has passed (a bound against hangs only).
bool PumpUntil(const std::function<bool()>& Done);
// Pumps for roughly Ms milliseconds.
void PumpFor(int Ms);

// A window class of this module whose procedure is DefWindowProc, registered once.
const char* PlainClass();
// The same, under a class name of the caller's choice (registered on first use).
const char* RegisterPlainClass(const char* Name);

// A form of the framework with a caption and a size, shown and activated.
std::unique_ptr<TForm> ShowForm(int Tag = 0);

// Every test starts with no manager and no components, and leaves none.
class ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Owns the components the test starts; destroying it destroys the manager.
  std::unique_ptr<TComponent> Holder;
};

}  // namespace managertest
