// Stand-ins for the message and progress services until the program sets the real ones.
#include "maps/maps_hooks.h"

#include <cstdio>

namespace {
void reportToStderr(const std::string& text) { std::fprintf(stderr, "maps: %s\n", text.c_str()); }
void showTextToStderr(int textNumber) { std::fprintf(stderr, "maps: message text %d\n", textNumber); }
}  // namespace

void (*mapsReportProblem)(const std::string& text) = reportToStderr;
void (*mapsShowMessageText)(int textNumber) = showTextToStderr;
