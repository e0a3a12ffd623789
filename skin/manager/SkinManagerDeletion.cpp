// TSkinManage: letting go of form skins, at once or deferred until their windows are done.
#include "SkinManager.h"

#include <functional>

#include "SkinManagerParts.h"

using namespace managerparts;

void TSkinManage::DropForm(TVuvAdidForm* Form) {
  if (Lists) Remove(Lists->Forms, Form);
}

void TSkinManage::FormDestroyed() {
  // A watched thread's window announces its destruction at HCBT_DESTROYWND, which can reach
  // this thread before the window's WM_NCDESTROY has marked its skin: purge again now.
  if (FWindow) PostMessageA(FWindow, WM_MANAGER_PURGE, 0, 0);
}

void TSkinManage::DeleteForm2(HWND Window) {
  if (!Lists) return;
  auto& forms = Lists->Forms;
  for (auto it = forms.rbegin(); it != forms.rend(); ++it)
    if ((*it)->FHandle == Window) {
      forms.erase(std::next(it).base());
      return;
    }
}

std::vector<TVuvAdidForm*> TSkinManage::TakeEntries(
    const std::function<bool(TVuvAdidForm*)>& Take) {
  std::vector<TVuvAdidForm*> taken;
  if (!Lists) return taken;
  auto& forms = Lists->Forms;
  for (size_t i = forms.size(); i-- > 0;)
    if (Take(forms[i])) {
      taken.push_back(forms[i]);
      forms.erase(forms.begin() + static_cast<std::ptrdiff_t>(i));
    }
  return taken;
}

void TSkinManage::DeleteDeleted() {
  if (FRunState == 4) return;
  for (TVuvAdidForm* form : TakeEntries(
           [this](TVuvAdidForm* F) { return F->FState == fsDestroyed && F->FManagerId == Id; }))
    delete form;
}

void TSkinManage::DeleteForm3() {
  if (FRunState == 4) return;
  for (TVuvAdidForm* form : TakeEntries([](TVuvAdidForm* F) { return F->FState == fsDestroyed; }))
    delete form;
}

bool TSkinManage::DeleteForm(HWND Window) {
  if (FRunState == 4) return false;
  TVuvAdidForm* form = FindSkinForm(Window);
  if (!form || !form->FForm) return false;
  form->FState = fsDestroying;
  form->UnSubclass();
  DropForm(form);
  delete form;
  return true;
}

void TSkinManage::DeleteAllForms() {
  FEnabled = 0;
  for (TVuvAdidForm* form : TakeEntries([this](TVuvAdidForm* F) { return F->FManagerId == Id; })) {
    form->UnSubclass3();
    delete form;
  }
}

void TSkinManage::DeleteSubForm(HINSTANCE Module) {
  (void)Module;  // entries are recognised by the manager that made them
  for (TVuvAdidForm* form : TakeEntries([this](TVuvAdidForm* F) { return F->FManagerId == Id; })) {
    // The module's code goes away with it: the window gets its procedure back now, whether a
    // framework form of that module or a plain dialog owns the entry.
    form->FState = fsDestroying;
    form->UnSubclass3();
    if (TCustomForm* owner = form->FForm)
      delete owner;  // frees the entry with its other components
    else
      delete form;
  }
}

void TSkinManage::RemoveSkin(TVuvAdidForm* Form) {
  HWND window = Form->FHandle;
  Form->UnSubclass();
  TVuvAdidForm::RePaint(window);
  DropForm(Form);
  delete Form;
}
