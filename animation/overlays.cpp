// Screen overlays: the safe-area frame, the navigation globe and the compass rose.
#include "animation/overlays.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <osg/Depth>
#include <osg/StateSet>

#include "animation/camera_evaluation.h"
#include "animation/camera_track.h"
#include "animation/field_evaluation.h"
#include "globe/earth.h"
#include "globe/editor_view.h"
#include "globe/sorted_object_bin.h"
#include "model/preferences.h"
#include "model/project_reset.h"
#include "model/project_settings.h"
#include "platform/text.h"
#include "scene/object_factories.h"

// Keeps the screen-fixed overlays in step with the project settings and the view size. An update
// function releases its object when the settings do not want it, builds it when it is missing, and
// then places it; the null pointers in these globals are what mark an object as missing. The two
// models are placed through overlayScreenPosition and turned from the current viewpoint, while the
// frame is a pixel buffer filled here. The preset functions write settings and touch no object, so
// their effect appears at the next update.
TLV::Image* letterboxOverlay = nullptr;
// Owned here: allocated with malloc and freed in releaseLetterbox, so it must not be replaced in
// any other way.
uint8_t* letterboxPixels = nullptr;
int32_t letterboxWidth = 0, letterboxHeight = 0;
TLV::Object3D* navigationGlobeOverlay = nullptr;
TLV::Object3D* navigationGlobePointer = nullptr;
TLV::Object3D* compassRoseOverlay = nullptr;
// Mode the present rose was loaded for. Switching to mode 0 leaves it unchanged, because the
// update returns before comparing.
int32_t lastCompassRoseMode = 0;

namespace {
constexpr double kPi = 3.14159265358979323846;

// Takes the pointer by reference so that the global itself becomes null, which the updates read as
// missing. The object leaves the scene before it is deleted, so the scene keeps no dangling
// pointer.
template <typename T>
void removeAndDelete(T*& object) {
  if (!object) return;
  if (globeScene) globeScene->removeObject(object);
  delete object;
  object = nullptr;
}

// The size of the picture being rendered: the editor's view or the export's frame.
void viewSize(int32_t& w, int32_t& h) {
  w = std::max(previewWidth, 0);
  h = std::max(previewHeight, 0);
}

// Loads a system model of the object pool with its style folder as the current directory (the
// folder whose textures the model picks up), and comes back to the previous directory.
TLV::Object3D* loadSystemModel(const std::u16string& styleFolder, const std::u16string& model) {
  char previous[4096];
  const std::string before = getcwd(previous, sizeof previous) ? previous : "";
  const std::string folder = platform::utf16ToUtf8(databaseDir + styleFolder);
  // The current directory belongs to the whole process: until it is changed back, relative paths
  // opened anywhere resolve against the style folder. If the folder cannot be entered, the model
  // is still loaded from where the process stands.
  const bool moved = chdir(folder.c_str()) == 0;
  // Must be set before the factory call, which is given no path of its own.
  TLV::currentModelPath = databaseDir + model;
  TLV::Object3D* object = TLV::createObject3D(nullptr);
  if (moved && !before.empty() && chdir(before.c_str()) != 0)
    std::fprintf(stderr, "Cannot return to the folder \"%s\".\n", before.c_str());
  return object;
}

// The scale grows with the view width and with the square of the size. A view 1440 wide, size 75
// and radius 100 give 2 x 150 x 150 / 20000 = 2.25. The view height plays no part.
void placeModel(TLV::Object3D* object, double px, double py, double size, double radius) {
  double x, y;
  overlayScreenPosition(px, py, x, y);
  // For these objects longitude and latitude carry screen pixels, not degrees.
  object->setLongitude(x);
  object->setLatitude(y);
  int32_t w, h;
  viewSize(w, h);
  // A model without a usable radius counts as radius 1, which keeps the division finite.
  const double r = radius > 0 ? radius : 1.0;
  object->setScale(w / 720.0 * (2.0 * size) * (2.0 * size) / (200.0 * r));
}

void prepareModel(TLV::Object3D* object) {
  object->setCastsShadow(false);
  object->setReceivesShadow(false);
  object->setAltitude(-2500.0);
  object->setCullFace(true);
  object->setCastsShadow(true);
  object->setReceivesShadow(true);
}

void viewpoint(double& lat, double& lon, double& heading, double& pitchPlus90) {
  double dist, roll;
  readViewpoint(lat, lon, dist, heading, pitchPlus90, roll);
}
}  // namespace

