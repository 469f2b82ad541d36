// The commands of the Objects tab.
#include "app/tab_commands.h"

bool onObjectCommand(int32_t, int32_t) { return false; }
