// SkinDraw: class names and captions of windows.
#include "SkinDraw.h"

#include "Vuvadiddata.h"

String GetWindowClassname(HWND Window) {
  char name[100] = {};
  // On failure the length is 0, which gives an empty string.
  const int length = GetClassNameA(Window, name, sizeof name);
  return String(name, length > 0 ? length : 0);
}

String GetFormCaptionA(HWND Window) {
  char text[1000] = {};
  SendMessageA(Window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  // Forces a terminator in case the reply filled the whole buffer.
  text[sizeof text - 1] = '\0';
  return String(text);
}

WideString GetFormCaption(HWND Window) {
  if (!Win32PlatformIsUnicode) return StrToWideStr(GetFormCaptionA(Window));
  const int length = GetWindowTextLengthW(Window);
  // One extra character leaves room for the terminator; the result is then trimmed to the count
  // actually copied, which may be smaller if the text changed in between.
  WideString text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(Window, text.data(), length + 1);
  text.resize(copied > 0 ? copied : 0);
  return text;
}

String GetFormText(HWND Window) {
  return WideStringToStringEx(GetFormCaption(Window));
}
