// Every control skin kind at the edges of the sizes a control can have (nothing, one pixel, the
// widest a window can be), painted through the control's own paint, through PaintControl and
// through DrawControl: what the skin draws stays on the control, a face the skin composes
// covers the whole control, and a skin without pictures leaves the controls that need them
// to their own look.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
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

// Kinds whose drawing may stand out of a control smaller than it: the glyph box of a check box
// or radio button is the glyph's size, centred on the control; a group box's frame starts half
// a text line down, so in a lower box it reaches past the bottom.
bool MayDrawPastItsEdges(TControlSkinKind Kind) {
  return Kind == TControlSkinKind::CheckBox || Kind == TControlSkinKind::RadioButton ||
         Kind == TControlSkinKind::GroupBox;
}

// Kinds that compose the whole control from the skin in one blit.
bool ComposesTheWholeFace(TControlSkinKind Kind) {
  switch (Kind) {
    case TControlSkinKind::Button:
    case TControlSkinKind::BitButton:
    case TControlSkinKind::MenuButton:
    case TControlSkinKind::Progress:
    case TControlSkinKind::UpDown:
    case TControlSkinKind::StatusBar:
      return true;
    default:
      return false;
  }
}

// Kinds that leave the control its own look when the skin lacks their picture.
bool NeedsAPicture(TControlSkinKind Kind) {
  switch (Kind) {
    case TControlSkinKind::Button:
    case TControlSkinKind::BitButton:
    case TControlSkinKind::MenuButton:
    case TControlSkinKind::CheckBox:
    case TControlSkinKind::RadioButton:
    case TControlSkinKind::Progress:
    case TControlSkinKind::TrackBar:
      return true;
    default:
      return false;
  }
}

TEST(ControlSkinKinds, EveryKindPaintsAtEverySize) {
  std::unique_ptr<TForm> form = ctltest::MakeHostForm();
  ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
  ctltest::TFakeFormLink link;
  auto full = std::make_unique<TSkinData>(nullptr);
  ASSERT_TRUE(voded::bench::LoadDefaultSkin(*full)) << "the default skin is built with the tree";
  ASSERT_EQ(full->Empty, 0);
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
        voded::test::MemoryDib dib(64, 48);
        // The size the window took (a combo box keeps its own height).
        SIZE real{control->Width(), control->Height()};
        if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
          RECT r{};
          GetWindowRect(windowed->Handle(), &r);
          real = SIZE{r.right - r.left, r.bottom - r.top};
          SendMessageA(windowed->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dib.Dc()), 0);
          SendMessageA(windowed->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dib.Dc()), 0);
          RedrawWindow(windowed->Handle(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        } else {
          form->Repaint();
        }
        const struct {
          const char* Name;
          std::function<void()> Paint;
        } paths[] = {
            {"PaintControl", [&] { skin->PaintControl(dib.Dc()); }},
            {"DrawControl",
             [&] {
               skin->DrawControl(dib.Dc(), RECT{0, 0, real.cx, real.cy});
             }},
        };
        for (const auto& path : paths) {
          SCOPED_TRACE(path.Name);
          dib.Fill(ctltest::Untouched);
          path.Paint();
          const ctltest::TPaintedPixels p = ctltest::PaintedPixels(dib, real.cx, real.cy);
          if (!MayDrawPastItsEdges(kind)) {
            EXPECT_EQ(p.Outside, 0) << "drawn outside the control";
          }
          if (s.Data == full.get() && ComposesTheWholeFace(kind)) {
            EXPECT_EQ(p.Inside, p.InsideTotal) << "left part of the face undrawn";
          }
          if (s.Data == bare.get() && NeedsAPicture(kind)) {
            EXPECT_EQ(p.Inside + p.Outside, 0) << "drew without a picture";
          }
        }
      }
      skin->Unsubclass();
      delete skin;
      delete control;
    }
  }
}

}  // namespace
