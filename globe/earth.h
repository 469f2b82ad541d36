// The one globe scene: map and map node, viewer with its main and capture views, cameras,
// lights, scene groups, the camera manipulator, the scene clock and the registry of scene
// objects placed on the globe or on the screen.
#pragma once

#include <osg/Camera>
#include <osg/CoordinateSystemNode>
#include <osg/Group>
#include <osg/LightSource>
#include <osg/MatrixTransform>
#include <osg/Texture2D>
#include <osg/Texture3D>
#include <osg/Uniform>
#include <osgDB/DatabasePager>
#include <osgViewer/CompositeViewer>
#include <osgViewer/View>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "globe/geo/elevation_query.h"
#include "globe/geo/map_node.h"
#include "globe/geo/vertical_scale.h"
#include "globe/globe_hooks.h"
#include "globe/graphics_settings.h"
#include "globe/manipulator/earth_manipulator.h"

namespace TLV {

class Earth;

// The scene's bridge between window coordinates and the scene; here its resize.
struct ViewInteraction {
  Earth* scene = nullptr;
  Object* selected = nullptr;
  Object* hovered = nullptr;
  // Tells the contexts, the views and the render targets the 3D window's new size.
  void resize(int width, int height);

  // Hand a button press, a pointer motion or a release (x, y from the view's top-left corner;
  // button 1 left, 2 middle, 3 right) to the camera manipulator; it acts on them in the next
  // frame. Nothing without a viewer and a main view.
  void mousePress(int x, int y, int button);
  void mouseMove(int x, int y);
  void mouseRelease(int x, int y, int button);
  // The globe point under the window point (y from the bottom), in degrees; beside the globe
  // the point towards its centre. False (outputs unchanged) when nothing is hit.
  bool pickGeo(int x, int y, double& latitude, double& longitude);
  bool windowToGeo(int x, int y, double& latitude, double& longitude);
  // Projects a world point or a geographic point into the window (y from the bottom); false
  // (outputs unchanged) without a view.
  bool worldToWindow(const osg::Vec3d& point, int& x, int& y);
  bool geoToWindow(double latitude, double longitude, double altitude, int& x, int& y);
};

class Earth : public GraphicsSettings::Listener {
 public:
  // Builds the scene without a viewer; `cache` is unused (no tile cache on disk).
  explicit Earth(const geo::MapNodeOptions& options, void* cache = nullptr);
  ~Earth() override;
  Earth(const Earth&) = delete;
  Earth& operator=(const Earth&) = delete;

  // Rebuilds the map node (a true `replace` stores `options` first).
  void setMap(const geo::MapNodeOptions& options, bool replace);
  // Registers a scene object and hangs its nodes in the scene; nothing without a root node.
  void addObject(Object* object);
  // Takes a registered object out of the scene and the registry; false when not registered.
  bool removeObject(Object* object);
  ViewInteraction* getInteraction() { return interaction; }
  void graphicsSettingsChanged(uint8_t flag) override;

  // Builds the viewer, views, cameras and groups on a graphics context (see the view set-up);
  // 0 when nothing was built, else the renderer class 1, 2 (radeon) or 3 (intel).
  int buildMainViewScene(osg::GraphicsContext* context);
  // Renders one frame, or with `wait` frames until every tile has arrived (bounded by
  // `waitTimeoutMs`). Returns false when the wait timed out.
  bool renderFrame(bool wait);
  void updateViewCameras();
  // Builds the ocean with its reflection for the main camera and hangs it in the scene.
  void buildOcean(osg::Camera* mainCamera, int width, int height);

  // -- sky: atmosphere, sun and lens flares (globe/sky/) --
  // Loads the atmosphere tables, makes its uniforms and builds `atmosphereNode`; needs `mapNode`.
  void createAtmosphere();
  // Injects the terrain's shading functions (atmosphere, night side, overlays) into the map
  // node's terrain program; does nothing without a map node.
  void installTerrainShaders();
  // Distance from the planet centre to the ellipsoid below the manipulator's eye.
  double surfaceRadiusBelowEye();
  // Adds the 23 lens-flare elements under `flareCamera`.
  void addLensFlares();
  // Adds one flare element; the index of the new child of `flareCamera`, -1 when nothing was
  // added (no flare camera, or the picture does not load).
  int addLensFlare(const std::u16string& path, double offset, double size, float r, float g,
                   float b, float a);

