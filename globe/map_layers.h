// The map layers of the globe from the project's eight map records: building them, removing
// them, and telling whether a newly read project needs them rebuilt.
#pragma once

#include <cstdint>
#include <string>

#include "globe/geo/map.h"
#include "model/project_settings.h"

// 1 while the main loop runs and the map has its layers; the 3D view paints black while 0.
extern uint8_t mainLoopRunning;

// The layers this unit added (empty until built).
extern osg::ref_ptr<geo::Layer> baseMapLayer;
extern osg::ref_ptr<geo::Layer> overlayLayers[3];
extern osg::ref_ptr<geo::Layer> cityLayer;
extern osg::ref_ptr<geo::Layer> elevationLayer;
extern osg::ref_ptr<geo::ColorFilter> flatMapBlackFilter;
extern osg::ref_ptr<geo::ColorFilter> flatMapTintFilter;

// Copies of the map settings the layers were last built from (the open-project command fills
// them before it reads a new settings block).
extern int16_t appliedBoundariesMode;
extern int16_t appliedCityNamesOn;
extern uint8_t appliedCityLightsOn;
extern MapLayerConfig appliedBaseMap;
extern MapLayerConfig appliedMapLayers[6];  // records 1 ... 6

// Fills the applied copies from the current project.
void rememberAppliedMapSettings();
// 0 when the project's map settings equal the applied copies, -1 otherwise.
int mapConfigChanged();
// Removes every layer added here and the read-back callbacks of the views.
void detachMapLayers();
// Builds the layers from the project, rebuilds the map node and restores the viewpoint.
void rebuildMapLayers();

// The elevation package of this edition and its finest level ("LandHeight10", 10; the
// smaller data set "LandHeight", 7).
std::string elevationPackageName();
