// Control discovery and assignment: placeholders until the control skins' unit fills them in.
#include "Vuvadidform.h"

void TVuvAdidForm::InitControls(TWinControl*) {}
void TVuvAdidForm::InitControlA(TWinControl*) {}
void TVuvAdidForm::InitChildCtrl(TWinControl*) {}
void TVuvAdidForm::AddComp(TControl*, TWinControl*) {}
bool TVuvAdidForm::Find3rdControl(const String&, TControl*) {
  return false;
}
void TVuvAdidForm::DisableControl(TControl*) {}
bool TVuvAdidForm::FindSkinComp(TControl*) {
  return false;
}
bool TVuvAdidForm::FindSkinComp2(TWinControl*) {
  return false;
}
void TVuvAdidForm::InitNestform(TWinControl*) {}
void TVuvAdidForm::DoSkinEdit(TWinControl*) {}
bool TVuvAdidForm::IsScrollControl(TComponent*) {
  return false;
}
void TVuvAdidForm::InitHwndControls(HWND) {}
void TVuvAdidForm::AddControlh(HWND) {}
TSkinControl* TVuvAdidForm::Lookupcontrol(HWND) {
  return nullptr;
}
BOOL CALLBACK TVuvAdidForm::EnumControl(HWND, LPARAM) {
  return TRUE;
}
bool TVuvAdidForm::AddControlList(TSkinControl* Control) {
  if (FControls->IndexOf(Control) >= 0) return true;
  FControls->Add(Control);
  return false;
}
void TVuvAdidForm::DeleteControl(TSkinControl* Control) {
  if (FControls) FControls->Remove(Control);
}
void TVuvAdidForm::DeleteSkinDeleted() {}
void TVuvAdidForm::DeleteControls() {
  if (FControls) FControls->Clear();
}
void TVuvAdidForm::WMReCreateWnd(TMessage&) {}
void TVuvAdidForm::SkinChangeControls() {}
