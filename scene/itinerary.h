// The route object: control-point markers in route order and the line body, a chain of curve
// points drawn as instanced copies of each point's style (a tube segment or a model), with the
// route styles, their shared implementations and caches.
#pragma once

#include <osg/Geode>
#include <osg/Group>
#include <osg/Image>
#include <osg/MatrixTransform>
#include <osg/Program>
#include <osg/Texture2D>
#include <osg/TextureRectangle>
#include <osg/Uniform>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "scene/scene_object.h"

namespace TLV {

class Itinerary : public Object {
 public:
  // How a line body is drawn: a tube of `curveSegments` sides, or (0 sides) the model file.
  struct Style {
    Style();
    bool operator<(const Style& other) const;

    std::vector<std::string> textures;  // [0] colour, [1] specular, [2] normal map
    std::vector<std::string> vertexShaders;
    std::vector<std::string> geometryShaders;
    std::vector<std::string> fragmentShaders;
    float diffuseColor[3] = {0.8f, 0.8f, 0.8f};
    float ambientColor[3] = {0.2f, 0.2f, 0.2f};
    float specularColor[3] = {0, 0, 0};
    float emissionColor[3] = {0, 0, 0};
    float shininess = 1.0f;
    float alpha = 1.0f;
    uint32_t patternColorA = 0;  // 0xAARRGGBB
    uint32_t patternColorB = 0;
    int16_t patternKind = 0;
    int16_t plainWhite = 0;
    uint32_t curveSegments = 1;
    uint8_t flatShading = 1;
    float heightScale = 1.0f;
    float widthScale = 1.0f;
    float rotationY = 0, rotationX = 0, rotationZ = 0;  // degrees
    float uvScale[2] = {1.0f, 1.0f};
    std::string modelFile = "sphere.ive";
    float liftOffset = 500.0f;
    int32_t styleId = 0;
  };

  // The drawable form of one distinct style, shared by every route and point that uses it.
  class StyleImplementation : public Style, public osg::Geode {
   public:
    StyleImplementation() = default;
    int32_t serial = 0;

   protected:
    ~StyleImplementation() override = default;
  };

  // Drawing data of one style used by the curve.
  struct StyleRun {
    std::vector<int32_t> runStarts;
    std::vector<int32_t> pointIndices;
    osg::ref_ptr<osg::Geode> geode;
    osg::ref_ptr<osg::MatrixTransform> transform;
    int32_t sortNumber = 0;
  };

  struct ControlPoint {
    double latitude, longitude;  // degrees
  };
  struct CurvePosition {
    double latitude, longitude, altitude;  // degrees, metres
  };
  struct CurveColor {
    float r, g, b, a;
    bool operator==(const CurveColor& o) const {
      return r == o.r && g == o.g && b == o.b && a == o.a;
    }
  };

  explicit Itinerary(Earth* globe);
  ~Itinerary() override;

  void setHighlightState(int state) override;
  void setLongitude(double value) override;
  void setLatitude(double value) override;
  void setAltitude(double value) override;
  void setHeading(double degrees) override;
  void setPitch(double degrees) override;
  void setRoll(double degrees) override;
  void setScale(double value) override;
  void setColor(double r, double g, double b, double a) override;
  void setCastsShadow(bool on) override;
  bool castsShadow() override;
  void setReceivesShadow(bool on) override;
  bool receivesShadow() override;
  void update() override;
  bool build() override;
  Earth* syncBoundsGeneration(osg::Node* culledNode) override;
  void resetBoundsGeneration() override;
  void setNodeMaskBits(int mask, bool on) override;
  bool hasNodeMaskBits(int mask) override;
  // Slots 46-49: the masks of the markers (root and its children) and of the line group.
  virtual void setMarkerMaskBits(int mask, bool on);
  virtual bool hasMarkerMaskBits(int mask);
  virtual void setLineMaskBits(int mask, bool on);
  virtual bool hasLineMaskBits(int mask);

  // Control points (latitude, longitude in degrees; kind 0 gets no marker and no point).
  void addControlPoint(double latitude, double longitude, int32_t kind);
  void insertControlPoint(uint32_t index, double latitude, double longitude, int32_t kind);
  void setControlPoint(uint32_t index, double latitude, double longitude, int32_t kind,
                       float alpha);
  void moveControlPoint(uint32_t index, double latitude, double longitude);
  void setControlPointKind(uint32_t index, int32_t kind);
  bool removeControlPoint(uint32_t index);
  bool getControlPoint(uint32_t index, double& latitude, double& longitude);
  void setControlPointAlpha(uint32_t index, float alpha);
  void setMarkersVisible(bool on);

  // Curve points of the line body.
  void addCurvePoint(double latitude, double longitude, double altitude, double userValue,
                     float r, float g, float b, float a, StyleImplementation* style);
  void addCurvePointInCurrentStyle(double latitude, double longitude, double altitude,
                                   double userValue, float r, float g, float b, float a);
  void clearCurve();
  uint32_t curvePointCount() const { return static_cast<uint32_t>(curvePositions.size()); }

