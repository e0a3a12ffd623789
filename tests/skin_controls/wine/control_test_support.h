// Shared pieces of the control skin tests: a form-skin stand-in and a host window.
#pragma once

#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Forms.h"
#include "SkinFormLink.h"

namespace ctltest {

// Keeps the list a form skin keeps, and nothing else.
class TFakeFormLink : public TSkinFormLink {
 public:
  bool AddControlList(TSkinControl* Control) override {
    ++Adds;
    if (std::find(Listed.begin(), Listed.end(), Control) != Listed.end()) return true;
    Listed.push_back(Control);
    return false;
  }
  void DeleteControl(TSkinControl* Control) override {
    auto at = std::find(Listed.rbegin(), Listed.rend(), Control);
    if (at != Listed.rend()) Listed.erase(std::next(at).base());
  }
  HWND FormHandle() const override { return Window; }
  int FormState() const override { return 1; }
  TCanvas* ControlCanvas() const override { return nullptr; }
  TComponent* FormComponent() override { return nullptr; }

  std::vector<TSkinControl*> Listed;
  int Adds = 0;
  HWND Window = nullptr;
};

// A hidden top-level form that hosts the controls under test.
inline std::unique_ptr<TForm> MakeHostForm() {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 300, 200);
  form->HandleNeeded();
  return form;
}

}  // namespace ctltest
