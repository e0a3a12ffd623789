// The gallery's controls page: every skinned control kind in each of its states.
#pragma once

#include "Forms.h"

class TGalleryControlsForm : public TForm {
 public:
  explicit TGalleryControlsForm(TComponent* AOwner);
};