  void setRadius(double value) { radius = value; }
  double effectiveRadius() const;

  osg::Group* lineGroup() const { return secondaryNode.valid() ? secondaryNode->asGroup() : nullptr; }

  bool curveDirty = true;
  std::vector<ControlPoint> controlPoints;
  std::vector<int32_t> markerKinds;
  double radius = 10.0;
  double cameraDistance = 0;
  int32_t selectedControlPoint = 0;
  double radiusNearDistance = 0, radiusNearFactor = 1, radiusFarDistance = 1, radiusFarFactor = 1;
  double radiusClamped = 0;
  StyleImplementation* currentStyle = nullptr;
  std::vector<CurvePosition> lastCurvePositions;
  std::vector<CurveColor> lastCurveColors;
  std::vector<int32_t> lastCurveStyleSerials;
  std::vector<CurvePosition> curvePositions;
  std::vector<CurveColor> curveColors;
  std::vector<int32_t> curveStyleSerials;
  std::vector<StyleImplementation*> curveStyles;
  std::vector<double> curveUserData;
  std::vector<osg::Vec3d> worldPositions;
  std::vector<osg::Vec3f> upVectors;
  std::vector<osg::Vec3f> tangents;
  std::vector<float> pathDistances;
  std::map<StyleImplementation*, StyleRun> styleRuns;

 private:
  void invalidateAllMarkerBounds();
  void placeMarker(uint32_t index, osg::MatrixTransform* marker);
};

// The marker of one control point.
class ItineraryControlPointMatrixTransform : public osg::MatrixTransform {
 public:
  int32_t markerBoundsGeneration = 0;
  osg::BoundingBox markerBounds;  // empty: the marker must be placed again
};

// The bound of an instanced drawable: its instance positions grown by the shape's extent.
class ComputeInstancedGeometryBoundingBoxCallback : public osg::Drawable::ComputeBoundingBoxCallback {
 public:
  ComputeInstancedGeometryBoundingBoxCallback(const osg::BoundingBox& extent, osg::Uniform* radius);
  osg::BoundingBox computeBound(const osg::Drawable& drawable) const override;
  osg::BoundingBox shapeExtent;
  osg::observer_ptr<osg::Uniform> radiusUniform;
};

// The route objects of slots 0 ... 9 (null where a slot has none).
extern Itinerary* itineraries[10];
// Every existing route line takes the look of the current view: the camera distance its width
// scaling reads, its tube radius in metres (the scaling is flat, so the drawn radius is the tube
// radius) and whether it casts and receives shadows.
void applyRouteLineLook(double cameraDistance, double tubeRadius, bool shadows);

// Marker textures by marker kind, unselected and selected.
extern std::map<int32_t, osg::ref_ptr<osg::Texture2D>> pointTextures;
extern std::map<int32_t, osg::ref_ptr<osg::Texture2D>> selectedPointTextures;
void registerPointTexture(int32_t kind, const std::string& file);
void registerSelectedPointTexture(int32_t kind, const std::string& file);
// Registers the marker pictures of kinds 0 ... 8 from the gfx folder `folder` (with separator).
void registerDefaultPointTextures(const std::string& folder);

uint32_t controlPointCount(Itinerary* route);
int32_t controlPointKind(Itinerary* route, uint32_t index);
void selectControlPoint(Itinerary* route, int32_t index);
// The marker node of one control point; null for kind 0.
ItineraryControlPointMatrixTransform* createControlPointNode(Itinerary* route, int32_t kind,
                                                             float alpha, bool selected);
void invalidateMarkerBounds(osg::Node* root, uint32_t count);

// Styles.
std::string styleName(const Itinerary::Style& style);
Itinerary::StyleImplementation* getStyleImplementation(const Itinerary::Style& style,
                                                       int32_t textureKey);
bool releaseStyleImplementation(Itinerary::StyleImplementation* implementation);
extern int32_t styleSerialCounter;
// Sizes and entries of the style caches, for diagnostics and tests.
std::size_t styleTextureCacheSize();
std::size_t styleGeometryCacheSize();
std::size_t styleProgramCacheSize();
osg::Texture2D* styleTextureCacheEntry(const std::string& key);

// Clears drawInstancedSupported when the OpenGL context's extension string names neither
// GL_ARB_draw_instanced nor GL_EXT_draw_instanced. Runs on the graphics thread with the context
// current (the scene builder calls it, for example from the viewer's realize operation).
void updateInstancingSupport(unsigned contextID);

// Geometry.
void rebuildLine(Itinerary* route);
void prepareStyleRun(Itinerary* route, Itinerary::StyleImplementation* style, Itinerary::StyleRun& run);
void fillStyleRunInstances(Itinerary* route, Itinerary::StyleImplementation* style,
                           Itinerary::StyleRun& run);
osg::ref_ptr<osg::Geode> buildCylinderGeode(uint32_t segments, float radius, float height,
                                            bool cylindricalMapping, bool faceted);
osg::ref_ptr<osg::Geode> ExtractGeodeWithGeometriesFromModel(osg::Node* node);

}  // namespace TLV
