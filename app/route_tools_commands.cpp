// The commands of the Route and Tools tabs.
#include "app/tab_commands.h"

bool onRouteToolsCommand(int32_t, int32_t) { return false; }
