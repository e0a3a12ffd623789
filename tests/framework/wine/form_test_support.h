// Forms the framework's control tests build: read from a form description, or a bare host for
// controls made in code; and the window class a control's window was made under.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "Forms.h"

namespace voded::test {

// A form read from Text, its window made but not shown.
inline std::unique_ptr<TForm> FormFrom(const char* Text) {
  auto form = std::make_unique<TForm>(nullptr);
  form->ReadFormText(Text);
  form->HandleNeeded();
  return form;
}

// A form read from Text and shown without taking the activation, for tests that click on it.
inline std::unique_ptr<TForm> ShownFormFrom(const char* Text) {
  auto form = FormFrom(Text);
  ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
  return form;
}

// An empty 300 x 200 form with its window, for controls made in code.
inline std::unique_ptr<TForm> HostForm() {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 300, 200);
  form->HandleNeeded();
  return form;
}

inline std::string WindowClass(HWND Window) {
  char name[64] = {};
  GetClassNameA(Window, name, sizeof name);
  return name;
}

}  // namespace voded::test
