// Stand-ins of the services of higher layers, until the application wires the real ones.
#include "globe/globe_hooks.h"

#include <iostream>

namespace globe_hooks {

namespace {
double noElevation(double, double) { return 0.0; }
bool noCameraTrack(std::vector<CameraTrackPoint>&, double&) { return false; }
void nothing() {}
SceneObjectNodes noNodes(TLV::Object*) { return {}; }
void noDelete(TLV::Object*) {}
void noRouteLines(double, double, bool) {}
std::string noPackage(const std::string&) { return {}; }
void noScan(const std::string&) {}
int noTmsXml(const std::string&, const std::string&, int, int) { return -1; }
std::u16string noOwnMap(const std::u16string&) { return {}; }
bool noKnownCache(const std::u16string&, const std::u16string&) { return false; }
double noFieldsPlayed() { return 0.0; }
void toStderr(const std::string& text) { std::cerr << text << std::endl; }
}  // namespace

double (*elevationAt)(double, double) = noElevation;
bool (*readCameraTrack)(std::vector<CameraTrackPoint>&, double&) = noCameraTrack;
void (*clearCameraFocusFromTrack)() = nothing;
SceneObjectNodes (*sceneObjectNodes)(TLV::Object*) = noNodes;
void (*deleteSceneObject)(TLV::Object*) = noDelete;
void (*clearObjectCaches)() = nothing;
void (*applyRouteLineLook)(double, double, bool) = noRouteLines;
std::string (*mapPackageFolder)(const std::string&) = noPackage;
void (*scanTileFolderLevels)(const std::string&) = noScan;
int (*writeTmsXml)(const std::string&, const std::string&, int, int) = noTmsXml;
std::u16string (*ownMapCachePath)(const std::u16string&) = noOwnMap;
bool (*isOwnMapCachePath)(const std::u16string&, const std::u16string&) = noKnownCache;
double (*fieldsPlayed)() = noFieldsPlayed;
void (*reportProblem)(const std::string&) = toStderr;

}  // namespace globe_hooks
