/*
 * Registers common control classes on demand; flags that already succeeded are not registered
 * again.
 */
#include "ComCtrls.h"

#include "ComCtl32.h"

void EnsureCommonControl(DWORD Classes) {
  static DWORD registered = 0;
  if ((registered & Classes) == Classes) return;
  INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), Classes};
  if (ComCtl32().InitCommonControlsEx(&init)) registered |= Classes;
}