// The vertical percentage is reversed: py 100 gives y 0 and py 0 gives the full height. In a 1280
// x 720 view, (15, 77) becomes x 192 and y 165.6 before any aspect correction.
void overlayScreenPosition(double px, double py, double& x, double& y) {
  int32_t w, h;
  viewSize(w, h);
  x = w * px / 100.0;
  y = h * (100.0 - py) / 100.0;
  if (outputRenderActive == 1 && renderFromCameraTrack == 1)
    y /= pixelAspectFactor(projectSettings.pixelAspectKind);
}

void fillLetterboxPixels(uint8_t* pixels, int32_t width, int32_t height, int32_t percent) {
  if (!pixels || width <= 0 || height <= 0) return;
  std::memset(pixels, 0, std::size_t(width) * height * 4);
  // Band widths are cut to whole pixels: 5 percent of 1920 x 1080 gives 96 columns and 54 rows.
  // The clamp keeps them inside the picture, so a negative percentage shades nothing and 100 or
  // more shades everything.
  const int32_t c = std::clamp<int32_t>(static_cast<int32_t>(double(percent) * width / 100.0), 0, width);
  const int32_t r = std::clamp<int32_t>(static_cast<int32_t>(double(percent) * height / 100.0), 0, height);
  auto shade = [&](int32_t row, int32_t column) {
    // Widened before multiplying, so the offset of a large picture does not overflow 32 bits.
    uint8_t* p = pixels + (std::size_t(row) * width + column) * 4;
    p[0] = p[1] = p[2] = 0;
    p[3] = 128;
  };
  for (int32_t row = 0; row < height; ++row) {
    const bool band = row < r || row >= height - r;
    for (int32_t column = 0; column < width; ++column)
      if (band || column < c || column >= width - c) shade(row, column);
  }
}

// The image goes before the buffer it was given through setPixels, so it never outlives its
// pixels.
void releaseLetterbox() {
  removeAndDelete(letterboxOverlay);
  std::free(letterboxPixels);
  letterboxPixels = nullptr;
}

void updateLetterboxOverlay() {
  // The editor's view refresh holds outputRenderActive at 1 without rendering any output: the
  // Camera tab's view shows the frame then too, the camera-point previews, the exports and the
  // saved pictures never.
  const bool noOutput = outputRenderActive == 0 || editorViewRefreshActive == 1;
  const bool wanted = preferences.showVideoSafeArea == 1 &&
                      ((projectSettings.mainTab == 3 && noOutput) || previewRenderActive == 1);
  if (!wanted) {
    releaseLetterbox();
    return;
  }
  int32_t w, h;
  viewSize(w, h);
  // Reuse needs both pointers as well as an equal size, because a release leaves the old width and
  // height in place.
  if (letterboxOverlay && letterboxPixels && letterboxWidth == w && letterboxHeight == h) return;
  if (letterboxOverlay || letterboxPixels) releaseLetterbox();
  if (w <= 0 || h <= 0) return;
  TLV::Image* image = TLV::createImageOfKind(nullptr, u"", 1);
  if (!image) return;
  uint8_t* pixels = static_cast<uint8_t*>(std::malloc(std::size_t(w) * h * 4));
  if (!pixels) {
    delete image;
    return;
  }
  // The globals are set once both allocations have succeeded; a failure above leaves them null and
  // the next update tries again.
  letterboxOverlay = image;
  letterboxPixels = pixels;
  letterboxWidth = w;
  letterboxHeight = h;
  fillLetterboxPixels(pixels, w, h, preferences.videoSafeAreaPercent);
  image->setPixels(pixels, w, h);
  image->setCastsShadow(false);
  image->setReceivesShadow(false);
  image->setLongitude(w / 2.0);
  image->setLatitude(h / 2.0);
  image->setAltitude(-1001.0);
  image->setScale(1.01);
  image->setPickable(false);
  // The frame shades whatever lies under its border, the compass rose and the navigation globe
  // too: it is drawn after the other screen-fixed objects and neither tests nor writes depth.
  // Drawn first and writing depth in front of them, its half-transparent border would cut away
  // the parts of the models behind it.
  if (image->root.valid()) {
    osg::StateSet* ss = image->root->getOrCreateStateSet();
    ss->setAttributeAndModes(new osg::Depth(osg::Depth::ALWAYS, 0.0, 1.0, false));
    // OSG draws bins in ascending order of number, so one more than the sorted objects' bin comes
    // after them.
    ss->setRenderBinDetails(TLV::kSortedObjectBinNumber + 1, "DepthSortedBin");
  }
  if (globeScene) globeScene->addObject(image);
}

// Both objects go together, since the update looks at the globe's pointer alone to decide whether
// to load the pair.
void releaseNavigationGlobe() {
  removeAndDelete(navigationGlobeOverlay);
  removeAndDelete(navigationGlobePointer);
}

