// The controls page's table of sections: one row per control kind.
#include "gallery_sections.h"

// The controls page's rows in the order they are laid out. The array is static, so the returned
// span stays valid after every call.
std::span<const TGallerySection> GallerySections() {
  static const TGallerySection sections[] = {
      {"Push and speed buttons", &AddButtonSection},
      {"Glyph buttons, group boxes, panels and status bars", &AddBoxSection},
      {"Check boxes and radio buttons", &AddCheckSection},
      {"Progress bars, track bars and up-down controls", &AddRangeSection},
      {"Scroll bars", &AddScrollSection},
      {"Edits, combo boxes and date pickers", &AddEditSection},
  };
  return sections;
}

// The second page's rows, kept apart from the controls page's.
std::span<const TGallerySection> TabsListsMediaSections() {
  static const TGallerySection sections[] = {
      {"Tabs and tab sets", &AddTabsSection},
      {"Headers and list views", &AddListSection},
      {"Media player", &AddMediaSection},
  };
  return sections;
}
