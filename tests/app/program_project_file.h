// Starting the whole program on a project the test writes itself: the default project, in
// Expert or Rovi Zidizo mode, saved and named as the last project in the program's preferences.
#pragma once

#include <cstdint>
#include <string>

#include "tests/app/program_driver.h"

namespace program_test {

// Writes the default project (`easyAssistMode` 0 Expert, 1 Rovi Zidizo) to `project`, names it
// in the preferences of the program's data folder and opens it with "Open last project"; the
// main window showing "Project: <name>", or 0 on failure.
unsigned long startOnDefaultProject(Program& program, const std::string& project,
                                    const std::string& name, uint8_t easyAssistMode);

}  // namespace program_test
