#include "ComCtrls.h"

#include <commctrl.h>

void EnsureCommonControl(DWORD Classes) {
  static DWORD registered = 0;
  if ((registered & Classes) == Classes) return;
  INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), Classes};
  if (InitCommonControlsEx(&init)) registered |= Classes;
}
