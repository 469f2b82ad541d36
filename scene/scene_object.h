// The base of every object placed in the 3D scene (pictures, 3D models, texts, routes) and the
// scene-graph helpers they share: update and culling callbacks, screen facing, reflections.
#pragma once

#include <osg/BoundingBox>
#include <osg/ClusterCullingCallback>
#include <osg/CoordinateSystemNode>
#include <osg/Matrixd>
#include <osg/MatrixTransform>
#include <osg/Node>
#include <osg/NodeCallback>
#include <osg/NodeVisitor>
#include <osg/Program>
#include <osg/StateSet>
#include <osg/Vec3d>
#include <osg/ref_ptr>

#include <cstdint>
#include <string>

namespace TLV {

class Earth;

enum HighlightState : int32_t { HighlightNone = 0, HighlightSelected = 1, HighlightHovered = 2 };

// AutoRotateMode values.
enum : int32_t { AutoRotateOff = 0, AutoRotateToScreen = 1, AutoRotateUpright = 2 };

// Node-mask bits of an object's root node.
namespace node_mask {
constexpr uint32_t visible = 0x2;
constexpr uint32_t pickable = 0x4;
constexpr uint32_t noShadowReceive = 0x40;
constexpr uint32_t horizonMarker = 0x80;
constexpr uint32_t castBase = 0x100, receiveBase = 0x10000;
constexpr uint32_t castObject3D = 0x200, receiveObject3D = 0x20000;
constexpr uint32_t castImage = 0x400, receiveImage = 0x40000;
constexpr uint32_t castText = 0x800, receiveText = 0x80000;
constexpr uint32_t castRouteLine = 0x1000, receiveRouteLine = 0x100000;
constexpr uint32_t castRouteMarker = 0x2000, receiveRouteMarker = 0x200000;
}  // namespace node_mask

class ObjectClusterCullingCallback;

// A scene object: its subtree, position, attitude, scale and colour. Globe objects (with a
// globe context) take longitude and latitude in degrees and store radians; screen-fixed objects
// (no globe) use them as x and y of the overlay scene. Made only by the factories.
class Object {
 public:
  explicit Object(Earth* globe);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Slot 0: the highlight look (None, Selected, Hovered).
  virtual void setHighlightState(int state);
  // Slot 1: detaches and releases the root and secondary nodes.
  virtual ~Object();
  virtual double getLongitude();
  virtual double getLatitude();
  virtual double getAltitude();
  virtual double getHeading();
  virtual double getPitch();
  virtual double getRoll();
  virtual double getScale();
  virtual double getRed();
  virtual double getGreen();
  virtual double getBlue();
  virtual double getAlpha();
  virtual void setLongitude(double value);
  virtual void setLatitude(double value);
  virtual void setAltitude(double value);
  virtual void setHeading(double degrees);
  virtual void setPitch(double degrees);
  virtual void setRoll(double degrees);
  virtual void setScale(double value);
  // Keeps red, green and blue; changes the opacity only.
  virtual void setAlpha(double a);
  // Colour multiplier clamped to [-1, 1] per channel, alpha to [0, 1].
  virtual void setColor(double r, double g, double b, double a);
  virtual void setPickable(bool on);
  virtual bool isPickable();
  virtual void setVisible(bool on);
  virtual bool isVisible();
  virtual void setCastsShadow(bool on);
  virtual bool castsShadow();
  virtual void setReceivesShadow(bool on);
  virtual bool receivesShadow();
  // Reference value of the root's alpha test; nothing (0) without one.
  virtual void setAlphaCutoff(float value);
  virtual float getAlphaCutoff();
  virtual void setAutoRotateMode(int mode);
  virtual int getAutoRotateMode();
  // Globe objects only: depth testing of the root and secondary node.
  virtual void setDepthTest(bool on);
  virtual bool getDepthTest();
  // Whether the object stands above the horizon and inside the main camera's frustum.
  virtual bool isInView();
  virtual bool hasInvalidBounds();
  virtual double getTerrainOffset();
  // Slot 39: the per-frame update of the kind (placement, colours).
  virtual void update();
  // Slot 40: masks, callbacks and root state; false without a root.
  virtual bool build();
  // Takes the globe's bounds generation; a newer one invalidates the cached bounds.
  virtual Earth* syncBoundsGeneration(osg::Node* culledNode);
  virtual void resetBoundsGeneration();
  // The cached world box of the subtree, recomputed when invalid.
  virtual osg::BoundingBox computeBounds();
  virtual void setNodeMaskBits(int mask, bool on);
  virtual bool hasNodeMaskBits(int mask);

  bool isStatic() const { return globe == nullptr; }
  void invalidateBounds() { bounds.init(); }

  // Fields, in the order the scene code relies on; the per-frame code writes some directly.
  int32_t highlightState = HighlightNone;
  bool useReflectionState = false;
  int32_t boundsGeneration = 0;
  Earth* globe = nullptr;
  osg::ref_ptr<osg::Node> root;
  osg::ref_ptr<osg::Node> secondaryNode;
  double longitude = 0, latitude = 0, altitude = 0;
  double placedLongitude = 0, placedLatitude = 0, placedVerticalScale = 0;
  double heading = 0, pitch = 0, roll = 0;
  double scale = 1.0;
  double red = -1.0, green = -1.0, blue = -1.0, alpha = 1.0;
  bool placementValid = false;
  osg::Vec3d placedPoint;
  osg::Matrixd mirrorMatrix;
  osg::Matrixd surfaceMatrix;
  ObjectClusterCullingCallback* clusterCulling = nullptr;
  osg::BoundingBox bounds;
  double terrainOffset = 0;

