// Starting the whole program on a project the test writes itself: the default project, in
// Expert or Rovi Zidizo mode, saved and named as the last project in the program's preferences.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/program_driver.h"

namespace program_test {

// Preferences in the program's data folder (the test process's XDG_DATA_HOME from now on) that
// name `project` as the last project; false when they cannot be written.
bool nameLastProject(Program& program, const std::string& project);

// Writes the project in memory to `project`, names it as the last project and opens it with
// "Open last project"; the main window showing "Project: <name>", or 0 on failure.
unsigned long startOnProjectInMemory(Program& program, const std::string& project,
                                     const std::string& name);

// Writes the default project (`easyAssistMode` 0 Expert, 1 Rovi Zidizo) to `project`, names it
// in the preferences of the program's data folder and opens it with "Open last project"; the
// main window showing "Project: <name>", or 0 on failure.
unsigned long startOnDefaultProject(Program& program, const std::string& project,
                                    const std::string& name, uint8_t easyAssistMode);

// Fills route `slot` of the project in memory with one stopover at each (longitude, latitude),
// the last one ending the stage, their keys `stepMs` apart in every track, and marks the route
// as existing; the waypoints' other fields keep their defaults.
void makeStopoverRoute(int slot, const std::vector<std::pair<double, double>>& places,
                       double stepMs);

}  // namespace program_test
