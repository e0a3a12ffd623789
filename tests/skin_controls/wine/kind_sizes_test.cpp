// Every control skin kind paints at the edges of the sizes a control can have (nothing, one
// pixel, the widest a window can be) without a crash or a division by zero: through the
// control's own paint, through PaintControl and through DrawControl with the size given.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "Buttons.h"
#include "ComCtrls.h"
#include "ControlSkins.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "control_test_support.h"
#include "default_skin.h"
#include "memory_dib.h"

namespace {

enum class TAttach { Control, Scrollable, Windowless };

// A control of the kind's usual class on Parent, and how its skin attaches. Kinds without a
// class of their own here are tried on a panel.
TControl* MakeControl(TControlSkinKind Kind, TWinControl* Parent, TAttach& Attach) {
  Attach = TAttach::Control;
  TControl* control = nullptr;
  switch (Kind) {
    case TControlSkinKind::Button:
    case TControlSkinKind::MenuButton:
      control = new TButton(Parent);
      break;
    case TControlSkinKind::BitButton:
      control = new TBitBtn(Parent);
      break;
    case TControlSkinKind::SpeedButton:
      control = new TSpeedButton(Parent);
      Attach = TAttach::Windowless;
      break;
    case TControlSkinKind::CheckBox:
    case TControlSkinKind::ObjImage:
      control = new TCheckBox(Parent);
      break;
    case TControlSkinKind::RadioButton:
      control = new TRadioButton(Parent);
      break;
    case TControlSkinKind::Scrollbar:
      control = new TMemo(Parent);
      Attach = TAttach::Scrollable;
      break;
    case TControlSkinKind::ScControl:
      control = new TScrollBar(Parent);
      Attach = TAttach::Scrollable;
      break;
    case TControlSkinKind::Edit:
      control = new TEdit(Parent);
      break;
    case TControlSkinKind::ComBox:
      control = new TComboBox(Parent);
      break;
    case TControlSkinKind::DateTime:
      control = new TDateTimePicker(Parent);
      break;
    case TControlSkinKind::GroupBox:
      control = new TGroupBox(Parent);
      break;
    case TControlSkinKind::StatusBar: {
      auto* bar = new TStatusBar(Parent);
      bar->SetAlign(alNone);
      bar->Panels()->Add()->SetText("One");
      bar->Panels()->Add()->SetStyle(psOwnerDraw);
      control = bar;
      break;
    }
    case TControlSkinKind::Progress: {
      auto* bar = new TProgressBar(Parent);
      bar->SetPosition(40);
      control = bar;
      break;
    }
    case TControlSkinKind::TrackBar:
      control = new TTrackBar(Parent);
      break;
    case TControlSkinKind::UpDown:
      control = new TUpDown(Parent);
      break;
    case TControlSkinKind::Toolbar:
      control = new TToolBar(Parent);
      break;
    default:
      control = new TPanel(Parent);
      break;
  }
  control->SetParent(Parent);
  return control;
}

void Attach(TSkinControl* Skin, TControl* Control, TAttach How, TSkinData* Data,
            TSkinFormLink* Link) {
  switch (How) {
    case TAttach::Scrollable:
      Skin->InitScrollbar(Control, Data, nullptr, Link);
      break;
    case TAttach::Windowless:
      Skin->InitGraphicControl(Link, Data, nullptr);
      break;
    case TAttach::Control:
      Skin->Init(Link, Data, nullptr, false);
      break;
  }
}

constexpr int LastKind = static_cast<int>(TControlSkinKind::TransObj);

TEST(ControlSkinKinds, EveryKindPaintsAtEverySize) {
  std::unique_ptr<TForm> form = ctltest::MakeHostForm();
  ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
  ctltest::TFakeFormLink link;
  auto full = std::make_unique<TSkinData>(nullptr);
  if (!voded::bench::LoadDefaultSkin(*full)) GTEST_SKIP() << "this tree has no default skin";
  auto bare = std::make_unique<TSkinData>(nullptr);  // no pictures at all
  bare->Empty = 0;
  const struct {
    const char* Name;
    TSkinData* Data;
  } skins[] = {{"default skin", full.get()}, {"no pictures", bare.get()}};
  const SIZE sizes[] = {{0, 0}, {1, 1}, {32767, 20}};

  for (const auto& s : skins) {
    for (int k = 0; k <= LastKind; ++k) {
      const auto kind = static_cast<TControlSkinKind>(k);
      SCOPED_TRACE(std::string(s.Name) + ", " + ControlSkinClassName(kind));
      TAttach how{};
      TControl* control = MakeControl(kind, form.get(), how);
      TSkinControl* skin = CreateControlSkin(kind, control);
      Attach(skin, control, how, s.Data, &link);
      for (const SIZE& size : sizes) {
        SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
        control->SetBounds(0, 0, size.cx, size.cy);
        voded::test::MemoryDib dib(64, 24);
        if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
          SendMessageA(windowed->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dib.Dc()), 0);
          SendMessageA(windowed->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
          RedrawWindow(windowed->Handle(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        } else {
          form->Repaint();
        }
        skin->PaintControl(dib.Dc());
        skin->DrawControl(dib.Dc(), RECT{0, 0, size.cx, size.cy});
      }
      skin->Unsubclass();
      delete skin;
      delete control;
    }
  }
}

}  // namespace
