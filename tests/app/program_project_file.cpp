/*
 * Builds a project in the test process's own model globals, saves it, and starts the program on it
 * through its preferences. Route and settings changes therefore have to be made before
 * startOnProjectInMemory writes the file. startOnDefaultProject resets the project first, so a
 * route filled in earlier does not go with it.
 */
#include "tests/app/program_project_file.h"

#include <cstdlib>
#include <cstring>

#include "model/model.h"
#include "platform/text.h"

namespace program_test {

bool nameLastProject(Program& program, const std::string& project) {
  // Set before the preferences are loaded, so that loading and saving both use the program's
  // folder.
  setenv("XDG_DATA_HOME", program.dataFolder().c_str(), 1);
  modelHooks.showErrorBox = [](int32_t) {};
  modelHooks.exitProgram = [](int32_t) {};
  loadPreferences();
  // Clears the whole array, so nothing of a longer earlier path stays behind.
  std::memset(preferences.lastProjectPath, 0, sizeof preferences.lastProjectPath);
  platform::u16ToArray(preferences.lastProjectPath, platform::utf8ToUtf16(project));
  return savePreferences();
}

unsigned long startOnProjectInMemory(Program& program, const std::string& project,
                                     const std::string& name) {
  if (writeProjectFile(platform::utf8ToUtf16(project)) != 0) return 0;
  if (!nameLastProject(program, project)) return 0;
  return startLastProject(program, name);
}

unsigned long startOnDefaultProject(Program& program, const std::string& project,
                                    const std::string& name, uint8_t easyAssistMode) {
  resetProjectDefaults();
  projectSettings.easyAssistMode = easyAssistMode;
  return startOnProjectInMemory(program, project, name);
}

void makeStopoverRoute(int slot, const std::vector<std::pair<double, double>>& places,
                       double stepMs) {
  const int count = int(places.size());
  for (int i = 0; i < count; ++i) {
    Waypoint* w = allocateWaypoint();
    w->stopover = 1;
    w->stageEnd = uint8_t(i == count - 1);
    waypoints[slot][i] = w;
    for (int t = 0; t < kTrackCount; ++t) {
      // With stepMs 500 the keys lie at 0, 500 and 1000; values start at 0, then tracks 0 and 1
      // take longitude and latitude.
      keyTracks[slot].tracks[t].keys[i] = TrackKey{i * stepMs, 0.0, keyLinear, {}};
      keyTracks[slot].tracks[t].count = i + 1;
    }
    keyTracks[slot].tracks[0].keys[i].value = places[i].first;
    keyTracks[slot].tracks[1].keys[i].value = places[i].second;
  }
  projectSettings.routeExists[slot] = 1;
}

}  // namespace program_test
