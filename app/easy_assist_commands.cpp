// The commands of the Rovi Zidizo panel.
#include "app/tab_commands.h"

bool onEasyAssistCommand(int32_t, int32_t) { return false; }
