// Starting other programs: a desktop helper started with an argument vector, never through a
// shell, and not waited for.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Starts the program argv[0] (looked up in PATH) with the arguments as given and does not wait
// for it. False when it could not be started.
bool startDetached(const std::vector<std::string>& argv);

}  // namespace platform
