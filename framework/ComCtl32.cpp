#include "ComCtl32.h"

#include <atomic>

#include "SysUtils.h"
#include "SystemLibrary.h"

namespace {

template <class F>
void Resolve(const TSystemLibrary& Library, F*& Entry, const char* Name) {
  Entry = Library.Find<F>(Name);
  if (!Entry) throw EOSError(String("comctl32.dll has no ") + Name);
}

TComCtl32 LoadTable() {
  // Never freed: image lists and controls may outlive any static that would own it.
  static const TSystemLibrary* library = new TSystemLibrary("comctl32.dll");
  if (!library->Loaded()) throw EOSError("comctl32.dll cannot be loaded");
  TComCtl32 table;
  Resolve(*library, table.InitCommonControlsEx, "InitCommonControlsEx");
  Resolve(*library, table.ImageList_Create, "ImageList_Create");
  Resolve(*library, table.ImageList_Destroy, "ImageList_Destroy");
  Resolve(*library, table.ImageList_Add, "ImageList_Add");
  Resolve(*library, table.ImageList_Remove, "ImageList_Remove");
  Resolve(*library, table.ImageList_SetBkColor, "ImageList_SetBkColor");
  Resolve(*library, table.ImageList_SetIconSize, "ImageList_SetIconSize");
  Resolve(*library, table.ImageList_GetIconSize, "ImageList_GetIconSize");
  Resolve(*library, table.ImageList_Draw, "ImageList_Draw");
  return table;
}

// Set once the table is complete; no image list handle exists before that.
std::atomic<const TComCtl32*> g_loaded{nullptr};

}  // namespace

const TComCtl32& ComCtl32() {
  // A failed load throws out of the initialiser, and the next call tries again. The table
  // is noted for DestroyImageList once, when it is complete, not on every call.
  static const TComCtl32* const table = [] {
    const auto* complete = new TComCtl32(LoadTable());
    g_loaded.store(complete);
    return complete;
  }();
  return *table;
}

void DestroyImageList(HIMAGELIST List) noexcept {
  const TComCtl32* table = g_loaded.load();
  if (List && table) table->ImageList_Destroy(List);
}
