// The gallery's controls page: every skinned control kind in each of its states.
#pragma once

#include <span>

#include "Forms.h"
#include "gallery_sections.h"

// A page of sections under their titles in two columns: the controls page, or another page
// with its own caption and sections.
class TGalleryControlsForm : public TForm {
 public:
  explicit TGalleryControlsForm(TComponent* AOwner);
  TGalleryControlsForm(TComponent* AOwner, const char* Caption,
                       std::span<const TGallerySection> Sections);
};

// The page of tabs, lists and media.
constexpr const char* TabsListsMediaCaption = "Skin gallery - tabs, lists and media";
