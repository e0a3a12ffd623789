// The form skin's menu entry points. The skinned menu bar and owner-drawn menu items are a
// later unit: until it exists the window keeps its own menu and every message goes on.
#include "Vuvadidform.h"

void TVuvAdidForm::WMCommand(TMessage& Message) {
  Default(Message);
}

void TVuvAdidForm::MenuSelect(TMessage& Message) {
  Default(Message);
}

void TVuvAdidForm::CMDialogChar(TMessage& Message) {
  FOldWindowProc(Message);
}
