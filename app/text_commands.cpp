// The commands of the Texts tab and the effect groups.
#include "app/tab_commands.h"

bool onTextCommand(int32_t, int32_t) { return false; }
