// The controls page of the gallery: one section per skinned control kind, each showing the
// kind in its states side by side, so that one picture shows the whole skin.
#pragma once

#include <span>

#include "Controls.h"

// Adds a section's controls (owned by Parent) with their top-left corner at Left, Top and
// returns the height the section used. Sections are about 340 pixels wide.
using TGallerySectionAdder = int (*)(TWinControl* Parent, int Left, int Top);

struct TGallerySection {
  const char* Title;
  TGallerySectionAdder Add;
};

// The sections in page order: the controls page, and the page of tabs, lists and media.
std::span<const TGallerySection> GallerySections();
std::span<const TGallerySection> TabsListsMediaSections();

int AddButtonSection(TWinControl* Parent, int Left, int Top);
int AddBoxSection(TWinControl* Parent, int Left, int Top);
int AddCheckSection(TWinControl* Parent, int Left, int Top);
int AddRangeSection(TWinControl* Parent, int Left, int Top);
int AddScrollSection(TWinControl* Parent, int Left, int Top);
int AddEditSection(TWinControl* Parent, int Left, int Top);
int AddTabsSection(TWinControl* Parent, int Left, int Top);
int AddListSection(TWinControl* Parent, int Left, int Top);
int AddMediaSection(TWinControl* Parent, int Left, int Top);
