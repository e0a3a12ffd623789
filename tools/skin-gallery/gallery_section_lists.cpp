// The lists section: a header control whose sections the user can drag and click, and a list
// view in report view holding 100,000 rows as owner data, filled only as they are drawn.
#include "ComCtrls.h"
#include "gallery_sections.h"

namespace {

constexpr int Rows = 100000;

// Fills each row of the list as the list draws it.
class TRowSource : public TComponent {
 public:
  using TComponent::TComponent;
  void Data(TObject*, TListItem* Item) {
    const int row = Item->Index();
    Item->SetCaption("Part " + IntToStr(row + 1));
    Item->SubItems()->Add(IntToStr((row * 37) % 1000) + " mm");
    Item->SubItems()->Add(row % 3 == 0 ? "Steel" : row % 3 == 1 ? "Brass" : "Plastic");
  }
};

void AddColumn(TListView* List, const char* Caption, int Width, TAlignment Alignment) {
  TListColumn* column = List->Columns()->Add();
  column->SetCaption(Caption);
  column->SetWidth(Width);
  column->SetAlignment(Alignment);
}

}  // namespace

int AddListSection(TWinControl* Parent, int Left, int Top) {
  auto* header = new THeaderControl(Parent);
  header->SetParent(Parent);
  header->SetAlign(alNone);
  header->SetBounds(Left, Top, 330, 20);
  const struct {
    const char* Text;
    int Width;
    TAlignment Alignment;
  } sections[] = {
      {"Name", 120, taLeftJustify}, {"Size", 80, taRightJustify}, {"Kind", 90, taCenter}};
  for (const auto& s : sections) {
    THeaderSection* section = header->Sections()->Add();
    section->SetText(s.Text);
    section->SetWidth(s.Width);
    section->SetAlignment(s.Alignment);
  }

  auto* list = new TListView(Parent);
  list->SetParent(Parent);
  list->SetBounds(Left, Top + 28, 330, 160);
  list->SetViewStyle(vsReport);
  list->SetRowSelect(true);
  AddColumn(list, "Part", 120, taLeftJustify);
  AddColumn(list, "Length", 80, taRightJustify);
  AddColumn(list, "Material", 100, taLeftJustify);
  auto* source = new TRowSource(list);
  list->OnData = MakeMethod<&TRowSource::Data>(source);
  list->SetOwnerData(true);
  list->Items()->SetCount(Rows);
  return 188;
}
