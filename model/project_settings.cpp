// The project settings block and the modified flag.
#include "model/project_settings.h"

ProjectSettings projectSettings{};
int32_t projectModified = 0;
