// Stand-ins of the services of higher layers, until the application wires the real ones.
#include "globe/globe_hooks.h"

#include <iostream>

#include "platform/hook_registry.h"

namespace globe_hooks {

namespace {
bool noCameraTrack(std::vector<CameraTrackPoint>&, double&) { return false; }
void nothing() {}
SceneObjectNodes noNodes(TLV::Object*) { return {}; }
void noDelete(TLV::Object*) {}
void noRouteLines(double, double, bool) {}
double noFieldsPlayed() { return 0.0; }
void reportToStderr(const std::string& text) { std::cerr << text << std::endl; }
}  // namespace

// These pointers start from plain function addresses, set before any constructor of a global
// object runs, so even such early code can call them.
bool (*readCameraTrack)(std::vector<CameraTrackPoint>&, double&) = noCameraTrack;
void (*clearCameraFocusFromTrack)() = nothing;
// The default answer has null nodes, which callers must be ready for.
SceneObjectNodes (*sceneObjectNodes)(TLV::Object*) = noNodes;
void (*deleteSceneObject)(TLV::Object*) = noDelete;
void (*clearObjectCaches)() = nothing;
void (*applyRouteLineLook)(double, double, bool) = noRouteLines;
double (*fieldsPlayed)() = noFieldsPlayed;
void (*reportProblem)(const std::string&) = reportToStderr;

}  // namespace globe_hooks

// The start-up wiring check watches these hooks.
TLV_REGISTER_HOOK(globe_hooks::readCameraTrack)
TLV_REGISTER_HOOK(globe_hooks::clearCameraFocusFromTrack)
TLV_REGISTER_HOOK(globe_hooks::sceneObjectNodes)
TLV_REGISTER_HOOK(globe_hooks::deleteSceneObject)
TLV_REGISTER_HOOK(globe_hooks::clearObjectCaches)
TLV_REGISTER_HOOK(globe_hooks::applyRouteLineLook)
TLV_REGISTER_HOOK(globe_hooks::fieldsPlayed)
TLV_REGISTER_HOOK(globe_hooks::reportProblem)
