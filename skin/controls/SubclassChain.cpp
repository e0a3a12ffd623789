// SubclassChain: links that stay in a window's procedure chain until leaving is safe.
#include "SubclassChain.h"

namespace {

// Counts the calls in progress, also when one leaves by an exception.
struct TDepth {
  int& D;
  explicit TDepth(int& ADepth) : D(ADepth) { ++D; }
  ~TDepth() { --D; }
};

}  // namespace

// --- Window level ------------------------------------------------------------------------------

struct TWindowSubclass::TLink {
  HWND Window;
  bool Unicode;
  TWndMethod Target;
  WNDPROC Old = nullptr;
  WNDPROC Proc = nullptr;
  int Depth = 0;          // calls of Dispatch in progress
  bool Unlinked = false;  // no longer anyone's procedure: free once Depth is 0

  TLink(HWND AWindow, TWndMethod ATarget)
      : Window(AWindow), Unicode(IsWindowUnicode(AWindow) != FALSE), Target(ATarget) {
    Proc = MakeObjectInstance(TWndMethod::Make<&TLink::Dispatch>(this));
    const auto proc = reinterpret_cast<LONG_PTR>(Proc);
    Old = reinterpret_cast<WNDPROC>(Unicode ? SetWindowLongPtrW(Window, GWLP_WNDPROC, proc)
                                            : SetWindowLongPtrA(Window, GWLP_WNDPROC, proc));
  }
  ~TLink() { FreeObjectInstance(Proc); }

  bool OnTop() const {
    const LONG_PTR current =
        Unicode ? GetWindowLongPtrW(Window, GWLP_WNDPROC) : GetWindowLongPtrA(Window, GWLP_WNDPROC);
    return current == reinterpret_cast<LONG_PTR>(Proc);
  }

  void CallOld(TMessage& M) const {
    // The matching function, so that text messages reach the old procedure as they came.
    M.Result = Unicode ? CallWindowProcW(Old, Window, M.Msg, M.WParam, M.LParam)
                       : CallWindowProcA(Old, Window, M.Msg, M.WParam, M.LParam);
  }

  void Dispatch(TMessage& M) {
    {
      TDepth depth(Depth);
      if (Target)
        Target(M);
      else
        CallOld(M);
    }
    if (!Target) TryLeave(M.Msg == WM_NCDESTROY);
  }

  // Takes the link out when it is on top (or the window is gone) and frees it when idle.
  void TryLeave(bool WindowGone) {
    if (!Unlinked) {
      if (WindowGone || !IsWindow(Window)) {
        Unlinked = true;
      } else if (OnTop()) {
        const auto old = reinterpret_cast<LONG_PTR>(Old);
        if (Unicode)
          SetWindowLongPtrW(Window, GWLP_WNDPROC, old);
        else
          SetWindowLongPtrA(Window, GWLP_WNDPROC, old);
        Unlinked = true;
      }
    }
    if (Unlinked && Depth == 0) delete this;
  }
};

TWindowSubclass::TWindowSubclass(HWND Window, TWndMethod Target)
    : FLink(new TLink(Window, Target)) {}

TWindowSubclass::~TWindowSubclass() {
  FLink->Target = nullptr;
  FLink->TryLeave(false);
}

WNDPROC TWindowSubclass::OldProc() const {
  return FLink->Old;
}
WNDPROC TWindowSubclass::Proc() const {
  return FLink->Proc;
}
HWND TWindowSubclass::Window() const {
  return FLink->Window;
}
bool TWindowSubclass::Unicode() const {
  return FLink->Unicode;
}
void TWindowSubclass::CallOld(TMessage& Message) const {
  FLink->CallOld(Message);
}

// --- Framework level ---------------------------------------------------------------------------

// Owned by the control, so that it lives as long as anything may call it.
class TControlSubclass::TLink : public TComponent {
 public:
  TLink(TControl* AControl, TWndMethod ATarget, TControlSubclass* AHolder)
      : TComponent(AControl), Control(AControl), Target(ATarget), Holder(AHolder) {
    Next = Control->WindowProc;
    Control->WindowProc = Self();
  }
  ~TLink() override {
    if (Holder) Holder->FLink = nullptr;
  }

  TWndMethod Self() { return TWndMethod::Make<&TLink::Dispatch>(this); }

  void Dispatch(TMessage& M) {
    {
      TDepth depth(Depth);
      if (Target)
        Target(M);
      else if (Next)
        Next(M);
    }
    if (!Target) TryLeave();
  }

  void Release() {
    Holder = nullptr;
    Target = nullptr;
    TryLeave();
  }

  void TryLeave() {
    if (ComponentState().Contains(csDestroying)) return;  // the control frees it
    if (!Unlinked && Control->WindowProc == Self()) {
      Control->WindowProc = Next;
      Unlinked = true;
    }
    if (Unlinked && Depth == 0) delete this;
  }

  TControl* Control;
  TWndMethod Target;
  TWndMethod Next;
  TControlSubclass* Holder;
  int Depth = 0;
  bool Unlinked = false;
};

TControlSubclass::TControlSubclass(TControl* Control, TWndMethod Target)
    : FLink(new TLink(Control, Target, this)) {}

TControlSubclass::~TControlSubclass() {
  if (FLink) FLink->Release();
}

void TControlSubclass::CallOld(TMessage& Message) const {
  if (FLink && FLink->Next) FLink->Next(Message);
}
