// Stand-ins for the services of other subsystems that the main window calls; the application
// replaces them at start-up, the tests keep them (or set their own).

#include <cstdlib>

#include "mainwindow/mainwindow.h"

namespace {

void noPlaceView(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void noAction() {}
void noShow(bool) {}
void noRefresh(int32_t) {}
void noResize(int32_t, int32_t) {}
void noFlags(int32_t) {}
int32_t zero() { return 0; }
int32_t stopoverByDefault() { return 1; }
void exitWith(int32_t code) { std::exit(code); }
void noCameraValues(double& distance, double& azimuth, double& pitch, double& horizon) {
  distance = 500;
  azimuth = pitch = horizon = 0;
}

}  // namespace

MainWindowLinks mainWindowLinks = {
    noPlaceView, noAction,     noShow,           noRefresh, noAction,       noAction,
    noResize,    noAction,     zero,             noFlags,   noAction,       noCameraValues,
    noAction,    noFlags,      zero,             zero,      stopoverByDefault, noFlags,
    noAction,    exitWith};
