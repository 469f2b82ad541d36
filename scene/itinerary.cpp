// The route object: construction and build, its node masks and shadow flags, the control
// points with their markers and marker textures, the curve points and the line radius.
#include "scene/itinerary.h"
#include "globe/sorted_object_bin.h"

#include <osg/BlendFunc>
#include <osg/Depth>
#include <osg/Material>
#include <osgDB/ReadFile>

#include <algorithm>
#include <cmath>

#include "globe/earth.h"
#include "scene/marker_shape.h"

namespace TLV {

// Keeps a route as two parts: a root group with one marker node per control point, and a second
// group for the line. The child index in the root, the index in controlPoints and the index in
// markerKinds name the same point, so every insertion or removal has to touch all three. build()
// must come first, because control points added without a root are dropped. Marker looks are state
// sets shared through a table, so a look is changed by moving the marker to another state set. The
// curve points live in parallel lists of their own, and a change of the route's position marks the
// curve dirty.
Itinerary* itineraries[10] = {};
std::map<int32_t, osg::ref_ptr<osg::Texture2D>> pointTextures;
std::map<int32_t, osg::ref_ptr<osg::Texture2D>> selectedPointTextures;

namespace {

// Null for a null route, for one not yet built and for a root that is no group, so callers need
// one test for all three.
osg::Group* rootGroup(Itinerary* route) {
  return route && route->root.valid() ? route->root->asGroup() : nullptr;
}

osg::Texture2D* lookUp(std::map<int32_t, osg::ref_ptr<osg::Texture2D>>& map, int32_t kind) {
  return map[kind].get();  // a missing kind gets an empty entry, as the lookups expect
}

// What tells one marker's look from another's: the picture on unit 0 and the material. Markers
// of the same look share one state set, so a route of thousands of markers draws them one after
// the other without a state change between them; a marker whose look changes moves to the
// state set of its new look and leaves the others as they were.
struct MarkerLook {
  // A plain pointer is enough as a key: a living state set holds a reference to its texture, so
  // the address cannot be reused while the entry is live. Once the state set is gone, the entry no
  // longer yields anything and gets rebuilt.
  osg::Texture2D* texture = nullptr;
  bool hasMaterial = false;
  osg::Vec4 ambient, diffuse, specular, emission;