void releaseCompassRose() { removeAndDelete(compassRoseOverlay); }

void navigationGlobeAngles(double lon, double lat, double& globePitch, double& markHeading) {
  if (projectSettings.flatMapMode == 1) {
    const double west = projectSettings.ownMapWest, east = projectSettings.ownMapEast;
    const double north = projectSettings.ownMapNorth, south = projectSettings.ownMapSouth;
    const double maxY = projectSettings.flatMapMaxY != 0.0 ? projectSettings.flatMapMaxY : 1.0;
    const double x = lon, y = lat;
    lon = west + x * (east - west);
    if (projectSettings.ownMapMercator == 0) {
      // Linear in latitude: y 0 is the north edge and maxY the south edge. With north 60, south
      // 40, maxY 0.5 and y 0.25 the result is 50.
      lat = north + (y / maxY) * (south - north);
    } else {
      const double span = std::fabs(east - west) != 0.0 ? std::fabs(east - west) : 360.0;
      // Width of the whole 360-degree world in map units: a map 1 unit wide that spans 90 degrees
      // gives 4.
      const double s = projectSettings.flatMapMaxX * 360.0 / span;
      // Mercator row of a latitude, growing southwards, with the equator at s / 2. The sine is
      // held off 1 and -1, where the logarithm would become infinite.
      auto row = [s](double latitude) {
        if (latitude > 90.0) latitude -= 180.0;
        if (latitude < -90.0) latitude += 180.0;
        const double sn = std::clamp(std::sin(latitude * kPi / 180.0), -0.9999999, 0.9999999);
        return (1.0 - std::log((1.0 + sn) / (1.0 - sn)) / (2.0 * kPi)) / 2.0 * s;
      };
      // Interpolates between the edge rows rather than the edge latitudes, as Mercator rows are
      // not evenly spaced in degrees; the next step inverts the row formula.
      const double r = row(south) + (1.0 - y / maxY) * (row(north) - row(south));
      lat = s != 0.0 ? std::asin(std::tanh(kPi * (1.0 - 2.0 * r / s))) * 180.0 / kPi : 0.0;
      if (lat > 90.0) lat -= 180.0;
      if (lat < -90.0) lat += 180.0;
    }
  }
  // Longitude turns the globe and latitude moves the mark: a view at longitude 10, latitude 50
  // gives -10 and -50.
  globePitch = -lon;
  markHeading = -lat;
}

// About two thirds of the view's tilt is split over two axes by the heading, so its overall amount
// stays the same while the rose rolls. A heading of 90 with pitchPlus90 45 gives heading near 0,
// pitch about 30 and roll 90.
void compassRoseAttitude(double h, double pitchPlus90, double& heading, double& pitch,
                         double& roll) {
  const double tilt = -0.6666 * pitchPlus90;
  heading = tilt * std::cos(h * kPi / 180.0);
  pitch = -tilt * std::sin(h * kPi / 180.0);
  roll = h;
}

void updateNavigationGlobeOverlay() {
  if (projectSettings.navigationGlobeMode <= 0) {
    releaseNavigationGlobe();
    return;
  }
  // Style, marker and opacity are read while loading, so a change to them shows after
  // releaseNavigationGlobe and a new update.
  if (!navigationGlobeOverlay) {
    const std::u16string system = u"3vozer/objects/system/";
    const std::u16string style = system + u"naviearthball/style" +
                                 platform::utf8ToUtf16(std::to_string(projectSettings.navigationGlobeMode)) + u"/";
    TLV::Object3D* globe = loadSystemModel(style, system + u"naviearthball/naviearthball.clw");
    TLV::Object3D* mark = loadSystemModel(
        style, system + u"naviearthball/naviearthball_pointer" +
                   platform::utf8ToUtf16(std::to_string(projectSettings.navigationGlobeMarker)) +
                   u".clw");
    if (!globe || !mark) {
      delete globe;
      delete mark;
      return;
    }
    navigationGlobeOverlay = globe;
    navigationGlobePointer = mark;
    // The mark is scaled by the globe's radius too, so the two models keep their relative size.
    const double radius = globe->getModelRadius();
    for (TLV::Object3D* o : {globe, mark}) {
      prepareModel(o);
      placeModel(o, projectSettings.guidePositionX, projectSettings.guidePositionY,
                 projectSettings.guideSize, radius);
      o->setPickable(false);
      o->setDepthTest(true);
    }
    mark->setAlpha(projectSettings.guideOpacity / 100.0);
    if (globeScene) {
      globeScene->addObject(globe);
      globeScene->addObject(mark);
    }
  }
  const double radius = navigationGlobeOverlay->getModelRadius();
  placeModel(navigationGlobeOverlay, projectSettings.guidePositionX, projectSettings.guidePositionY,
             projectSettings.guideSize, radius);
  double lat, lon, heading, pitch;
  viewpoint(lat, lon, heading, pitch);
  double globePitch, markHeading;
  navigationGlobeAngles(lon, lat, globePitch, markHeading);
  navigationGlobeOverlay->setHeading(0.0);
  navigationGlobeOverlay->setPitch(globePitch);
  navigationGlobeOverlay->setRoll(0.0);
  if (navigationGlobePointer) {
    placeModel(navigationGlobePointer, projectSettings.guidePositionX,
               projectSettings.guidePositionY, projectSettings.guideSize, radius);
    navigationGlobePointer->setHeading(markHeading);
    navigationGlobePointer->setPitch(0.0);
    navigationGlobePointer->setRoll(0.0);
  }
}

