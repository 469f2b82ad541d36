// Selection, hover and picking in the 3D view: which scene object or route marker lies under a
// window point, and the highlight looks of the selected and the hovered object, kept in the
// view's ViewInteraction record.
#pragma once

#include <osg/Node>

#include <cstdint>

#include "globe/earth.h"

namespace TLV {

// Makes `object` (or none) the selection of `view`: the old selection goes back to normal (and
// stops being hovered), the new one shows the Selected look.
void selectObject(ViewInteraction& view, Object* object);
// Makes `object` (or none) the hovered object: the old one goes back to Selected or normal, the
// new one shows the Hovered look (also when it was hovered already).
void hoverObject(ViewInteraction& view, Object* object);
// The pickable object under the window point (y from the bottom): screen-fixed objects first,
// then globe objects on the side of the globe that faces the camera; null when none.
Object* pickObject(ViewInteraction& view, int x, int y);
// The route whose control-point marker lies under the window point (y from the bottom), with
// the marker's control-point index in `index`: a marker the view's ray hits, else the nearest
// control point of a pickable route within 8 pixels on the screen; only on the side of the
// globe that faces the camera. Null with index -1 when none, null with index unchanged without
// a main view.
Object* pickItinerary(ViewInteraction& view, int x, int y, int32_t& index);

}  // namespace TLV

// What the picks and highlights need of a scene object; stand-ins until the scene objects set
// them (registerSceneHooks): the object a node leads back to (its root's user data), the
// highlight look, the pickable flag, whether it is a route, its position (degrees, metres) and
// a route's control point (false when it is no route or the index lies outside it).
struct ViewPickHooks {
  TLV::Object* (*objectOfNode)(osg::Node* node);
  void (*setHighlight)(TLV::Object* object, int state);
  bool (*isPickable)(TLV::Object* object);
  bool (*isRoute)(TLV::Object* object);
  void (*position)(TLV::Object* object, double& latitude, double& longitude, double& altitude);
  bool (*routeControlPoint)(TLV::Object* route, uint32_t index, double& latitude,
                            double& longitude);
};
extern ViewPickHooks viewPickHooks;
void resetViewPickHooks();

// Selects `object` in the main 3D view (null: nothing) and clears the hover, through the view's
// selection so that the old selection and hover lose their highlight. Nothing without a globe.
void selectOnlyInView(TLV::Object* object);
void clearViewInteraction();
