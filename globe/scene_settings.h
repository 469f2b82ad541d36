// The small operations through which the rest of the program changes the look of the globe
// scene (uniforms, node masks, scales, the scene clock, pixel aspect, map layers) and its
// geometric services between geographic and world coordinates.
#pragma once

#include <osg/Vec3d>

#include <string>

#include "globe/earth.h"

void setWaterSpecular(float r, float g, float b);
void setWaterShininess(float x);
// Sets the ocean's specular strength; nothing until the ocean exists.
void setOceanSpecularStrength(float x);
void setStarPointSize(float x);
void setMoonScale(float x);
// Sun disc scale: the sun transform's scale := x x 696,342,000 (when the sun exists).
void setSunScale(double x);
void setCloudsVisible(bool on);
void setCloudUndersideVisible(bool on);
void setCloudRotation(double a, double b, double c);
void setCloudScale(double s);
void setDofEnabled(int16_t value);
void setDofStrength(int16_t value);
void setDofFocus(int16_t value);
void stopSceneClock();
void startSceneClock();
// Pixel aspect of the output; 0 leaves everything as it is.
void setPixelAspect(float a);
// The installation's scene data folder (UTF-16 in, UTF-8 stored).
void setSceneDataPath(const std::u16string& path);
void setManipulatorModifier(bool held);
// Adds a layer to the map (when the scene and its map node exist).
void addMapLayer(geo::Layer* layer);
// Opacity of the image layer at map index `index`; nothing for other indices.
void setLayerOpacity(int index, float opacity);

namespace TLV {
// Free functions acting on the scene's manipulator and terrain.
}  // namespace TLV

// The range of the manipulator's current viewpoint (no clamp); 0 without a scene.
double viewpointRange();
// Intersects the terrain on the vertical through a point; leaves `out` unchanged on a miss.
void intersectTerrainAt(double latDeg, double lonDeg, osg::Vec3d& out, const osg::Vec3d& offset);
void setCameraEye(double lat, double lon, double alt, double tilt, double heading, double roll);
