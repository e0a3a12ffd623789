// The controls page lays the sections out in two columns, each section under its title, the
// next section going to the shorter column.
#include "gallery_controls.h"

#include "StdCtrls.h"
#include "gallery_sections.h"

namespace {

constexpr int ColumnWidth = 356;
constexpr int Margin = 12;
constexpr int TitleHeight = 20;
constexpr int SectionGap = 14;

// The title stops Margin short of the column width, leaving space before the next column.
void AddTitle(TWinControl* Parent, const char* Title, int Left, int Top) {
  auto* label = new TLabel(Parent);
  label->SetParent(Parent);
  label->SetBounds(Left, Top, ColumnWidth - Margin, 16);
  label->SetCaption(Title);
  label->Font()->SetStyle(TFontStyles{fsBold});
}

}  // namespace

TGalleryControlsForm::TGalleryControlsForm(TComponent* AOwner)
    : TGalleryControlsForm(AOwner, "Skin gallery - controls", GallerySections()) {}

TGalleryControlsForm::TGalleryControlsForm(TComponent* AOwner, const char* Caption,
                                           std::span<const TGallerySection> Sections)
    : TForm(AOwner) {
  SetCaption(Caption);
  int tops[2] = {Margin, Margin};
  for (const TGallerySection& section : Sections) {
    // The right column is used only when it is strictly shorter, so ties go left: the first
    // section goes left and the second right.
    const int column = tops[1] < tops[0] ? 1 : 0;
    const int left = Margin + column * ColumnWidth;
    AddTitle(this, section.Title, left, tops[column]);
    // Add returns the height it used below the title; the column's top then moves past title,
    // section and gap.
    const int height = section.Add(this, left, tops[column] + TitleHeight);
    tops[column] += TitleHeight + height + SectionGap;
  }
  // The taller column sets the height, and its top already includes a trailing SectionGap as
  // bottom margin.
  const int bottom = tops[0] > tops[1] ? tops[0] : tops[1];
  // Two columns plus a right margin: 2 * 356 + 12 = 724.
  SetClientWidth(2 * ColumnWidth + Margin);
  SetClientHeight(bottom);
}
