// A clean project and small builders of route and camera points for the animation tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "animation/animation.h"
#include "globe/earth.h"
#include "globe/editor_view.h"
#include "model/model.h"
#include "scene/itinerary.h"

// A globe without a window or a viewer: its scene clock and its camera are the real ones.
struct WindowlessGlobe {
  WindowlessGlobe() : earth(new TLV::Earth(geo::MapNodeOptions{})) { globeScene = earth; }
  ~WindowlessGlobe() {
    globeScene = nullptr;
    delete earth;
  }
  TLV::Earth* earth;
};

// A route object in a slot while it lives: a route without one has no film length.
struct SlotRouteObject {
  explicit SlotRouteObject(int slot) : slot(slot), route(nullptr) { TLV::itineraries[slot] = &route; }
  ~SlotRouteObject() {
    if (TLV::itineraries[slot] == &route) TLV::itineraries[slot] = nullptr;
  }
  int slot;
  TLV::Itinerary route;
};

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override { clearProject(); }
  void TearDown() override { clearProject(); }

  static void clearProject() {
    freeAllWaypoints();
    freeAllCameraPointPreviews();
    for (auto& slot : keyTracks)
      for (auto& t : slot.tracks) t.count = 0;
    resetProjectDefaults();
    std::memset(routeTimes, 0, sizeof(routeTimes));
    std::memset(waypointPathPositions, 0, sizeof(waypointPathPositions));
    std::memset(cameraPointSelection, 0, sizeof(cameraPointSelection));
    std::memset(cameraPointPathPositions, 0, sizeof(cameraPointPathPositions));
    playPosition = 0;
    cameraLongitude = cameraLatitude = cameraPitch = cameraHeading = cameraRoll = 0.0;
    cameraDistance = 500.0;
    cameraPointStop = 0;
    cameraPointAcceleration = cameraPointBraking = 0;
    cameraPointHasTime = 0;
    std::memset(&pointClipboard, 0, sizeof(pointClipboard));
    projectSettings.currentSlot = 0;
    // The picture is a PAL frame unless a test places the view otherwise.
    previewWidth = 720;
    previewHeight = 576;
  }

  // Appends a point to a slot: longitude/latitude into tracks 0 and 1 (and 2, 3 for the camera).
  static Waypoint* addPoint(int slot, double lat, double lon, int16_t stopover = 1,
                            uint8_t stageEnd = 0, int32_t stageFrames = 0,
                            int32_t kind = keyLinear) {
    const int32_t i = keyTracks[slot].tracks[0].count;
    Waypoint* w = allocateWaypoint();
    w->stopover = stopover;
    w->stageEnd = stageEnd;
    w->stageFrames = stageFrames;
    waypoints[slot][i] = w;
    for (int t = 0; t < kTrackCount; ++t) {
      TrackKey& k = keyTracks[slot].tracks[t].keys[i];
      k = TrackKey{0.0, 0.0, kind, {}};
      keyTracks[slot].tracks[t].count = i + 1;
    }
    keyTracks[slot].tracks[0].keys[i].value = lon;
    keyTracks[slot].tracks[1].keys[i].value = lat;
    keyTracks[slot].tracks[2].keys[i].value = lon;
    keyTracks[slot].tracks[3].keys[i].value = lat;
    if (slot < 10) projectSettings.routeExists[slot] = 1;
    return w;
  }

  static void timeSlot(int slot) {
    const int32_t kept = projectSettings.currentSlot;
    projectSettings.currentSlot = slot;
    computeRouteTiming();
    projectSettings.currentSlot = kept;
  }

  static double keyTime(int slot, int i) { return keyTracks[slot].tracks[0].keys[i].time; }
};
