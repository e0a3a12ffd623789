// Names of window messages for the engine's debug traces.
#include <cstdio>

#include "Vuvadidform.h"

namespace {

// Pairs a message number with the fixed name the trace prints for it.
struct TNamedMessage {
  UINT Msg;
  const char* Name;
};

// Messages whose trace name needs no parameter. MessageName searches this table before its switch,
// so a number listed here never reaches a formatted case.
constexpr TNamedMessage kPlainNames[] = {
    {2, "WM_DESTROY"},
    {3, "WM_MOVE"},
    {7, "CBN_DROPDOWN"},
    {11, "WM_SETREDRAW"},
    {12, "WM_SETTEXT"},
    {20, "WM_ERASEBKGND"},
    {34, "WM_CHILDACTIVATE"},
    {36, "WM_GETMINMAXINFO"},
    {43, "WM_DRAWITEM"},
    {44, "WM_MEASUREITEM"},
    {70, "WM_WINDOWPOSCHANGING"},
    {71, "WM_WINDOWPOSCHANGED"},
    {130, "WM_NCDESTROY"},
    {131, "WM_NCCALCSIZE"},
    {133, "WM_NCPAINT"},
    {161, "WM_NCLButtonDown"},
    {162, "WM_NCLButtonUp"},
    {164, "WM_NCRButtonDown"},
    {165, "WM_NCRButtonUp"},
    {272, "WM_INITDIALOG"},
    {273, "WM_COMMAND"},
    {276, "WM_HSCROLL"},
    {278, "WM_INITMENU"},
    {279, "WM_INITMENUPOPUP"},
    {287, "WM_MENUSELECT"},
    {288, "WM_MENUCHAR"},
    {513, "WM_LBUTTONDOWN"},
    {514, "WM_LBUTTONUP"},
    {564, "WM_MDIREFRESHMENU"},
    {791, "WM_PRINT"},
    {792, "WM_PRINTCLIENT"},
    {13571, "CN_SkinActive"},
    {45077, "CM_MENUCHANGED"},
    {48404, "CN_HSCROLL"},
};

// Formats up to two 64-bit values into a 128-byte buffer, and snprintf truncates anything longer.
// Format must consume unsigned long long arguments, such as %llx.
String Printf(const char* Format, unsigned long long A, unsigned long long B = 0) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, Format, A, B);
  return buffer;
}

// Returns an empty string for any message it has no name for, and MsgtoStr treats that as nothing
// to trace.
String MessageName(const TMessage& M) {
  for (const TNamedMessage& n : kPlainNames)
    if (n.Msg == M.Msg) return n.Name;
  unsigned long long w = M.WParam, l = static_cast<unsigned long long>(M.LParam);
  switch (M.Msg) {
    case 5: {
      static const char* const kinds[] = {"SIZE_RESTORED", "SIZE_MINIMIZED", "SIZE_MAXIMIZED"};
      String name = "WM_SIZE ";
      // Example: WParam 2 with an LParam whose low word is 640 and high word is 480 gives "WM_SIZE
      // SIZE_MAXIMIZED (640,480)". A WParam above 2 drops the kind but keeps the size.
      if (w <= 2) name += kinds[w];
      char size[48];
      std::snprintf(size, sizeof size, " (%d,%d)", static_cast<int>(LOWORD(M.LParam)),
                    static_cast<int>(HIWORD(M.LParam)));
      return name + size;
    }
    case 6:
      return LOWORD(M.WParam) ? "WM_ACTIVATE avtive" : "WM_ACTIVATE  Deavtive";
    case 15:
      return Printf("WM_Paint %llx", w);
    case 25:
      return Printf("WM_CTLCOLOR %llx", w);
    case 134:
      return (M.WParam & 0xFF) ? "WM_NCACTIVATE  avtive" : "WM_NCACTIVATE Deavtive";
    case 277: {
      static const char* const codes[] = {
          " SB_LINEUp",     " SB_LINEDown", " SB_PAGEUp", " SB_PAGEDown", " SB_THUMBPOSITION",
          " SB_THUMBTRACK", nullptr,        nullptr,      " SB_ENDSCROLL"};
      String name = "WM_VSCROLL";
      unsigned code = LOWORD(M.WParam);
      // The low word indexes the code names. Codes 6, 7 and 9 or above add no name, but the
      // position from the high word is still appended.
      if (code < 9 && codes[code]) name += codes[code];
      char pos[32];
      std::snprintf(pos, sizeof pos, " Pos:%d", static_cast<int>(HIWORD(M.WParam)));
      return name + pos;
    }
    case 309:
      return Printf("WM_CTLCOLORBTN %llx", w);
    case 312:
      return Printf("WM_CTLCOLORSTATIC %llx", w);
    // Only two child notifications are named; any other notification returns empty and is not
    // traced.
    case 528:
      if (LOWORD(M.WParam) == 1) return Printf("WM_PARENTNOTIFY WM_CREATE %llx", l);
      if (LOWORD(M.WParam) == 2) return Printf("WM_PARENTNOTIFY WM_DESTROY %llx", l);
      return String();
    case 546:
      return Printf("WM_MDIACTIVATE deactive:%llx, active:%llx", w, l);
  }
  return String();
}

}  // namespace

// Text becomes the name followed by WParam and LParam in hex, padded to at least four digits, as
// in ",0001,0000". An unnamed message clears Text.
void TVuvAdidForm::MsgtoStr(const TMessage& Message, String& Text) {
  String name = MessageName(Message);
  if (name.empty()) {
    Text.clear();
    return;
  }
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, ",%04llx,%04llx",
                static_cast<unsigned long long>(Message.WParam),
                static_cast<unsigned long long>(Message.LParam));
  Text = name + buffer;
}
