// Message-sequence recording for framework tests, in the manner of Wine's user32 tests: spies
// stand in front of controls' WindowProc and note what arrives; a test compares the notes with
// an expected table and sees both side by side when they differ.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Controls.h"

// When CheckWParam is false the entry matches any WParam, and the failure table leaves out "w=".
struct TMsgEntry {
  std::string Who;
  UINT Msg = 0;
  WPARAM WParam = 0;
  bool CheckWParam = false;
};

// This form matches the message whatever its WParam.
inline TMsgEntry Msg(std::string Who, UINT Msg) {
  return TMsgEntry{std::move(Who), Msg, 0, false};
}
// This form also requires the WParam to be equal.
inline TMsgEntry Msg(std::string Who, UINT Msg, WPARAM WParam) {
  return TMsgEntry{std::move(Who), Msg, WParam, true};
}

inline std::string MessageName(UINT msg) {
  static const struct {
    UINT msg;
    const char* name;
  } names[] = {
      {WM_PAINT, "WM_PAINT"},
      {WM_COMMAND, "WM_COMMAND"},
      {WM_NOTIFY, "WM_NOTIFY"},
      {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
      {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
      {WM_LBUTTONUP, "WM_LBUTTONUP"},
      {WM_KEYDOWN, "WM_KEYDOWN"},
      {WM_CHAR, "WM_CHAR"},
      {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_KILLFOCUS, "WM_KILLFOCUS"},
      {WM_HSCROLL, "WM_HSCROLL"},
      {WM_VSCROLL, "WM_VSCROLL"},
      {WM_DRAWITEM, "WM_DRAWITEM"},
      {WM_MOUSELEAVE, "WM_MOUSELEAVE"},
      {CN_COMMAND, "CN_COMMAND"},
      {CN_NOTIFY, "CN_NOTIFY"},
      {CN_HSCROLL, "CN_HSCROLL"},
      {CN_VSCROLL, "CN_VSCROLL"},
      {CN_DRAWITEM, "CN_DRAWITEM"},
      {CN_KEYDOWN, "CN_KEYDOWN"},
      {CN_CHAR, "CN_CHAR"},
      {CN_SYSCHAR, "CN_SYSCHAR"},
      {CM_DIALOGKEY, "CM_DIALOGKEY"},
      {CM_DIALOGCHAR, "CM_DIALOGCHAR"},
      {CM_FOCUSCHANGED, "CM_FOCUSCHANGED"},
      {CM_VISIBLECHANGED, "CM_VISIBLECHANGED"},
      {CM_ENABLEDCHANGED, "CM_ENABLEDCHANGED"},
      {CM_MOUSEENTER, "CM_MOUSEENTER"},
      {CM_MOUSELEAVE, "CM_MOUSELEAVE"},
      {CM_MENUCHANGED, "CM_MENUCHANGED"},
      {CM_ENTER, "CM_ENTER"},
      {CM_EXIT, "CM_EXIT"},
      {CM_RELEASE, "CM_RELEASE"},
      {CM_RECREATEWND, "CM_RECREATEWND"},
      {CM_TEXTCHANGED, "CM_TEXTCHANGED"},
      {CM_COLORCHANGED, "CM_COLORCHANGED"},
  };
  // A linear search, which is enough for a table this size.
  for (auto& n : names)
    if (n.msg == msg) return n.name;
  char buf[16];
  // A message missing from the table is printed in hex with at least four digits, for example
  // 0x0400.
  std::snprintf(buf, sizeof buf, "0x%04X", msg);
  return buf;
}

class TMessageRecorder {
 public:
  // Recorded entries always carry their WParam, so the "got" column shows it while matching still
  // follows the expected entry's CheckWParam.
  void Add(const std::string& Who, UINT Msg, WPARAM WParam) {
    Entries.push_back(TMsgEntry{Who, Msg, WParam, true});
  }
  void Clear() { Entries.clear(); }

  // Compares the recorded messages whose numbers occur in Expected (others are ignored)
  // with Expected, in order.
  testing::AssertionResult Matches(const std::vector<TMsgEntry>& Expected) const {
    // Filtering is by message number alone. Once any expected entry mentions a number, every
    // recorded message with that number counts, whichever control received it.
    std::set<UINT> interesting;
    for (auto& e : Expected) interesting.insert(e.Msg);
    std::vector<TMsgEntry> got;
    for (auto& e : Entries)
      if (interesting.count(e.Msg)) got.push_back(e);
    // A length difference fails at once, and the comparison loop runs only while entries still
    // agree.
    bool same = got.size() == Expected.size();
    for (size_t i = 0; same && i < got.size(); ++i)
      same = got[i].Who == Expected[i].Who && got[i].Msg == Expected[i].Msg &&
             (!Expected[i].CheckWParam || got[i].WParam == Expected[i].WParam);
    if (same) return testing::AssertionSuccess();
    std::string table = "\n  expected                              | got\n";
    size_t n = std::max(got.size(), Expected.size());
    for (size_t i = 0; i < n; ++i) {
      // A row beyond the end of one list shows "-", so extra or missing messages stay visible in
      // the table.
      auto cell = [](const std::vector<TMsgEntry>& v, size_t i) {
        if (i >= v.size()) return std::string("-");
        std::string s = v[i].Who + " " + MessageName(v[i].Msg);
        if (v[i].CheckWParam) s += " w=" + std::to_string(v[i].WParam);
        return s;
      };
      std::string left = cell(Expected, i);
      // resize both pads and truncates, so the left column is exactly 38 characters and a longer
      // cell is cut off.
      left.resize(38, ' ');
      table += "  " + left + "| " + cell(got, i) + "\n";
    }
    return testing::AssertionFailure() << table;
  }

  // Public so that a test can inspect or edit the raw sequence directly.
  std::vector<TMsgEntry> Entries;
};

// Stands in front of a control's WindowProc, notes every message and passes it on.
class TWindowProcSpy {
 public:
  // Saves the current WindowProc and installs its own. Several spies can be stacked on one
  // control, each calling the one installed before it.
  TWindowProcSpy(TControl* Control, TMessageRecorder& Recorder, std::string Name)
      : FControl(Control), FRecorder(Recorder), FName(std::move(Name)) {
    FSaved = Control->WindowProc;
    FMine = MakeMethod<&TWindowProcSpy::Proc>(this);
    Control->WindowProc = FMine;
  }
  ~TWindowProcSpy() { Restore(); }
  // The control holds a method bound to this object's address, so a copy would leave the control
  // calling the original object.
  TWindowProcSpy(const TWindowProcSpy&) = delete;
  TWindowProcSpy& operator=(const TWindowProcSpy&) = delete;

  // Puts the saved WindowProc back, when this spy is still the one installed.
  bool Restore() {
    // Restores only if this spy is still the one installed. If another spy was added later,
    // restoring would unhook it, so the call does nothing. Clearing FControl makes a second call
    // return false.
    if (!FControl || !(FControl->WindowProc == FMine)) return false;
    FControl->WindowProc = FSaved;
    FControl = nullptr;
    return true;
  }
  const TWndMethod& Saved() const { return FSaved; }

 private:
  // Records before passing the message on, so messages the saved procedure sends in turn are
  // recorded after this one.
  void Proc(TMessage& Message) {
    FRecorder.Add(FName, Message.Msg, Message.WParam);
    FSaved(Message);
  }
  TControl* FControl;
  TMessageRecorder& FRecorder;
  std::string FName;
  TWndMethod FSaved;
  TWndMethod FMine;
};