 protected:
  // The globe placement of pictures and texts, or the screen-fixed one when the globe lacks
  // an ellipsoid (or, with `needTerrain`, a terrain). `textMirror` keeps the mirror matrices.
  void placeOnGlobeOrScreen(double objectScale, bool needTerrain, bool textMirror);
  // The screen-fixed placement: translation, attitude, scale.
  void placeOnScreen(double objectScale);
  // The object's own colour, or the highlight colour while highlighted.
  void highlightColour(float& r, float& g, float& b) const;
};

// Leads from a root node back to its object (user data of the root).
class ObjectAdapter : public osg::Referenced {
 public:
  explicit ObjectAdapter(TLV::Object* o) : object(o) {}
  TLV::Object* object;
};

// The root's update callback: calls the object's update once per frame number.
class ObjectCallback : public osg::NodeCallback {
 public:
  explicit ObjectCallback(TLV::Object* o) : object(o) {}
  void operator()(osg::Node* node, osg::NodeVisitor* nv) override;
  TLV::Object* object;
  int32_t lastFrameNumber = 0;
};

// Cull callback of screen-fixed objects: traverses only visible nodes.
class StaticObjectVisibleCullingCallback : public osg::NodeCallback {
 public:
  void operator()(osg::Node* node, osg::NodeVisitor* nv) override;
};

// Horizon culling of globe objects, with the per-frame marker that lets later cameras of the
// same frame pass the node untested.
class ObjectClusterCullingCallback : public osg::ClusterCullingCallback {
 public:
  ObjectClusterCullingCallback() { _radius = -1.0f; _deviation = -1.0f; }
  void operator()(osg::Node* node, osg::NodeVisitor* nv) override;
  // The horizon test of the base with the stored values: true when culled. A node that turns
  // towards the screen changes its own matrix while it is culled, so its local frame is not the
  // one the values were transformed into; with a world frame stored, the test is made in world
  // coordinates (the eye taken through the node's current matrix) and holds for every node.
  bool horizonCulls(osg::Node* node, osg::NodeVisitor* nv) const;
  // Control point and normal in world coordinates, stored beside the local ones.
  void setWorldFrame(const osg::Vec3d& controlPoint, const osg::Vec3d& normal) {
    worldControlPoint = controlPoint;
    worldNormal = normal;
    worldFrameValid = true;
  }
  osg::Vec3d worldControlPoint, worldNormal;
  bool worldFrameValid = false;
};

// A transform that turns its subtree towards the screen (mode 1), keeping the globe's local
// vertical upright on screen (mode 2).
class AutoRotateMatrixTransform : public osg::MatrixTransform {
 public:
  explicit AutoRotateMatrixTransform(osg::EllipsoidModel* e = nullptr) : ellipsoid(e) {}
  void accept(osg::NodeVisitor& nv) override;
  int32_t mode = AutoRotateOff;
  osg::ref_ptr<osg::EllipsoidModel> ellipsoid;
};

// Gives an object its mirror image in the camera named "Reflection".
class ObjectReflectionCallback : public osg::NodeCallback {
 public:
  explicit ObjectReflectionCallback(TLV::Object* o);
  void operator()(osg::Node* node, osg::NodeVisitor* nv) override;
  TLV::Object* object;
  osg::ref_ptr<osg::StateSet> reflectionState;
  osg::ref_ptr<osg::StateSet> normalState;
};

// Traverses only in the camera named "Reflection".
class ReflectionCullCallback : public osg::NodeCallback {
 public:
  void operator()(osg::Node* node, osg::NodeVisitor* nv) override;
};

// Removes texture unit 0 from every geometry and releases their GL objects.
class StripTexturesVisitor : public osg::NodeVisitor {
 public:
  StripTexturesVisitor() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
  void apply(osg::Geode& geode) override;
};

// The shader program of a vertex and a fragment file under sceneDataPath, read once and shared
// by every object that uses the pair; a file that cannot be read is left out (reported once).
osg::Program* sharedObjectProgram(const std::string& vertexFile, const std::string& fragmentFile);

// Specular shininess and colour of the root's material; false without root or Material.
bool setObjectShininess(TLV::Object* object, float shininess);
bool setObjectSpecular(TLV::Object* object, float r, float g, float b);

// Highlight and marker colours (r, g, b).
struct HighlightColour {
  float r, g, b;
};
extern HighlightColour hoverHighlightColor;
extern HighlightColour selectionHighlightColor;
extern HighlightColour controlPointColor;
extern HighlightColour selectedControlPointColor;
void setHoverHighlightColor(float r, float g, float b);
void setSelectionHighlightColor(float r, float g, float b);
void setControlPointColor(float r, float g, float b);
void setSelectedControlPointColor(float r, float g, float b);

// Material colours given to pictures and 3D models when they are built.
extern osg::Vec3f objectSpecularColor;
extern osg::Vec3f objectEmissionColor;

// A wide (UTF-16) file name as the narrow (UTF-8) form the file functions take. Names longer
// than 259 bytes are cut at a character boundary, as the fixed name buffer holds no more.
std::string wideToAnsi(const std::u16string& wide);
// The reverse, cut to 259 units.
std::u16string ansiToWide(const std::string& narrow);

}  // namespace TLV

// Bits 8-15: shadow-cast mask, bits 16-23: receive mask; all bits until the main view's scene
// is built, 0x7e7e00 afterwards. It is the globe's own filter (activeShadowMask), which the view
// build sets, so the objects and the shadow technique always agree.
extern uint32_t& shadowNodeMasks;
// Cleared when the driver offers neither GL_ARB_draw_instanced nor GL_EXT_draw_instanced.
extern bool drawInstancedSupported;
