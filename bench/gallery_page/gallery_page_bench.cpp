// Under Wine: one full repaint of the gallery's controls page (frame, client, every child,
// updated at once), skinned by the default skin and then with the skin switched off, in the
// same process; prints both and their ratio.
#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "Forms.h"
#include "GdiHandles.h"
#include "SkinFaces.h"
#include "SkinManager.h"
#include "gallery_form.h"
#include "wine_timing.h"

namespace {

// Pumps for a while so that deferred skinning work (requests on the manager's timer, control
// skins attached on activation) is done before measuring.
void Settle(DWORD Ms) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < Ms) {
    Application->ProcessMessages();
    Sleep(5);
  }
}

bool Skinned(HWND Window) {
  TVuvAdidForm* skin = SkinManager ? SkinManager->FindSkinForm(Window) : nullptr;
  return skin && skin->FState == fsSkinned;
}

void Repaint(HWND Window) {
  RedrawWindow(Window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

}  // namespace

int main() {
  try {
    Application->Initialize();
    auto* form = new TGalleryForm(Application);
    form->Show();
    TForm* page = form->OpenControlsPage();
    SetForegroundWindow(page->Handle());
    Settle(1500);
    const HWND window = page->Handle();
    if (!Skinned(window)) {
      std::printf("the controls page was not skinned\n");
      return 1;
    }
    const std::uint64_t composed = SkinFaces().Composed();
    const double skinned =
        voded::bench::Run("controls page repaint, skinned", 20, [&] { Repaint(window); });
    std::printf("faces composed per skinned repaint: %.1f\n",
                static_cast<double>(SkinFaces().Composed() - composed) / (20 * 5 + 3));
    // Wine's GetGuiResources answers 0: the framework's own count of the handles it owns.
    std::printf(
        "skinned: %d GDI objects held by the framework's owners; face cache %zu faces, "
        "%zu bytes\n",
        LiveGdiObjects(), SkinFaces().Count(), SkinFaces().Bytes());
    form->SkinData1->SetActive(false);
    Settle(1000);
    const double plain =
        voded::bench::Run("controls page repaint, skin off", 20, [&] { Repaint(window); });
    std::printf("ratio skinned / skin off: %.2fx\n", plain > 0 ? skinned / plain : 0.0);
    delete form;
  } catch (Exception& e) {
    std::printf("failed: %s\n", e.Message().c_str());
    return 1;
  }
  return 0;
}
