// TSkinManage: the frames of MDI children following the maximised state, and the services
// the skin data components ask for.
#include "SkinManager.h"

#include "Forms.h"
#include "SkinManagerParts.h"

using namespace managerparts;

// ---------------------------------------------------------------------------------------------
// MDI

void TSkinManage::SetMDIClient(HWND Client, TCustomForm* Form) {
  FMDIClient = Client;
  FMDIForm = Form;
}

void TSkinManage::SetMDIMax(bool Value) {
  if (Value == (FMDIMaximized != 0)) return;
  FMDIMaximized = Value ? 1 : 0;
  if (MainSkinData && MainSkinData->Options.Contains(xoMDIChildBorder)) return;
  FollowMDIMax(Value);
}

void TSkinManage::SetMDIMax2(bool Value) {
  if (Value == (FMDIMaximized != 0)) return;
  FMDIMaximized = Value ? 1 : 0;
  FollowMDIMax(Value);
  TVuvAdidForm::SkinAddLog(Value ? "***** SetMdiMax True" : "***** SetMdiMax Flase");
}

TVuvAdidForm* TSkinManage::LiveSkinForm(HWND Window) const {
  TVuvAdidForm* form = FindSkinForm(Window);
  return form && form->FState != fsDestroyed && form->FState != fsDestroying ? form : nullptr;
}

void TSkinManage::FollowMDIMax(bool Value) {
  if (!Lists) return;
  // Changing a region or a style sends messages to the child, whose procedure may destroy
  // windows, and the hooks may then free their entries: each child is found again by its
  // window before every step.
  std::vector<HWND> children;
  for (TVuvAdidForm* form : Lists->Forms)
    if (form->FFormStyle == sfsMDIChild && form->FSkinFrame && form->FState != fsDestroyed)
      children.push_back(form->FHandle);
  for (HWND child : children) {
    TVuvAdidForm* form = LiveSkinForm(child);
    if (!form) continue;
    if (Value) {
      // Behind a maximised child every child stands unframed: no region cuts it.
      if (form->FRegionSet) form->Uncropwindow();
      if ((form = LiveSkinForm(child)) != nullptr) form->EnableSysbtn(true);
      continue;
    }
    form->GetWindowstate();
    if (form->FWindowState != swsNormal) {
      // The maximised child and the minimised ones keep the system's caption style.
      form->EnableSysbtn(true);
      continue;
    }
    form->Cropwindow();
    if (!(form = LiveSkinForm(child))) continue;
    const bool cropped = form->FRegionSet != 0;
    form->EnableSysbtn(false);
    if (!cropped && LiveSkinForm(child)) TVuvAdidForm::RePaint(child);
  }
}

void TSkinManage::SetCaption() {
  if (!Lists) return;
  for (TVuvAdidForm* form : Lists->Forms)
    if (form->FFormStyle == sfsMDIChild) {
      LONG_PTR style = GetWindowLongPtrA(form->FHandle, GWL_STYLE);
      SetWindowLongPtrA(form->FHandle, GWL_STYLE, style | WS_CAPTION);
    }
}

int TSkinManage::GetMDIChildNum() const {
  if (!Lists) return 0;
  return static_cast<int>(std::count_if(Lists->Forms.begin(), Lists->Forms.end(),
                                        [](auto* f) { return f->FFormStyle == sfsMDIChild; }));
}

// ---------------------------------------------------------------------------------------------
// Services for the skin data components

void TSkinManage::SkinForm(HWND Window) {
  ForceAdd = 1;
  AddForm(Window);
  ForceAdd = 0;
}

void TSkinManage::SkinOwnerForm(TComponent* Owner) {
  auto* form = dynamic_cast<TCustomForm*>(Owner);
  if (!form) return;
  ForceAdd = 1;
  ActiveForm(form);
  ForceAdd = 0;
}

void TSkinManage::ReskinForm(HWND Window) {
  ReskinWindow = Window;
  SetAction(saReskin, 250);
}

void TSkinManage::DeleteSysbtn() {
  if (!Lists) return;
  for (TVuvAdidForm* form : Lists->Forms)
    if (form->FSkinData == PendingSkinData) form->DeleteSysbtn();
}

namespace {
TVuvAdidForm* SkinOfControl(TSkinManage& Manager, TControl* Form) {
  auto* window = dynamic_cast<TWinControl*>(Form);
  if (!window || !window->HandleAllocated()) return nullptr;
  return Manager.FindSkinForm(window->Handle());
}
}  // namespace

void TSkinManage::AddNestForm(TControl* HostForm, TControl* NestedForm) {
  TVuvAdidForm* skin = SkinOfControl(*this, HostForm);
  auto* nested = dynamic_cast<TWinControl*>(NestedForm);
  if (skin && nested) skin->InitNestform(nested);
}

void TSkinManage::UpdateSkinControl(TControl* Form, TControl* Control) {
  TVuvAdidForm* skin = SkinOfControl(*this, Form);
  if (!skin) return;
  auto* root = dynamic_cast<TWinControl*>(Control ? Control : Form);
  if (root) skin->InitControls(root);
}

void TSkinManage::DeleteGraphicControl(TControl* Form, TControl* Control) {
  TVuvAdidForm* skin = SkinOfControl(*this, Form);
  if (!skin || !Control) return;
  (void)Control;  // graphic-control skins come with their control-skin units
}

void TSkinManage::UpdateMenu(TControl* Form) {
  TVuvAdidForm* skin = SkinOfControl(*this, Form);
  if (!skin) return;
  skin->InitMainMenu(true);
  skin->InitPopMenu(true);
}

void TSkinManage::UpdateMainMenus() {
  if (!Lists) return;
  for (TVuvAdidForm* form : Lists->Forms)
    if (form->FMenuBar && form->FState != fsDestroyed) form->UpdateMainMenu();
}
