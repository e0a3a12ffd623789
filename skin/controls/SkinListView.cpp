// TSkinListView: a list view's scroll bars and its header skinned.
#include <windows.h>

#include <commctrl.h>

#include "SkinLists.h"

VODED_CLASS(TSkinListView)

TSkinListView::~TSkinListView() {
  // Owned, so freed with this skin; gone first, it takes itself off the form skin's list.
  delete FHeader;
}

void TSkinListView::InitScrollbar(TControl* Control, TSkinData* SkinData, TCanvas* Canvas,
                                  TSkinFormLink* SkinForm) {
  if (FInitialized) return;
  TSkinScrollbar::InitScrollbar(Control, SkinData, Canvas, SkinForm);
  if (FInitialized) AttachHeader();
}

void TSkinListView::Inithwnd(HWND Window, TSkinData* SkinData, TCanvas* Canvas,
                             TSkinFormLink* SkinForm) {
  if (FInitialized || !Window) return;
  // The overlays read the skin through this skin: it must be known before they attach.
  FSkinData = SkinData;
  FHorzBar = std::make_unique<TWScrollbar>(nullptr);
  FHorzBar->AttachHwnd(this, Window, BarKindHorz);
  FVertBar = std::make_unique<TWScrollbar>(nullptr);
  FVertBar->AttachHwnd(this, Window, BarKindVert);
  TSkinControl::Inithwnd(Window, SkinData, Canvas, SkinForm);
  AttachHeader();
}

void TSkinListView::AttachHeader() {
  if (FHeader || !FHandle || FStatus != SkinControlAttached) return;
  auto header = reinterpret_cast<HWND>(SendMessageA(FHandle, LVM_GETHEADER, 0, 0));
  if (!header || !IsWindow(header)) return;
  FHeader = new TSkinHeader(this);
  FHeader->FreeNotification(this);
  FHeader->Inithwnd(header, FSkinData, FCanvas, FSkinForm);
}

void TSkinListView::DrawControl(HDC DC, const RECT& Rect) {
  // The system makes the header when the view first needs it.
  AttachHeader();
  TSkinScrollbar::DrawControl(DC, Rect);
}

void TSkinListView::Unsubclass() {
  TSkinScrollbar::Unsubclass();
  if (FStatus == SkinControlDestroyed || !FHeader) return;
  TSkinHeader* header = FHeader;
  FHeader = nullptr;
  header->Unsubclass();
  delete header;
}

void TSkinListView::Notification(TComponent* AComponent, TOperation Operation) {
  TSkinScrollbar::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FHeader) FHeader = nullptr;
}
