/*
 * Builds a dialog template word by word in a vector and creates a modeless dialog from it. The
 * template is a DLGTEMPLATE header, then empty menu and class fields and the title, then each item
 * aligned to a DWORD boundary with its class given as an atom. The default procedure closes the
 * dialog by destroying it on IDOK or IDCANCEL.
 */
#include "dialog_template.h"

#include <cstring>
#include <vector>

namespace managertest {
namespace {

INT_PTR CALLBACK ClosingProc(HWND Dialog, UINT Msg, WPARAM WParam, LPARAM) {
  // FALSE: no focus is set, so a hidden dialog is not activated by its creation.
  if (Msg == WM_INITDIALOG) return FALSE;
  if (Msg == WM_COMMAND && (LOWORD(WParam) == IDOK || LOWORD(WParam) == IDCANCEL)) {
    DestroyWindow(Dialog);
    return TRUE;
  }
  return FALSE;
}

void Align(std::vector<WORD>& Words) {
  // Sizes are counted in WORDs from the template's start, so an odd count means the next item
  // would start half a DWORD off.
  if (Words.size() % 2) Words.push_back(0);  // DWORD boundary
}

void AddText(std::vector<WORD>& Words, const wchar_t* Text) {
  for (; *Text; ++Text) Words.push_back(static_cast<WORD>(*Text));
  Words.push_back(0);
}

void AddItem(std::vector<WORD>& Words, DWORD Style, short X, short Y, short Cx, short Cy, WORD Id,
             WORD ClassAtom, const wchar_t* Text) {
  Align(Words);
  DLGITEMTEMPLATE item{};
  item.style = Style | WS_CHILD | WS_VISIBLE;
  item.x = X;
  item.y = Y;
  item.cx = Cx;
  item.cy = Cy;
  item.id = Id;
  // The item header is copied as raw words; DLGITEMTEMPLATE is 18 bytes, or 9 words, which is why
  // each item is aligned first.
  const WORD* raw = reinterpret_cast<const WORD*>(&item);
  Words.insert(Words.end(), raw, raw + sizeof item / sizeof(WORD));
  // 0xFFFF marks the class as an atom rather than a string.
  Words.push_back(0xFFFF);
  Words.push_back(ClassAtom);
  AddText(Words, Text);
  Words.push_back(0);  // no creation data
}

}  // namespace

HWND CreateDialogFromTemplate(DWORD ExtraStyle, DLGPROC Procedure) {
  std::vector<WORD> words;
  DLGTEMPLATE dialog{};
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | ExtraStyle;
  // cdit must equal the number of AddItem calls below.
  dialog.cdit = 2;
  dialog.x = 20;
  dialog.y = 20;
  dialog.cx = 160;
  dialog.cy = 80;
  const WORD* raw = reinterpret_cast<const WORD*>(&dialog);
  words.insert(words.end(), raw, raw + sizeof dialog / sizeof(WORD));
  words.push_back(0);  // no menu
  words.push_back(0);  // the standard dialog class
  AddText(words, L"Standard dialog");
  AddItem(words, SS_LEFT, 8, 8, 100, 12, 100, 0x0082, L"A static text");
  AddItem(words, BS_DEFPUSHBUTTON | WS_TABSTOP, 100, 50, 50, 14, IDOK, 0x0080, L"OK");
  Align(words);
  // The template is read only while the dialog is created, so the local vector may go out of scope
  // once the call returns.
  return CreateDialogIndirectParamA(GetModuleHandleA(nullptr),
                                    reinterpret_cast<LPCDLGTEMPLATEA>(words.data()), nullptr,
                                    Procedure ? Procedure : &ClosingProc, 0);
}

}  // namespace managertest
