// TSkinManage: which windows are skinned, with which component, and making their form skins.
#include "SkinManager.h"

#include "Forms.h"
#include "SkinManagerParts.h"

using namespace managerparts;

// True only for a WS_CHILD window without WS_EX_MDICHILD whose parent's class is not "mdiclient",
// compared case-insensitively; AddForm refuses such windows unless ForceAdd is set.
bool TSkinManage::NestedForm(HWND Window) {
  const LONG_PTR style = GetWindowLongPtrA(Window, GWL_STYLE);
  const LONG_PTR exStyle = GetWindowLongPtrA(Window, GWL_EXSTYLE);
  if (!(style & WS_CHILD) || (exStyle & WS_EX_MDICHILD)) return false;
  return Lower(WindowClassName(GetParent(Window))) != "mdiclient";
}

TControl* TSkinManage::FindTForm(HWND Window) {
  if (!Window) return nullptr;
  if (Screen) {
    // Only forms whose handle is already allocated are compared, so the search never makes a form
    // create its window.
    for (int i = 0; i < Screen->FormCount(); ++i) {
      TCustomForm* form = Screen->Forms(i);
      if (form->HandleAllocated() && form->Handle() == Window) return form;
    }
  }
  return FindControlx(Window);
}

TVuvAdidForm* TSkinManage::FindSkinForm(HWND Window) const {
  if (!Lists || !Window) return nullptr;
  for (TVuvAdidForm* form : Lists->Forms)
    if (form->FHandle == Window) return form;
  return nullptr;
}

// Choice in order: an sfOnlyThisForm component whose owner has this handle, then for
// "tmessageform" or "#32770" an sfDialog one, then an sfMainform one, then the first registered.
// Within each step the last match wins, e.g. sfMainform components A then B yield B.
TSkinData* TSkinManage::FindSkindata(HWND Window) const {
  if (!Lists) return nullptr;
  const std::vector<TSkinData*>& datas = Lists->SkinDatas;
  TSkinData* found = nullptr;
  for (TSkinData* data : datas) {
    if (data->SkinFormtype != sfOnlyThisForm) continue;
    auto* owner = dynamic_cast<TWinControl*>(data->Owner());
    if (owner && owner->HandleAllocated() && owner->Handle() == Window) found = data;
  }
  if (found) return found;
  const String name = Lower(WindowClassName(Window));
  if (name == "tmessageform" || name == "#32770") {
    for (TSkinData* data : datas)
      if (data->SkinFormtype == sfDialog) found = data;
    if (found) return found;
  }
  for (TSkinData* data : datas)
    if (data->SkinFormtype == sfMainform) found = data;
  if (found) return found;
  return datas.empty() ? nullptr : datas.front();
}

bool TSkinManage::OnBeforeSkin(HWND Window, const String& ClassName) {
  // Without a main component every window passes; otherwise preview-named classes (unless
  // xoPreview), dialogs styled DS_SETFOREGROUND and a DoFormSkin veto are refused.
  if (!MainSkinData) return true;
  if (!MainSkinData->Options.Contains(xoPreview) &&
      Lower(ClassName).find("preview") != String::npos)
    return false;
  if (ClassName == "#32770" && (GetWindowLongPtrA(Window, GWL_STYLE) & DS_SETFOREGROUND))
    return false;
  bool doSkin = true;
  MainSkinData->DoFormSkin(Window, ClassName, doSkin);
  return doSkin;
}

bool TSkinManage::AddForm(HWND Window) {
  if (!FEnabled || !Lists || !IsWindow(Window)) return false;
  // Entries marked destroyed are freed first, so a handle reused by a new window is not mistaken
  // for one already skinned.
  DeleteDeleted();
  if (AnswersSkinQuery(Window)) return false;
  if (FindSkinForm(Window)) return false;

  TControl* control = FindTForm(Window);
  // Looked up before the nested check because the framework form decides, further down, between
  // InitTform and InitDlg.
  if (!ForceAdd && NestedForm(Window)) return false;

  const String className = WindowClassName(Window);
  auto* form = dynamic_cast<TCustomForm*>(control);
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(Window, GWLP_HINSTANCE));
  // A window with no framework form is skinned only when it belongs to this module's instance or
  // has the dialog class.
  if (!form && instance != myinstance() && className != "#32770") return false;

  RECT rect{};
  GetWindowRect(Window, &rect);
  const bool mdiChild = (GetWindowLongPtrA(Window, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
  // A zero-area window, e.g. 0 by 300 pixels, is skipped unless it is an MDI child.
  if ((rect.right - rect.left) * (rect.bottom - rect.top) == 0 && !mdiChild) return false;

  if (form && form->Tag() == 99) return false;
  if (className.find("TcxPopupEditPopupWindow") != String::npos || className == "TApplication")
    return false;
  if (!OnBeforeSkin(Window, className)) return false;

  TSkinData* data = FindSkindata(Window);
  if (!data || data->Empty) return false;
  // An event handler above may have destroyed the window.
  if (!IsWindow(Window)) return false;

  auto* skin = new TVuvAdidForm(form);
  skin->FHandle = Window;
  skin->FManagerId = Id;
  skin->FFormName = className;
  // The entry is listed before the set-up runs: a window destroyed by its own handlers while
  // being set up finds its entry and drops it.
  Forms().push_back(skin);
  try {
    if (form)
      skin->InitTform(data, form);
    else
      skin->InitDlg(data);
  } catch (...) {
    // On a set-up failure the entry is unlisted, its procedure restored and freed before the
    // exception goes on.
    DropForm(skin);
    skin->FState = fsDestroying;
    skin->UnSubclass3();
    delete skin;
    throw;
  }
  // A handler run during the set-up may have destroyed the window, or the form with its skin.
  if (std::find(Forms().begin(), Forms().end(), skin) == Forms().end()) return false;
  if (!IsWindow(Window)) {
    DropForm(skin);
    skin->FState = fsDestroying;
    skin->UnSubclass3();
    delete skin;
    return false;
  }
  PostMessageA(Window, CN_SkinActive, 0, 1000);
  return true;
}

void TSkinManage::ActiveForm(TCustomForm* Form) {
  // Only forms already visible and holding a handle count, and top-level ones only.
  if (!Form || !Form->Visible() || !Form->HandleAllocated()) return;
  HWND window = Form->Handle();
  if (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) return;
  AddForm(window);
}