void updateCompassRoseOverlay() {
  if (projectSettings.compassRoseMode == 0) {
    releaseCompassRose();
    return;
  }
  // Each mode has its own model, so a change of mode drops the old rose before the test for a
  // missing one.
  if (projectSettings.compassRoseMode != lastCompassRoseMode) {
    lastCompassRoseMode = projectSettings.compassRoseMode;
    releaseCompassRose();
  }
  if (!compassRoseOverlay) {
    const std::u16string name =
        projectSettings.compassRoseMode == 1 ? u"kompassrose" : u"kompassrose_eng";
    const std::u16string system = u"3vozer/objects/system/";
    TLV::Object3D* rose =
        loadSystemModel(system + name + u"/style1/", system + name + u"/" + name + u".clw");
    if (!rose) return;
    compassRoseOverlay = rose;
    prepareModel(rose);
    placeModel(rose, projectSettings.compassPositionX, projectSettings.compassPositionY,
               projectSettings.compassSize, rose->getModelRadius());
    rose->setAlpha(projectSettings.compassOpacity / 100.0);
    rose->setPickable(false);
    rose->setDepthTest(true);
    if (globeScene) globeScene->addObject(rose);
  }
  placeModel(compassRoseOverlay, projectSettings.compassPositionX, projectSettings.compassPositionY,
             projectSettings.compassSize, compassRoseOverlay->getModelRadius());
  compassRoseOverlay->setAlpha(projectSettings.compassOpacity / 100.0);
  double lat, lon, heading, pitch;
  viewpoint(lat, lon, heading, pitch);
  double h, p, r;
  compassRoseAttitude(heading, pitch, h, p, r);
  compassRoseOverlay->setHeading(h);
  compassRoseOverlay->setPitch(p);
  compassRoseOverlay->setRoll(r);
}

void applyCompassRosePreset() {
  const int preset = projectSettings.easyAssistCompassPreset;
  if (preset == 0) {
    projectSettings.compassRoseMode = 0;
    return;
  }
  if (preset < 1 || preset > 8) return;
  static const int16_t x[4] = {15, 15, 85, 85}, y[4] = {77, 23, 23, 77};
  // Presets 1 to 4 and 5 to 8 run through the same four positions with a different model: preset 7
  // gives k = 2, position (85, 23) and mode 2.
  const int k = (preset - 1) % 4;
  projectSettings.compassRoseMode = preset <= 4 ? 1 : 2;
  projectSettings.compassPositionX = x[k];
  projectSettings.compassPositionY = y[k];
  projectSettings.compassSize = 75;
  projectSettings.compassOpacity = 100;
}

void applyNavigationGlobePreset() {
  const int preset = projectSettings.easyAssistGlobePreset;
  if (preset == 0) {
    projectSettings.navigationGlobeMode = 0;
    return;
  }
  // Values outside the list leave the settings as they are.
  if (preset < 1 || preset > 4) return;
  static const int16_t x[4] = {15, 15, 85, 85}, y[4] = {77, 23, 23, 77};
  projectSettings.navigationGlobeMode = 1;
  projectSettings.navigationGlobeMarker = 1;
  projectSettings.guidePositionX = x[preset - 1];
  projectSettings.guidePositionY = y[preset - 1];
  projectSettings.guideSize = 75;
  projectSettings.guideOpacity = 100;
}

void showSceneOverlays(bool shown) {
  const ProjectSettings& p = projectSettings;
  // The pointers are tested as well because a mode can be set before an update has built its
  // object, or after loading failed.
  if (p.compassRoseMode != 0 && compassRoseOverlay) compassRoseOverlay->setVisible(shown);
  if (p.navigationGlobeMode != 0) {
    if (navigationGlobeOverlay) navigationGlobeOverlay->setVisible(shown);
    if (navigationGlobePointer) navigationGlobePointer->setVisible(shown);
  }
}