  // -- settings and geometric services --
  void setLensFlaresVisible(bool on);
  // Puts a world point (plus offset) on the displayed terrain.
  void placeOnTerrain(osg::Vec3d& point, const osg::Vec3d& offset);
  // Distance from the camera's reference point to a geographic point, and the cosine of the
  // angle between the point's up vector and the direction to the camera.
  void distanceToCamera(double lat, double lon, double alt, double& distance, double& facing);
  // Latitude, longitude, range, heading, pitch + 90 and roll (degrees) of the viewpoint.
  void currentViewpoint(double& lat, double& lon, double& range, double& heading,
                        double& pitchPlus90, double& roll);
  // The eye (latitude, longitude, altitude, tilt, heading, roll); unchanged without ellipsoid.
  void getCameraEye(double& lat, double& lon, double& alt, double& tilt, double& heading,
                    double& roll);

  // Tiles still loading after the last render (0 when complete), for reports and tests.
  int pendingTileRequests() const;

  // -- state (names as the rest of the program uses them) --
  float pixelAspect = 1.0f;
  bool clockRunning = true;
  double sceneTime = 0;
  double lastReferenceTime = 0;
  double sunLatitude = 0, sunLongitude = 0;
  int32_t boundsGeneration = 0;
  osg::ref_ptr<osgDB::DatabasePager> databasePager;
  osg::ref_ptr<osgViewer::CompositeViewer> viewer;
  osg::ref_ptr<osgViewer::View> mainView;
  osg::ref_ptr<osgViewer::View> captureView;
  osg::ref_ptr<osg::DisplaySettings> displaySettings;
  osg::ref_ptr<osg::Group> shadowedScene;
  osg::ref_ptr<osg::LightSource> sunLight;
  osg::ref_ptr<osg::LightSource> staticLight;
  osg::ref_ptr<geo::MapNode> mapNode;
  osg::ref_ptr<osg::Group> rootGroup;
  geo::MapNodeOptions mapNodeOptions;
  osg::ref_ptr<geo::Map> map;
  osg::ref_ptr<TLVEarthManipulator> manipulator;
  ViewInteraction* interaction = nullptr;
  osg::ref_ptr<osg::CoordinateSystemNode> coordinateSystemNode;
  osg::ref_ptr<geo::TerrainEngine> terrain;
  osg::ref_ptr<osg::EllipsoidModel> ellipsoid;
  osg::ref_ptr<osg::Group> objectGroup;
  osg::ref_ptr<osg::Group> routeGroup;
  osg::ref_ptr<osg::Group> routeMarkerGroup;
  osg::ref_ptr<osg::Camera> hudCamera;
  osg::ref_ptr<osg::Group> staticGroup;
  osg::ref_ptr<osg::Camera> staticCamera;
  osg::ref_ptr<osg::Camera> farCamera;
  osg::ref_ptr<osg::Node> skyModel;
  // Atmosphere tables and the glare picture, their texture units and the per-frame uniforms.
  osg::ref_ptr<osg::Texture2D> transmittanceTexture, irradianceTexture, glareTexture;
  osg::ref_ptr<osg::Texture3D> inscatterTexture;
  // Clear of the units the scene's other state binds over the terrain: the map layers (0 ...),
  // the shadow maps (7 to 10), the ocean's targets (12, 13).
  int transmittanceUnit = 15, inscatterUnit = 11, glareUnit = 14;
  osg::ref_ptr<osg::Uniform> cameraToWorldUniform, screenToCameraUniform, worldCameraPosUniform,
      worldSunDirUniform, originUniform, RgUniform, RtUniform, RLUniform, groundAtmoStrengthUniform;
  float groundAtmoStrength = 1.0f;
  osg::ref_ptr<osg::Group> atmosphereNode;
  osg::ref_ptr<osg::Camera> flareCamera;
  bool lensFlaresVisible = true;
  osg::ref_ptr<osg::Transform> sunTransform;
  std::string sunTexturePath = "gfx/flares/sun.png";
  float sunScale = 1.5f;
  osg::ref_ptr<osg::Node> outerCloudLayer, innerCloudLayer;
  std::string cloudImagePath;
  osg::ref_ptr<osg::Node> milkyWaySphere;
  osg::ref_ptr<osg::Texture2D> staticTexture;
  osg::ref_ptr<osg::Camera> captureCamera;
  osg::ref_ptr<osg::Camera> postProcessCamera;
  osg::ref_ptr<osg::Group> reflectionGroup;
  osg::ref_ptr<osg::Node> ocean;
  std::vector<Object*> ownedObjects;
  int32_t samples = 0;
  double staticOffset = 5.0;
  double staticLightAngle = 135.0;
  bool lightingEnabled = true;
  float sunAmbient[4] = {0.25f, 0.25f, 0.25f, 1};
  float sunDiffuse[4] = {1, 1, 1, 1};
  float sunSpecular[4] = {1, 1, 1, 1};
  float cloudRotation[3] = {0, 0, 0};
  double cloudScale = 1.0;
  osg::ref_ptr<osg::Uniform> starPointSizeUniform, starAlphaUniform, moonScaleUniform;
  osg::ref_ptr<osg::Uniform> boundariesLandUniform, boundariesSeaUniform, boundariesLayerUniform,
      cityNamesLayerUniform, cityLightsLayerUniform, boundariesColorUniform, cityNamesColorUniform,
      cityLightsColorUniform;
  osg::ref_ptr<osg::Uniform> waterSpecularUniform, waterShininessUniform;
  int16_t dofFocus = 50, dofStrength = 50, dofEnabled = 0;
  osg::ref_ptr<osg::Uniform> nearFarUniform, focalLengthUniform, depthOfFieldUniform, dofOnUniform;
  osg::ref_ptr<osg::Uniform> oceanEnabledUniform, reflectionUniform;
  std::map<std::string, osg::ref_ptr<osg::Texture2D>> flareTextures;
  osg::ref_ptr<geo::VerticalScaleRex> verticalScale;
  geo::PendingElevation eyeGroundElevation;
  bool elevationPending = false;

