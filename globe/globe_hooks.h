// Services the globe needs from higher layers (animation, scene objects, the message box), as
// function pointers the application sets at start-up; each defaults to a harmless
// stand-in so the globe works alone in tests and tools.
#pragma once

#include <osg/Node>

#include <cstdint>
#include <string>
#include <vector>

namespace TLV {
class Earth;
class Object;
}  // namespace TLV

// One camera point of the camera track: key time (0 ... 20,000) and its position (degrees).
struct CameraTrackPoint {
  double time;
  double longitude;
  double latitude;
};

// What the scene needs to know of a scene object to hang it in the scene.
struct SceneObjectNodes {
  TLV::Earth* globeContext = nullptr;  // nullptr: a screen-fixed object
  osg::Node* rootNode = nullptr;
  osg::Node* secondNode = nullptr;
  bool isRoute = false;
};

namespace globe_hooks {

// True when the camera-focus-from-track flag is set; then fills the camera track's points
// and the current camera time. (Animation)
extern bool (*readCameraTrack)(std::vector<CameraTrackPoint>& points, double& cameraTime);
// Clears the camera-focus-from-track flag. (Animation)
extern void (*clearCameraFocusFromTrack)();

// The nodes of a scene object, and its deletion through its own destructor. (Scene objects)
extern SceneObjectNodes (*sceneObjectNodes)(TLV::Object* object);
extern void (*deleteSceneObject)(TLV::Object* object);
// Empties the model, image and .clw caches of the scene objects, in this order. (Scene objects)
extern void (*clearObjectCaches)();

// Gives every route line its look for the current view: the camera distance its width scaling
// reads, its tube radius (metres) and whether it casts and receives shadows. (Scene objects)
extern void (*applyRouteLineLook)(double cameraDistance, double tubeRadius, bool shadows);

// The fields played of the current route at the field last evaluated: its route time units at
// that field divided by the units per field. The clouds drift by it. The stand-in answers 0:
// the clouds keep their place. (Animation)
extern double (*fieldsPlayed)();

// A problem the user should hear of once (a missing map package, a render that timed out).
// Always called on the thread that renders the globe. Defaults to stderr. (Dialogs)
extern void (*reportProblem)(const std::string& text);

}  // namespace globe_hooks