  bool operator==(const MarkerLook& o) const {
    return texture == o.texture && hasMaterial == o.hasMaterial && ambient == o.ambient &&
           diffuse == o.diffuse && specular == o.specular && emission == o.emission;
  }
  bool operator<(const MarkerLook& o) const {
    // std::less gives a total order even for pointers to unrelated objects, which the built-in
    // comparison does not promise. The fields are compared in turn and the first difference
    // decides, as a map key needs.
    if (texture != o.texture) return std::less<osg::Texture2D*>()(texture, o.texture);
    if (hasMaterial != o.hasMaterial) return hasMaterial < o.hasMaterial;
    if (ambient != o.ambient) return ambient < o.ambient;
    if (diffuse != o.diffuse) return diffuse < o.diffuse;
    if (specular != o.specular) return specular < o.specular;
    return emission < o.emission;
  }
};

// The shared marker state sets by look. The entries do not keep a state set alive: it lives as
// long as a marker uses it, and entries whose state set is gone are swept out now and then.
std::map<MarkerLook, osg::observer_ptr<osg::StateSet>>& markerStates() {
  // Created on first use and never freed, so the table stays valid for whatever still runs while
  // other statics are being destroyed.
  static auto* states = new std::map<MarkerLook, osg::observer_ptr<osg::StateSet>>;
  return *states;
}

osg::Material* materialOf(const osg::StateSet* ss) {
  return ss ? dynamic_cast<osg::Material*>(const_cast<osg::StateAttribute*>(
                  ss->getAttribute(osg::StateAttribute::MATERIAL)))
            : nullptr;
}

MarkerLook lookOf(const osg::StateSet* ss) {
  MarkerLook look;
  if (!ss) return look;
  // Null when unit 0 carries no texture or one that is not two-dimensional.
  look.texture = dynamic_cast<osg::Texture2D*>(
      const_cast<osg::StateAttribute*>(ss->getTextureAttribute(0, osg::StateAttribute::TEXTURE)));
  if (const osg::Material* m = materialOf(ss)) {
    look.hasMaterial = true;
    // Reading the front face is enough for shared state sets, because setLookColours() writes the
    // same colours to both faces.
    look.ambient = m->getAmbient(osg::Material::FRONT);
    look.diffuse = m->getDiffuse(osg::Material::FRONT);
    look.specular = m->getSpecular(osg::Material::FRONT);
    look.emission = m->getEmission(osg::Material::FRONT);
  }
  return look;
}

// Puts a look's colours on both faces of a material.
void setLookColours(osg::Material* m, const MarkerLook& look) {
  m->setAmbient(osg::Material::FRONT_AND_BACK, look.ambient);
  m->setDiffuse(osg::Material::FRONT_AND_BACK, look.diffuse);
  m->setSpecular(osg::Material::FRONT_AND_BACK, look.specular);
  m->setEmission(osg::Material::FRONT_AND_BACK, look.emission);
}

osg::ref_ptr<osg::StateSet> buildMarkerState(const MarkerLook& look) {
  osg::ref_ptr<osg::StateSet> ss = new osg::StateSet;
  // Without a texture nothing is set on unit 0, so the marker inherits whatever its parents have
  // there.
  if (look.texture) ss->setTextureAttributeAndModes(0, look.texture, osg::StateAttribute::ON);
  if (look.hasMaterial) {
    auto* mat = new osg::Material;
    setLookColours(mat, look);
    ss->setAttributeAndModes(mat, osg::StateAttribute::ON);
  }
  ss->setAttributeAndModes(new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
                           osg::StateAttribute::ON);
  ss->setRenderBinDetails(kSortedObjectBinNumber, sortedObjectBinName());
  ss->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
  return ss;
}

// The look as a Material stores it (its setters keep the colours within their range), so that
// a look and the look read back from its state set are the same key.
MarkerLook normalisedLook(MarkerLook look) {
  if (!look.hasMaterial) return look;
  // A scratch material does the limiting: a red of 1.2 comes back as 1.0. Without this step a look
  // outside the range would never equal the one read back from its state set, and each restyle
  // would make a new state set.
  osg::ref_ptr<osg::Material> m = new osg::Material;
  setLookColours(m.get(), look);
  look.ambient = m->getAmbient(osg::Material::FRONT);
  look.diffuse = m->getDiffuse(osg::Material::FRONT);
  look.specular = m->getSpecular(osg::Material::FRONT);
  look.emission = m->getEmission(osg::Material::FRONT);
  return look;
}

const char* const kSharedMarkerStateName = "Route marker look";

osg::ref_ptr<osg::StateSet> sharedMarkerState(const MarkerLook& wanted) {
  const MarkerLook look = normalisedLook(wanted);
  auto& states = markerStates();
  osg::ref_ptr<osg::StateSet> ss;
  auto it = states.find(look);
  // An entry counts just while its state set lives. If lock() fails, the code goes on as for an
  // unknown look and overwrites the dead entry below.
  if (it != states.end() && it->second.lock(ss)) return ss;
  // Sweep out the entries of looks no marker has any more (a fading route leaves one per
  // alpha it passed through), whenever the table has doubled since the last sweep.
  static std::size_t sweepAt = 64;
  if (states.size() >= sweepAt) {
    for (auto e = states.begin(); e != states.end();) {
      osg::ref_ptr<osg::StateSet> alive;
      // erase() returns the following iterator, so the walk stays valid while entries are removed.
      e = e->second.lock(alive) ? std::next(e) : states.erase(e);
    }
    // Tying the next sweep to the survivors keeps its cost small per insertion: 40 survivors put
    // it at 80 entries, 10 survivors at the minimum of 64.
    sweepAt = std::max<std::size_t>(64, 2 * states.size());
  }
  ss = buildMarkerState(look);
  ss->setName(kSharedMarkerStateName);
  // The table stores an observer, so `ss` is the sole owner here until a marker takes it.
  // Returning a bare pointer would let the new state set die on return.
  states[look] = ss.get();
  return ss;
}

// True when `ss` is one of the shared marker state sets (and not one a caller put on the node
// itself).
bool isSharedMarkerState(const osg::StateSet* ss) {
  return ss && ss->getName() == kSharedMarkerStateName;
}

// Changes one marker's look: `change` edits the look, and the marker takes the shared state set
// of the result. A node without a shared state set (one of its own, or none) is changed in
// place.
template <class Change>
void restyleMarker(osg::Node* marker, Change change) {
  osg::StateSet* current = marker->getStateSet();
  // A state set without the shared name belongs to this node alone as far as the table knows, so
  // it is edited directly. A missing texture leaves the present one in place, and colours are
  // applied just where a material already exists.
  if (!isSharedMarkerState(current)) {
    current = marker->getOrCreateStateSet();
    MarkerLook look = lookOf(current);
    MarkerLook wanted = look;
    change(wanted);
    if (wanted.texture != look.texture && wanted.texture)
      current->setTextureAttributeAndModes(0, wanted.texture, osg::StateAttribute::ON);
    if (osg::Material* m = materialOf(current)) setLookColours(m, wanted);
    return;
  }
  MarkerLook look = lookOf(current);
  MarkerLook wanted = look;
  change(wanted);
  // `look` was read from a material and is therefore already normalised, so the wanted look must
  // be normalised for the comparison to hold. Equal looks keep the present state set and save a
  // table lookup.
  if (normalisedLook(wanted) == look) return;
  // The shared state set itself is not edited, because that would restyle every marker using it.
  // The temporary reference lasts until the node has taken its own.
  marker->setStateSet(sharedMarkerState(wanted).get());
}

// Material::setAlpha's rule: each of the four colours takes the alpha, kept within 0 ... 1.
void setLookAlpha(MarkerLook& look, float a) {
  a = std::clamp(a, 0.0f, 1.0f);
  look.ambient.a() = a;
  look.diffuse.a() = a;
  look.specular.a() = a;
  look.emission.a() = a;
}

}  // namespace

Itinerary::Itinerary(Earth* g) : Object(g) {}

Itinerary::~Itinerary() {
  styleRuns.clear();
  currentStyle = nullptr;
}

// Ignores the request; emphasis on a route is given per control point by selectControlPoint().
void Itinerary::setHighlightState(int) {}

void Itinerary::invalidateAllMarkerBounds() {
  invalidateMarkerBounds(root.get(), static_cast<uint32_t>(controlPoints.size()));
}

// The position setters drop the cached marker bounds and also mark the curve for rebuilding.
// Heading, pitch, roll and scale below drop the bounds without touching the curve.
void Itinerary::setLongitude(double value) {
  Object::setLongitude(value);
  invalidateAllMarkerBounds();
  curveDirty = true;
}
void Itinerary::setLatitude(double value) {
  Object::setLatitude(value);
  invalidateAllMarkerBounds();
  curveDirty = true;
}
void Itinerary::setAltitude(double value) {
  Object::setAltitude(value);
  invalidateAllMarkerBounds();
  curveDirty = true;
}
void Itinerary::setHeading(double degrees) {
  Object::setHeading(degrees);
  invalidateAllMarkerBounds();
}
void Itinerary::setPitch(double degrees) {
  Object::setPitch(degrees);
  invalidateAllMarkerBounds();
}
void Itinerary::setRoll(double degrees) {
  Object::setRoll(degrees);
  invalidateAllMarkerBounds();
}
void Itinerary::setScale(double value) {
  Object::setScale(value);
  invalidateAllMarkerBounds();
}

void Itinerary::setColor(double r, double g, double b, double a) {
  Object::setColor(r, g, b, a);
  // Overwrites the individual colours given to addCurvePoint(). Markers take over just the alpha,
  // so the difference between selected and normal markers survives a change of colour.
  for (CurveColor& c : curveColors) c = {float(r), float(g), float(b), float(a)};
  for (uint32_t i = 0; i < controlPoints.size(); ++i) setControlPointAlpha(i, float(a));
}

void Itinerary::setCastsShadow(bool on) {
  // Markers and line have separate shadow bits. castsShadow() answers true as soon as either part
  // has its bit.
  setMarkerMaskBits(node_mask::castRouteMarker, on);
  setLineMaskBits(node_mask::castRouteLine, on);
}
bool Itinerary::castsShadow() {
  return hasNodeMaskBits(node_mask::castRouteMarker | node_mask::castRouteLine);
}
void Itinerary::setReceivesShadow(bool on) {
  setMarkerMaskBits(node_mask::receiveRouteMarker, on);
  setLineMaskBits(node_mask::receiveRouteLine, on);
  // This bit is common to both parts, so it goes through setNodeMaskBits(), which reaches the
  // markers and the line.
  setNodeMaskBits(node_mask::noShadowReceive, !on);
}
bool Itinerary::receivesShadow() {
  return hasNodeMaskBits(node_mask::receiveRouteMarker | node_mask::receiveRouteLine);
}

bool Itinerary::build() {
  // A second call must not replace the root, since that would lose the markers while controlPoints
  // still listed them.
  if (root.valid()) return true;
  // With both factors at 1 the near and far radius are equal, so effectiveRadius() gives the plain
  // radius at any camera distance. The distances 0 and 1 merely keep the span from being zero.
  radiusNearDistance = 0;
  radiusNearFactor = 1;
  radiusFarDistance = 1;
  radiusFarFactor = 1;
  radiusClamped = 0;
  osg::ref_ptr<osg::Group> line = new osg::Group;
  osg::StateSet* ss = line->getOrCreateStateSet();
  ss->setRenderBinDetails(290, "DepthSortedBin");
  // PROTECTED keeps this depth setting even when a parent node sets its own with OVERRIDE.
  ss->setAttributeAndModes(new osg::Depth(osg::Depth::LEQUAL, 0.0, 1.0, true),
                           osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);
  ss->setAttributeAndModes(new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
                           osg::StateAttribute::ON);
  secondaryNode = line;
  // The root starts empty; addControlPoint() and insertControlPoint() fill it with markers.
  root = new osg::Group;
  return Object::build();
}

Earth* Itinerary::syncBoundsGeneration(osg::Node* culledNode) {
  if (!globe) return nullptr;
  // A stamp older than the globe's means that cached bounds are out of date. With the globe at 7
  // and the route at 5, the first call resets the bounds and stores 7; further calls do nothing
  // until the globe's number rises.
  if (boundsGeneration < globe->boundsGeneration) {
    boundsGeneration = globe->boundsGeneration;
    invalidateBounds();
  }
  // Each marker carries a stamp of its own, because it is brought up to date when it is culled
  // itself, which may be after the route's stamp has already moved on.
  if (auto* marker = dynamic_cast<ItineraryControlPointMatrixTransform*>(culledNode)) {
    if (marker->markerBoundsGeneration < globe->boundsGeneration) {
      marker->markerBoundsGeneration = globe->boundsGeneration;
      marker->markerBounds.init();
    }
  }
  return globe;
}

void Itinerary::resetBoundsGeneration() {
  // Zero is older than any positive globe generation, so the next sync resets the bounds of the
  // route and of each marker it visits.
  boundsGeneration = 0;
  if (osg::Group* g = rootGroup(this))
    for (unsigned i = 0; i < g->getNumChildren(); ++i)
      if (auto* m = dynamic_cast<ItineraryControlPointMatrixTransform*>(g->getChild(i)))
        m->markerBoundsGeneration = 0;
}

void Itinerary::setNodeMaskBits(int mask, bool on) {
  setMarkerMaskBits(mask, on);
  setLineMaskBits(mask, on);
}

bool Itinerary::hasNodeMaskBits(int mask) { return hasMarkerMaskBits(mask) || hasLineMaskBits(mask); }

void Itinerary::setMarkerMaskBits(int mask, bool on) {
  if (!root.valid()) return;
  uint32_t m = root->getNodeMask();
  // Sets or clears just the given bits: mask 5 with bit 2 switched on becomes 7, and switching it
  // off again gives 5.
  m = on ? (m | uint32_t(mask)) : (m & ~uint32_t(mask));
  root->setNodeMask(m);
  // The children receive the root's complete mask, not just the changed bits, so a mask set on a
  // single marker is lost here. Root and markers stay equal this way, and createControlPointNode()
  // copies the same mask to new ones.
  if (osg::Group* g = root->asGroup())
    for (unsigned i = 0; i < g->getNumChildren(); ++i) g->getChild(i)->setNodeMask(m);
}

bool Itinerary::hasMarkerMaskBits(int mask) {
  return root.valid() && (root->getNodeMask() & uint32_t(mask)) != 0;
}

void Itinerary::setLineMaskBits(int mask, bool on) {
  if (!secondaryNode.valid()) return;
  uint32_t m = secondaryNode->getNodeMask();
  secondaryNode->setNodeMask(on ? (m | uint32_t(mask)) : (m & ~uint32_t(mask)));
}

bool Itinerary::hasLineMaskBits(int mask) {
  return secondaryNode.valid() && (secondaryNode->getNodeMask() & uint32_t(mask)) != 0;
}

// ---------------------------------------------------------------------------------------------
// Control points

ItineraryControlPointMatrixTransform* createControlPointNode(Itinerary* route, int32_t kind,
                                                             float alpha, bool selected) {
  // Kind 0 has no marker. The callers test for null before they touch their lists, which keeps the
  // lists and the children in step.
  if (kind == 0) return nullptr;
  auto* marker = new ItineraryControlPointMatrixTransform;
  marker->addChild(markerShape().get());
  MarkerLook look;
  look.texture = lookUp(selected ? selectedPointTextures : pointTextures, kind);
  const HighlightColour& c = selected ? selectedControlPointColor : controlPointColor;
  // The colours of a new Material, then the marker's ambient and diffuse, then the alpha on all
  // four, as Material::setAlpha gives it.
  osg::ref_ptr<osg::Material> defaults = new osg::Material;
  look.hasMaterial = true;
  look.ambient = osg::Vec4(0.01f, 0.01f, 0.01f, alpha);
  look.diffuse = osg::Vec4(c.r, c.g, c.b, alpha);
  look.specular = defaults->getSpecular(osg::Material::FRONT);
  look.emission = defaults->getEmission(osg::Material::FRONT);
  // Also gives specular and emission the alpha and limits it to 0 ... 1, so markers with equal
  // alpha end up with the same look and share a state set.
  setLookAlpha(look, alpha);
  marker->setStateSet(sharedMarkerState(look).get());
  marker->setUserData(new ObjectAdapter(route));
  marker->setDataVariance(osg::Object::DYNAMIC);
  marker->setCullCallback(new ObjectClusterCullingCallback);
  // A marker added after the route was hidden or its shadows switched must start with the same
  // bits as its siblings.
  if (route && route->root.valid()) marker->setNodeMask(route->root->getNodeMask());
  return marker;
}

void Itinerary::addControlPoint(double lat, double lon, int32_t kind) {
  osg::Group* g = rootGroup(this);
  if (!g) return;
  // The first control point also becomes the position of the route itself, and its marker starts
  // in the selected look.
  if (controlPoints.empty()) {
    setLongitude(lon);
    setLatitude(lat);
  }
  float a = float(alpha);
  osg::ref_ptr<ItineraryControlPointMatrixTransform> node =
      createControlPointNode(this, kind, a, controlPoints.empty());
  // Leaving before the lists grow is what keeps point count and child count equal when no marker
  // was made.
  if (!node.valid()) return;
  g->addChild(node.get());
  controlPoints.push_back({lat, lon});
  markerKinds.push_back(kind);
}

void Itinerary::insertControlPoint(uint32_t index, double lat, double lon, int32_t kind) {
  if (index >= controlPoints.size()) {
    addControlPoint(lat, lon, kind);
    return;
  }
  osg::Group* g = rootGroup(this);
  if (!g) return;
  // A new first point takes over as the position of the route.
  if (index == 0) {
    setLongitude(lon);
    setLatitude(lat);
  }
  osg::ref_ptr<ItineraryControlPointMatrixTransform> node =
      createControlPointNode(this, kind, float(alpha), false);
  if (!node.valid()) return;
  g->insertChild(index, node.get());
  // Keeps the selection on the same point: with 3 selected, inserting at 1 or at 3 makes it 4,
  // while inserting at 5 leaves 3. A selection of -1 is below every index and stays.
  if (selectedControlPoint >= int32_t(index)) ++selectedControlPoint;
  controlPoints.insert(controlPoints.begin() + index, {lat, lon});
  // The limit keeps the iterator within the list should markerKinds be shorter than controlPoints.
  markerKinds.insert(markerKinds.begin() + std::min<std::size_t>(index, markerKinds.size()), kind);
}

void Itinerary::setControlPoint(uint32_t index, double lat, double lon, int32_t kind, float a) {
  // An index past the end appends a point, which takes the route's alpha.
  if (index >= controlPoints.size()) {
    addControlPoint(lat, lon, kind);
    return;
  }
  controlPoints[index] = {lat, lon};
  if (index < markerKinds.size()) markerKinds[index] = kind;
  // The positions of the other markers have not changed, yet all cached bounds are reset, as in
  // moveControlPoint().
  invalidateAllMarkerBounds();
  setControlPointAlpha(index, a);
  setControlPointKind(index, kind);
  if (index == 0) {
    setLongitude(lon);
    setLatitude(lat);
  }
}

void Itinerary::moveControlPoint(uint32_t index, double lat, double lon) {
  if (index >= controlPoints.size()) return;
  controlPoints[index] = {lat, lon};
  invalidateAllMarkerBounds();
  if (index == 0) {
    setLongitude(lon);
    setLatitude(lat);
  }
}

void Itinerary::setControlPointKind(uint32_t index, int32_t kind) {
  if (index < markerKinds.size()) markerKinds[index] = kind;
  osg::Group* g = rootGroup(this);
  // The kind is recorded even when there is no marker node to show it.
  if (!g || index >= g->getNumChildren()) return;
  osg::Texture2D* texture =
      lookUp(int32_t(index) == selectedControlPoint ? selectedPointTextures : pointTextures, kind);
  auto* mt = dynamic_cast<osg::MatrixTransform*>(g->getChild(index));
  // A kind without a registered texture leaves the marker with its previous picture.
  if (texture && mt) restyleMarker(mt, [&](MarkerLook& look) { look.texture = texture; });
}

void Itinerary::setControlPointAlpha(uint32_t index, float a) {
  osg::Group* g = rootGroup(this);
  if (index >= controlPoints.size() || !g || index >= g->getNumChildren()) return;
  auto* mt = dynamic_cast<osg::MatrixTransform*>(g->getChild(index));
  // A marker without a material has no colours to fade. Returning here also keeps restyleMarker()
  // from creating an empty state set on such a node.
  if (!mt || !materialOf(mt->getStateSet())) return;
  restyleMarker(mt, [&](MarkerLook& look) { setLookAlpha(look, a); });  // the material's range
}

bool Itinerary::removeControlPoint(uint32_t index) {
  if (index >= controlPoints.size()) return false;
  controlPoints.erase(controlPoints.begin() + index);
  if (index < markerKinds.size()) markerKinds.erase(markerKinds.begin() + index);
  // Follows a point behind the removed one: with 3 selected, removing 1 makes it 2, and removing 5
  // leaves 3.
  if (selectedControlPoint >= int32_t(index)) --selectedControlPoint;
  osg::Group* g = rootGroup(this);
  // The answer is true just when a marker node was removed along with the list entries.
  if (!g || index >= g->getNumChildren()) return false;
  g->removeChild(index, 1);
  return true;
}

bool Itinerary::getControlPoint(uint32_t index, double& lat, double& lon) {
  // Callers keep the index in range; an index past the end answers 0, 0 rather than reading
  // past the list.
  if (index >= controlPoints.size()) {
    lat = lon = 0;
    return true;
  }
  lat = controlPoints[index].latitude;
  lon = controlPoints[index].longitude;
  return true;
}

// Affects the markers alone; the line keeps its own visibility bit.
void Itinerary::setMarkersVisible(bool on) { setMarkerMaskBits(node_mask::visible, on); }

uint32_t controlPointCount(Itinerary* route) {
  return route ? static_cast<uint32_t>(route->controlPoints.size()) : 0;
}

int32_t controlPointKind(Itinerary* route, uint32_t index) {
  // Zero is also the kind for which no marker is made, so it serves as the answer for a missing
  // route or index.
  if (!route || index >= route->markerKinds.size()) return 0;
  return route->markerKinds[index];
}

void selectControlPoint(Itinerary* route, int32_t index) {
  osg::Group* g = rootGroup(route);
  if (!g) return;
  auto restyle = [&](int32_t i, bool selected) {
    // An index outside the children is ignored, so selecting -1 simply clears the selection.
    if (i < 0 || i >= int32_t(g->getNumChildren())) return;
    int32_t kind = i < int32_t(route->markerKinds.size()) ? route->markerKinds[i] : 0;
    osg::Texture2D* texture = lookUp(selected ? selectedPointTextures : pointTextures, kind);
    auto* mt = dynamic_cast<osg::MatrixTransform*>(g->getChild(i));
    // Without a texture for this kind and state the marker keeps its whole look, colours included.
    if (!texture || !mt) return;
    restyleMarker(mt, [&](MarkerLook& look) {
      look.texture = texture;
      if (!look.hasMaterial) return;
      const HighlightColour& c = selected ? selectedControlPointColor : controlPointColor;
      // Takes the hue of the new state but the marker's present alpha, so a faded marker stays
      // faded when it is selected.
      look.diffuse = osg::Vec4(c.r, c.g, c.b, look.diffuse.a());
    });
  };
  // The old marker is reset before the new one is marked. In the other order, selecting the same
  // index twice would leave it in the normal look.
  restyle(route->selectedControlPoint, false);
  route->selectedControlPoint = index;
  restyle(index, true);
}

void invalidateMarkerBounds(osg::Node* root, uint32_t count) {
  osg::Group* g = root ? root->asGroup() : nullptr;
  if (!g) return;
  // Bounded by the count and by the number of children, so a count that is too large does no harm.
  for (uint32_t i = 0; i < count && i < g->getNumChildren(); ++i)
    if (auto* m = dynamic_cast<ItineraryControlPointMatrixTransform*>(g->getChild(i))) m->markerBounds.init();
}

namespace {

void registerInto(std::map<int32_t, osg::ref_ptr<osg::Texture2D>>& map, int32_t kind,
                  const std::string& file) {
  osg::ref_ptr<osg::Image> image = osgDB::readImageFile(file);
  // A file that cannot be read leaves an earlier texture of this kind registered.
  if (!image.valid()) return;
  image->setDataVariance(osg::Object::DYNAMIC);
  osg::ref_ptr<osg::Texture2D> t = new osg::Texture2D(image.get());
  // Clamping stops filtering at the picture's border from mixing in pixels of the opposite edge.
  t->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
  t->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
  // Markers made earlier keep the texture they hold; the new one reaches them when their kind or
  // selection is next set.
  map[kind] = t;
}

}  // namespace

void registerPointTexture(int32_t kind, const std::string& file) { registerInto(pointTextures, kind, file); }
void registerSelectedPointTexture(int32_t kind, const std::string& file) {
  registerInto(selectedPointTextures, kind, file);
}

void registerDefaultPointTextures(const std::string& folder) {
  // Kinds 0 to 4 use one picture for both states, so selecting such a marker shows in its colour
  // alone. The folder is joined directly to the names and must end with a separator.
  const char* same[5] = {"none.png", "waypoint_blue.png", "stopoverpoint_blue.png",
                         "startpoint_blue.png", "endpoint_blue.png"};
  for (int k = 0; k < 5; ++k) {
    registerPointTexture(k, folder + same[k]);
    registerSelectedPointTexture(k, folder + same[k]);
  }
  const char* pairs[4] = {"startpoint", "waypoint", "stopoverpoint", "endpoint"};
  for (int k = 0; k < 4; ++k) {
    // Kinds 5 to 8 have a picture per state: kind 6 takes waypoint_normal.png and
    // waypoint_selected.png.
    registerPointTexture(5 + k, folder + pairs[k] + "_normal.png");
    registerSelectedPointTexture(5 + k, folder + pairs[k] + "_selected.png");
  }
}

// ---------------------------------------------------------------------------------------------
// Curve points

void Itinerary::addCurvePoint(double lat, double lon, double alt, double userValue, float r,
                              float g, float b, float a, StyleImplementation* style) {
  // The first curve point sets the route's position, altitude included; later points leave it
  // alone.
  if (curvePositions.empty()) {
    setLongitude(lon);
    setLatitude(lat);
    setAltitude(alt);
  }
  // The five lists are parallel and must grow together, since index i in each describes the same
  // point. A point without a style gets serial 0.
  curveColors.push_back({r, g, b, a});
  curveStyles.push_back(style);
  curveStyleSerials.push_back(style ? style->serial : 0);
  curvePositions.push_back({lat, lon, alt});
  curveUserData.push_back(userValue);
}

void Itinerary::addCurvePointInCurrentStyle(double lat, double lon, double alt, double userValue,
                                            float r, float g, float b, float a) {
  addCurvePoint(lat, lon, alt, userValue, r, g, b, a, currentStyle);
}

void Itinerary::clearCurve() {
  // All five lists are emptied together, so the next point added counts as the first and moves the
  // route's position again. The current style is kept.
  curvePositions.clear();
  curveColors.clear();
  curveStyleSerials.clear();
  curveStyles.clear();
  curveUserData.clear();
  curveDirty = true;
}

double Itinerary::effectiveRadius() const {
  // Interpolates linearly between the near and the far radius. Radius 10, distances 100 and 1100
  // with factors 1 and 3, and a camera at 600 give n = 10, f = 30, t = 0.5 and a result of 20.
  double r = radius, d = cameraDistance;
  double n = r * radiusNearFactor, f = r * radiusFarFactor;
  double span = radiusFarDistance - radiusNearDistance;
  // Equal near and far distances would divide by zero; the near value then holds everywhere.
  double t = span != 0 ? (d - radiusNearDistance) / span : 0.0;
  double value = n + (f - n) * t;
  // Without clamping the line runs on beyond both ends: in the same example a camera at 2100 gives
  // 50, with clamping 30. The far radius may be the smaller one, and std::clamp needs its bounds
  // in ascending order, hence min and max.
  if (radiusClamped != 0) value = std::clamp(value, std::min(n, f), std::max(n, f));
  return value;
}

void applyRouteLineLook(double cameraDistance, double tubeRadius, bool shadows) {
  for (Itinerary* route : itineraries) {
    // Slots may be empty, so the whole table is walked and null entries are passed over.
    if (!route) continue;
    route->cameraDistance = cameraDistance;
    // Switching shadows touches every marker's mask: only when the setting changed, not on
    // every frame.
    if (route->castsShadow() != shadows) route->setCastsShadow(shadows);
    if (route->receivesShadow() != shadows) route->setReceivesShadow(shadows);
    route->setRadius(tubeRadius);
    // Equal factors cancel the distance scaling, so each route is drawn with `tubeRadius` whatever
    // camera distance was stored above. Any scaling set on a route before is overwritten by this
    // call.
    route->radiusNearDistance = 0;
    route->radiusNearFactor = 1;
    route->radiusFarDistance = 1;
    route->radiusFarFactor = 1;
    route->radiusClamped = 0;
  }
}

}  // namespace TLV