  // Render targets of the main and the capture camera, and the camera that shows the frame.
  osg::ref_ptr<osg::Texture2D> sceneColorTexture, sceneDepthTexture, captureColorTexture;
  // State of the composite pass's quad (its depth-of-field program and inputs).
  osg::ref_ptr<osg::StateSet> compositeQuadState;
  osg::ref_ptr<osg::Camera> displayCamera;
  osg::ref_ptr<osg::StateSet> displayQuadState;
  osg::ref_ptr<osg::Group> sceneGroup, viewRoot;
  // The longest a render with the wait flag keeps rendering for missing tiles; 0 = no bound.
  unsigned waitTimeoutMs = 120000;
  // Frames the last `renderFrame` rendered (tests and the benchmark read it).
  int framesLastRender = 0;
  // True while a waited render draws the frames before its last one: they serve the pager
  // (their cull asks for the tiles) and nobody sees them, so they draw nothing (the main
  // camera's cull keeps nothing to draw, and the lens flares are not even placed).
  bool pagerOnlyFrame = false;
  // True when a frame drawn now would repeat the last one pixel for pixel: that render waited
  // for every tile and got them, the pager has nothing left to read or merge, the camera and the
  // scene clock are where it left them, and the eye's ground height has nothing left to change.
  bool frameWouldRepeat() const;
  // Set by the caller for one window render that follows no change of what the scene shows
  // (the editor's frames that are only due, for its timer or its deferred refresh). When the
  // last two renders were window renders drawn from the same inputs (camera, projection,
  // viewport, scene clock, sun and lights, depth of field, the passes in use) with no change in
  // between, and nothing of that has changed since and no tile waits to be read or merged, that
  // render shows the last frame again: the scene is culled as in every frame (the pager keeps
  // its tiles in use) but not drawn, its targets keep the last frame's pictures and the window
  // shows them anew.
  bool mayShowLastFrame = false;
  // Window renders that showed the last frame again (tests and benchmarks read it).
  unsigned long long framesShownAgain = 0;
  // True during the frame of such a render: the main camera's cull then leaves it nothing to
  // draw or clear.
  bool showingLastFrame = false;

 private:
  friend struct ViewInteraction;
  // What a window frame is drawn from besides the scene's content.
  struct WindowFrameInputs {
    osg::Matrixd view, projection;
    int width = 0, height = 0;
    double sceneTime = 0, sunLatitude = 0, sunLongitude = 0, staticLightAngle = 0;
    int16_t dofFocus = 0, dofStrength = 0, dofEnabled = 0;
    float pixelAspect = 1;
    bool capturePass = false;
    osg::Node::NodeMask hudMask = 0, staticMask = 0;
    bool operator==(const WindowFrameInputs& o) const;
  };
  WindowFrameInputs windowFrameInputs(bool capturePass) const;
  // The inputs of the last window frame drawn; whether the last render was a window render
  // (none since drew otherwise); whether that frame was drawn with the inputs of the one before
  // it and nothing changed in between.
  WindowFrameInputs lastWindowFrame;
  bool lastWindowFrameKept = false, lastWindowFrameSettled = false;
  osg::Vec3d eyeAtRequest;
  // What the last render drew with, when it was a waited render that got every tile.
  bool settledRender = false;
  osg::Matrixd settledView;
  double settledSceneTime = 0;
  std::vector<osg::ref_ptr<osg::Uniform>> ownUniforms;
};

// Hands the map-package problems found on the pager's threads to `reportProblem`, on the
// calling thread; every render calls it at its end.
void deliverMapProblems();

}  // namespace TLV

// The one globe scene; nullptr before start-up made it and after shut-down.
extern TLV::Earth* globeScene;
// The installation's scene data folder with a trailing separator.
extern std::string sceneDataPath;
