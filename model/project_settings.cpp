// The project settings block and the modified flag.
#include "model/project_settings.h"

ProjectSettings projectSettings{};
int32_t projectModified = 0;

void setFlatMapMode(int16_t mode) {
  projectSettings.flatMapMode = mode;
  rangeCurveFactor = mode == 1 ? kFlatMapRangeCurveFactor : 1.0;
}
