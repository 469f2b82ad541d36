// The route's per-frame update: line-body rebuild into instanced style runs (one float texture
// of instance records per run, or repeated primitive sets without hardware instancing), marker
// placement on the terrain, and the cylinder and model-geometry builders.
#include <osg/ComputeBoundsVisitor>
#include <osg/GLExtensions>
#include <osg/Geometry>
#include <osgUtil/RenderBin>

#include <cmath>
#include <cstdio>

#include "globe/earth.h"
#include "scene/itinerary.h"

namespace TLV {

namespace {

// The bins the line body names: "itinerary" orders the routes, "sort" the style runs inside a
// route. Registered once so the renderer does not fall back (and warn) for every frame.
struct LineBinsRegistration {
  // A bin name that already has a prototype keeps it; only a missing name is registered here.
  LineBinsRegistration() {
    for (const char* name : {"itinerary", "sort"})
      if (!osgUtil::RenderBin::getRenderBinPrototype(name))
        osgUtil::RenderBin::addRenderBinPrototype(
            name, new osgUtil::RenderBin(osgUtil::RenderBin::SORT_BY_STATE));
  }
};

// The function-local static is built on the first call, so later calls from rebuildLine cost next
// to nothing.
void registerLineBins() { static LineBinsRegistration once; }

// Gives null until the line group has a state set holding the uniform. rebuildLine creates it
// before any style run is prepared, so the bounding-box callbacks receive a real uniform.
osg::Uniform* radiusUniformOf(Itinerary* route) {
  osg::Group* line = route->lineGroup();
  if (!line || !line->getStateSet()) return nullptr;
  return line->getStateSet()->getUniform("u_radius");
}

// Collects by reference: the geometries are shared with the model, not copied, and transforms
// above a geode are not applied to them. Visiting all children also reaches branches that a switch
// or level of detail has turned off.
class GrabGeometries : public osg::NodeVisitor {
 public:
  explicit GrabGeometries(osg::Geode* into) : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN), collected(into) {}
  void apply(osg::Geode& geode) override {
    for (unsigned i = 0; i < geode.getNumDrawables(); ++i)
      if (osg::Geometry* g = geode.getDrawable(i)->asGeometry()) collected->addDrawable(g);
    traverse(geode);
  }
  osg::ref_ptr<osg::Geode> collected;
};

}  // namespace

ComputeInstancedGeometryBoundingBoxCallback::ComputeInstancedGeometryBoundingBoxCallback(
    const osg::BoundingBox& extent, osg::Uniform* radius)
    : shapeExtent(extent), radiusUniform(radius) {}

// The initial bound holds bare instance positions, so the shape's extent times the current radius
// is added on each side. With an extent of 1.73 and a radius of 10, the box grows by 17.3 each
// way. An empty box is returned as it is, so a hidden run stays without bounds.
osg::BoundingBox ComputeInstancedGeometryBoundingBoxCallback::computeBound(const osg::Drawable& drawable) const {
  osg::BoundingBox box = drawable.getInitialBound();
  if (!box.valid() || !shapeExtent.valid()) return box;
  float f = 1.0f;
  osg::ref_ptr<osg::Uniform> radius;
  // The uniform is only observed, so it may already be gone; the lock then fails and the factor
  // stays 1.
  if (radiusUniform.lock(radius)) radius->get(f);
  box._min += shapeExtent._min * f;
  box._max += shapeExtent._max * f;
  return box;
}

// Builds the marker's matrix from the ellipsoid frame at its control point, then shifts it to the
// terrain. The static cast relies on the type check made in update().
void Itinerary::placeMarker(uint32_t index, osg::MatrixTransform* node) {
  auto* marker = static_cast<ItineraryControlPointMatrixTransform*>(node);
  osg::EllipsoidModel* em = globe->ellipsoid.get();
  osg::ComputeBoundsVisitor cbv;
  marker->accept(cbv);
  // A valid box is also the sign that the marker has been placed: update() skips it until the box
  // is emptied again.
  marker->markerBounds = cbv.getBoundingBox();
  double lat = osg::DegreesToRadians(controlPoints[index].latitude);
  double lon = osg::DegreesToRadians(controlPoints[index].longitude);
  osg::Vec3d p;
  em->convertLatLongHeightToXYZ(lat, lon, 0, p.x(), p.y(), p.z());
  osg::Matrixd frame;
  em->computeLocalToWorldTransformFromLatLongHeight(lat, lon, 0, frame);
  osg::Vec3d q = p;
  globe->placeOnTerrain(q, osg::Vec3d(0, 0, 0));
  osg::Vec3d up = q;
  up.normalize();
  osg::Matrixd m = frame;
  // Pre-multiplied steps act in the marker's own frame, the last one first: scale, then rotation,
  // then the ellipsoid frame. The terrain shift is post-multiplied because q - p is a world-space
  // vector.
  m.preMultRotate(osg::Quat(heading, osg::Vec3d(1, 0, 0), pitch, osg::Vec3d(0, 1, 0), roll, osg::Vec3d(0, 0, 1)));
  float s = static_cast<float>(scale);
  m.preMultScale(osg::Vec3d(s, s, s));
  m.postMultTranslate(q - p);
  marker->setMatrix(m);
  if (auto* cc = dynamic_cast<ObjectClusterCullingCallback*>(marker->getCullCallback())) {
    const osg::BoundingBox& b = marker->markerBounds;
    // Height used for the horizon test: the box diagonal measured along the up vector, plus the
    // altitude.
    double c = std::fabs(up * osg::Vec3d(b._max - b._min)) + altitude;
    cc->setControlPoint(osg::Vec3(p));
    cc->setNormal(osg::Vec3(up));
    // Negative sine of the horizon dip for height c, so an eye slightly below the marker's tangent
    // plane still sees it. For c = 1000 m this is about -0.0177, or one degree; a taller marker
    // gives a more negative limit.
    cc->setDeviation(static_cast<float>(-std::sqrt(2 * c * 6356752.3142 + c * c) / (c + 6378137)));
    cc->setWorldFrame(p, up);
    // The culling test runs in the marker's local coordinates, so the world-space control point
    // and normal set above are carried through the inverse of the final matrix.
    cc->transform(osg::Matrixd::inverse(m));
  }
}

// Runs the line rebuild on each call, which is cheap while the curve is unchanged, and then places
// just those markers whose bounds were emptied.
void Itinerary::update() {
  if (!globe || !globe->terrain.valid() || !globe->ellipsoid.valid() || !root.valid() ||
      !secondaryNode.valid())
    return;
  rebuildLine(this);
  setLineMaskBits(node_mask::horizonMarker, hasLineMaskBits(int(shadowNodeMasks & 0x1000u)));
  osg::Group* g = root->asGroup();
  if (!g) return;
  // Child i of the root must stand for control point i. A child that is not a marker node is
  // skipped by the cast but still takes up its index.
  for (uint32_t i = 0; i < controlPoints.size() && i < g->getNumChildren(); ++i) {
    auto* marker = dynamic_cast<ItineraryControlPointMatrixTransform*>(g->getChild(i));
    if (marker && !marker->markerBounds.valid()) placeMarker(i, marker);
  }
}

// This can only lower the flag, and one context lacking both extensions lowers it for every route.
// Style runs already filled keep their form until their line is rebuilt.
void updateInstancingSupport(unsigned contextID) {
  if (!osg::isGLExtensionSupported(contextID, "GL_ARB_draw_instanced") &&
      !osg::isGLExtensionSupported(contextID, "GL_EXT_draw_instanced"))
    drawInstancedSupported = false;
}

// The bin number and radius uniform are refreshed on each call; the points, tangents and style
// runs are recomputed only when curveDirty is set.
void rebuildLine(Itinerary* route) {
  registerLineBins();
  osg::Group* line = route->lineGroup();
  if (!line) return;
  if (line->getNumParents() > 0) {
    osg::Group* container = line->getParent(0);
    if (container->getNumParents() > 0) {
      // The container's position among its siblings becomes its bin number, so routes draw in the
      // order of the scene graph.
      int index = static_cast<int>(container->getParent(0)->getChildIndex(container));
      container->getOrCreateStateSet()->setRenderBinDetails(index, "itinerary");
    }
  }
  osg::StateSet* lss = line->getOrCreateStateSet();
  osg::Uniform* u = lss->getUniform("u_radius");
  if (!u) {
    u = new osg::Uniform("u_radius", 0.0f);
    lss->addUniform(u);
  }
  float v = static_cast<float>(route->effectiveRadius());
  float current = 0;
  u->get(current);
  if (current != v) u->set(v);
  if (!route->curveDirty) return;
  route->curveDirty = false;
  // Nothing to draw now and nothing drawn before. If the curve was emptied after holding points,
  // the last* arrays are not empty and the work goes on, so that the old children are removed.
  if (route->curvePositions.empty() && route->lastCurveColors.empty() &&
      route->lastCurvePositions.empty() && route->lastCurveStyleSerials.empty())
    return;

  std::size_t n = route->curvePositions.size();
  // These arrays only grow. After a curve gets shorter, the entries past n are stale, so the valid
  // length is curvePositions.size().
  if (route->worldPositions.size() < n) route->worldPositions.resize(n);
  if (route->upVectors.size() < n) route->upVectors.resize(n);
  if (route->tangents.size() < n) route->tangents.resize(n);
  if (route->pathDistances.size() < n) route->pathDistances.resize(n);
  route->styleRuns.clear();
  Earth* earth = route->globe;
  double k = earth && earth->verticalScale.valid() ? earth->verticalScale->getScale() : 1.0;
  osg::EllipsoidModel* em = earth ? earth->ellipsoid.get() : nullptr;
  double a = em ? em->getRadiusEquator() : osg::WGS_84_RADIUS_EQUATOR;
  double b = em ? em->getRadiusPolar() : osg::WGS_84_RADIUS_POLAR;
  double e2 = (a * a - b * b) / (a * a);

  // Surface points (height 0) of the curve, kept between rebuilds so a refilled curve of the
  // same length allocates nothing; each point's sines and cosines are computed once.
  static thread_local std::vector<osg::Vec3d> surface;
  if (surface.size() < n) surface.resize(n);

  int32_t sortCounter = 0;
  Itinerary::StyleImplementation* lastTube = nullptr;
  std::size_t prev = 0;
  // Cosine of 150 degrees, about -0.866. Beyond that turn the sum of the two directions is nearly
  // zero and makes a poor joint direction.
  const float turnBack = std::cos(2.617994f);
  for (std::size_t i = 0; i < n; ++i) {
    const Itinerary::CurvePosition& cp = route->curvePositions[i];
    double lat = osg::DegreesToRadians(cp.latitude), lon = osg::DegreesToRadians(cp.longitude);
    double sl, cl, so, co;
    sincos(lat, &sl, &cl);
    sincos(lon, &so, &co);
    // Radius of curvature in the prime vertical, which equals the equatorial radius at latitude 0.
    // The vertical scale stretches only the altitude, not the ellipsoid.
    double nn = a / std::sqrt(1 - e2 * sl * sl);
    double h = k * cp.altitude;
    route->worldPositions[i] = osg::Vec3d((nn + h) * cl * co, (nn + h) * cl * so, ((1 - e2) * nn + h) * sl);
    surface[i] = osg::Vec3d(nn * cl * co, nn * cl * so, (1 - e2) * nn * sl);
    route->upVectors[i] = osg::Vec3f(float(cl * co), float(cl * so), float(sl));

    // A point without a style gets no instance, yet it still counts in the tangents and path
    // distances below.
    if (Itinerary::StyleImplementation* s = route->curveStyles[i]) {
      Itinerary::StyleRun& run = route->styleRuns[s];
      // Each change of tube style opens a new stretch in that style's run. Tube styles A A B A
      // give A the points 0, 1, 3 with starts 0 and 2, and its sort number ends as 2, after B's 1.
      // Model styles never become lastTube, so a model point between two points of one tube does
      // not split it.
      if (s != lastTube) {
        run.sortNumber = sortCounter++;
        if (s->curveSegments) {
          run.runStarts.push_back(static_cast<int32_t>(run.pointIndices.size()));
          lastTube = s;
        }
      }
      // A tube point within 1 cm of the previous one in the same stretch replaces it, so the later
      // colour and user value win. The check on the last start keeps the first point of a new
      // stretch from overwriting the end of the old one.
      if (!run.runStarts.empty() && !run.pointIndices.empty() &&
          run.runStarts.back() < static_cast<int32_t>(run.pointIndices.size()) &&
          (route->worldPositions[run.pointIndices.back()] - route->worldPositions[i]).length2() < 0.0001)
        run.pointIndices.back() = static_cast<int32_t>(i);
      else
        run.pointIndices.push_back(static_cast<int32_t>(i));
    }

    if (i == 0) {
      // The zero vector makes the first joint come out as the plain direction of the first
      // segment.
      route->tangents[0] = osg::Vec3f(0, 0, 0);
      route->pathDistances[0] = 0;
      continue;
    }
    // Subtracting in double before narrowing keeps the precision. Lengths come from the height-0
    // points, so altitude does not count in path distances.
    osg::Vec3f d = osg::Vec3f(surface[i] - surface[prev]);
    float len = d.length();
    route->pathDistances[i] = len + route->pathDistances[prev];
    // A point closer than 1 cm takes over the previous direction and leaves prev where it is, so
    // the next segment is measured from the last distinct point and its length is never near zero.
    if (len < 0.01f) {
      route->tangents[i] = route->tangents[prev];
      continue;
    }
    d /= len;
    osg::Vec3f t = route->tangents[prev];
    osg::Vec3f m;
    if (d * t < turnBack) {
      m = d;
    } else {
      m = t + d;
      m.normalize();
    }
    // The joint direction goes to prev and to any coincident points after it. Point i gets its own
    // segment's direction until the next segment averages it: directions (0,1) and (1,0) give
    // (0.71,0.71) at the corner.
    for (std::size_t j = prev; j < i; ++j) route->tangents[j] = m;
    route->tangents[i] = d;
    prev = i;
  }
  // No point moved away from the first, so there is no direction to follow. A horizontal tangent
  // pointing south is derived from the up vector instead.
  if (prev == 0 && n > 0) {
    osg::Vec3f u0 = route->upVectors[0];
    osg::Vec3f side = u0 ^ osg::Vec3f(0, 0, 1);
    side.normalize();
    osg::Vec3f t = u0 ^ side;
    t.normalize();
    for (std::size_t j = 0; j < n; ++j) route->tangents[j] = t;
  }

  line->removeChildren(0, line->getNumChildren());
  // The map is ordered by pointer, so child order means nothing; the sort number in the "sort" bin
  // decides the drawing order.
  for (auto& [style, run] : route->styleRuns) {
    fillStyleRunInstances(route, style, run);
    if (!run.transform.valid()) continue;
    line->addChild(run.transform.get());
    run.transform->getOrCreateStateSet()->setRenderBinDetails(run.sortNumber, "sort");
  }
  route->lastCurveColors = route->curveColors;
  route->lastCurvePositions = route->curvePositions;
  route->lastCurveStyleSerials = route->curveStyleSerials;
  route->curveDirty = false;
}

// Builds the run's nodes once. The state set is a shallow copy, so shaders and style textures stay
// shared while texture unit 4 belongs to this run alone.
void prepareStyleRun(Itinerary* route, Itinerary::StyleImplementation* style, Itinerary::StyleRun& run) {
  if (run.geode.valid()) return;
  run.geode = new osg::Geode;
  run.transform = new osg::MatrixTransform;
  run.transform->addChild(run.geode.get());
  osg::Uniform* radius = radiusUniformOf(route);
  osg::ref_ptr<osg::StateSet> ss =
      style->getStateSet() ? new osg::StateSet(*style->getStateSet(), osg::CopyOp::SHALLOW_COPY)
                           : new osg::StateSet;
  ss->setDataVariance(osg::Object::DYNAMIC);
  run.geode->setStateSet(ss.get());
  osg::ref_ptr<osg::Image> image = new osg::Image;
  image->setInternalTextureFormat(GL_RGBA32F_ARB);
  osg::ref_ptr<osg::TextureRectangle> texture = new osg::TextureRectangle(image.get());
  texture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP);
  texture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP);
  // The texels are data records, so filtering or resizing would blend or shift neighbouring
  // values.
  texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
  texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
  texture->setResizeNonPowerOfTwoHint(false);
  texture->setInternalFormat(GL_RGBA32F_ARB);
  texture->setSourceFormat(GL_RGBA);
  texture->setSourceType(GL_FLOAT);
  ss->setTextureAttribute(4, texture.get());
  // Half the diagonal of a cube whose half side is the larger scale, which covers a shape within
  // one unit of its centre in any rotation. Scales of 1 and 2 give 3.46, still to be multiplied by
  // the radius.
  float e = static_cast<float>(std::sqrt(3.0) * std::max(style->heightScale, style->widthScale));
  for (unsigned i = 0; i < style->getNumDrawables(); ++i) {
    osg::Geometry* g = style->getDrawable(i)->asGeometry();
    if (!g) continue;
    // Vertex arrays stay shared with the style, but the primitive sets must be the run's own
    // because the instance count is stored in them.
    osg::ref_ptr<osg::Geometry> copy = new osg::Geometry(*g, osg::CopyOp::DEEP_COPY_PRIMITIVES);
    copy->setDataVariance(osg::Object::DYNAMIC);
    copy->setComputeBoundingBoxCallback(
        new ComputeInstancedGeometryBoundingBoxCallback(osg::BoundingBox(-e, -e, -e, e, e, e), radius));
    copy->setInitialBound(osg::BoundingBox());
    run.geode->addDrawable(copy.get());
  }
}

// Writes one record per drawn point into the run's texture, then sets bounds and instance counts
// to match.
void fillStyleRunInstances(Itinerary* route, Itinerary::StyleImplementation* s, Itinerary::StyleRun& run) {
  prepareStyleRun(route, s, run);
  if (run.geode->getNumDrawables() == 0) return;
  std::size_t c = run.pointIndices.size();
  bool tube = s->curveSegments != 0;
  // A tube needs two points to form a segment. A run that cannot draw is hidden by its node mask
  // and loses its bounds; the mask is restored below once there is something to draw.
  if (c == 0 || (tube && c == 1)) {
    for (unsigned i = 0; i < run.geode->getNumDrawables(); ++i) {
      run.geode->getDrawable(i)->setInitialBound(osg::BoundingBox());
      run.geode->getDrawable(i)->dirtyBound();
    }
    run.geode->setNodeMask(0);
    return;
  }
  run.geode->setNodeMask(0xffffffffu);
  // Records are stored relative to the route's first point, because floats near 6.4 million metres
  // step by half a metre. The run's transform adds the origin back.
  const osg::Vec3d origin = route->worldPositions[0];
  run.transform->setMatrix(osg::Matrixd::translate(origin));
  auto* texture = dynamic_cast<osg::TextureRectangle*>(
      run.geode->getStateSet()->getTextureAttribute(4, osg::StateAttribute::TEXTURE));
  osg::Image* image = texture ? texture->getImage() : nullptr;
  if (!image) return;
  image->allocateImage(5, static_cast<int>(c), 1, GL_RGBA, GL_FLOAT, 1);
  image->setInternalTextureFormat(GL_RGBA32F_ARB);
  // Rows of 5 RGBA float texels, packed: one record of 20 floats per instance.
  float* records = reinterpret_cast<float*>(image->data());
  osg::BoundingBox box;
  int m = 0;
  // Positions of the run in `pointIndices` where each tube run starts and ends.
  std::vector<int32_t> starts = run.runStarts;
  std::size_t startIndex = 0;
  for (std::size_t k = 0; k < c; ++k) {
    int32_t p = run.pointIndices[k];
    const Itinerary::CurveColor& colour = route->curveColors[p];
    // Invisible models are dropped, so m can end below the number of texture rows. Invisible tube
    // points stay, since their neighbours read their alpha to find breaks.
    if (!tube && colour.a == 0) continue;
    float value0 = static_cast<float>(route->curveUserData[p] * 4.0 / s->widthScale);
    // With the default lift offset of 500, the instance sits 501 m above the point along its up
    // vector.
    osg::Vec3d position = route->worldPositions[p] + osg::Vec3d(route->upVectors[p]) * (double(s->liftOffset) + 1.0);
    osg::Vec3f rel = osg::Vec3f(position - origin);
    box.expandBy(rel);
    float flags[3] = {0, 0, 0};
    if (tube) {
      while (startIndex + 1 < starts.size() && starts[startIndex + 1] <= static_cast<int32_t>(k)) ++startIndex;
      std::size_t runStart = starts.empty() ? 0 : std::size_t(starts[startIndex]);
      std::size_t runEnd = startIndex + 1 < starts.size() ? std::size_t(starts[startIndex + 1]) : c;
      float prevAlpha = route->curveColors[k == 0 ? p : run.pointIndices[k - 1]].a;
      float nextAlpha = route->curveColors[k + 1 < c ? run.pointIndices[k + 1] : p].a;
      // The flags mark the first point of a stretch, its last segment, and whether a segment
      // starts here at all. In a stretch of four points the first is set at point 0, the second at
      // points 2 and 3, and the third at points 0 to 2. A neighbour with zero alpha counts as a
      // break.
      flags[0] = (k == runStart || prevAlpha == 0) ? 1.0f : 0.0f;
      flags[1] = (k + 2 >= runEnd || nextAlpha == 0) ? 1.0f : 0.0f;
      flags[2] = (k + 1 != runEnd && colour.a > 0) ? 1.0f : 0.0f;
    }
    const osg::Vec3f& t = route->tangents[p];
    const osg::Vec3f& up = route->upVectors[p];
    osg::Vec3f side = t ^ up;
    float* row = records + std::size_t(m) * 20;
    const float record[20] = {side.x(), side.y(), side.z(), colour.r,
                              t.x(),    t.y(),    t.z(),    colour.g,
                              up.x(),   up.y(),   up.z(),   colour.b,
                              rel.x(),  rel.y(),  rel.z(),  colour.a,
                              value0,   flags[0], flags[1], flags[2]};
    std::copy(record, record + 20, row);
    ++m;
  }
  image->dirty();
  // The row count may differ from the last fill, so the texture object is dropped and created
  // again at the new size.
  texture->dirtyTextureObject();
  for (unsigned i = 0; i < run.geode->getNumDrawables(); ++i) {
    osg::Geometry* g = run.geode->getDrawable(i)->asGeometry();
    if (!g) continue;
    g->setInitialBound(box);
    g->dirtyBound();
    // With instancing the fog coordinate is a constant 0, so it adds no instance number of its
    // own.
    if (!g->getFogCoordArray()) g->setFogCoordArray(new osg::FloatArray(1), osg::Array::BIND_OVERALL);
    if (drawInstancedSupported) {
      for (unsigned p = 0; p < g->getNumPrimitiveSets(); ++p) g->getPrimitiveSet(p)->setNumInstances(m);
      continue;
    }
    // Without instancing: the primitive sets once per instance, numbered by the fog coordinate.
    unsigned total = g->getNumPrimitiveSets(), p = total;
    // A first set that appears again means an earlier fill already repeated the list. A B A B A B
    // gives p = 2, so only A and B are taken as the base and the list does not multiply.
    for (unsigned j = 1; j < total; ++j)
      if (g->getPrimitiveSet(j) == g->getPrimitiveSet(0)) {
        p = j;
        break;
      }
    std::vector<osg::ref_ptr<osg::PrimitiveSet>> base;
    for (unsigned j = 0; j < p; ++j) base.push_back(g->getPrimitiveSet(j));
    // The references in base keep the primitive sets alive while the list is emptied.
    g->removePrimitiveSet(0, total);
    auto* fog = new osg::FloatArray;
    for (int q = 0; q < m; ++q)
      for (unsigned j = 0; j < p; ++j) {
        g->addPrimitiveSet(base[j].get());
        // One entry per primitive set: two sets and two instances give A B A B with 0 0 1 1.
        fog->push_back(float(q));
      }
    g->setFogCoordArray(fog, osg::Array::BIND_PER_PRIMITIVE_SET);
    fog->dirty();
  }
}

// The shape is centred on the origin with its axis along z. Three or more segments give a side
// strip and two caps; fewer give a flat ribbon seen from both sides.
osg::ref_ptr<osg::Geode> buildCylinderGeode(uint32_t segments, float radius, float height,
                                            bool cylindricalMapping, bool faceted) {
  osg::ref_ptr<osg::Geode> geode = new osg::Geode;
  char name[128];
  std::snprintf(name, sizeof name, "Cylinder [%d x %.2f x %.2f]", int(segments), radius, height);
  geode->setName(name);
  float z0 = height / 2;
  auto white = [](std::size_t n) {
    auto* c = new osg::Vec4Array(n);
    for (auto& v : *c) v.set(1, 1, 1, 1);
    return c;
  };
  auto named = [&](osg::Geometry* g) {
    g->setName(name);
    geode->addDrawable(g);
  };
  uint32_t a = segments;
  if (a > 2) {
    // The modulo makes the last column fall exactly on the first, at angle pi, so the seam closes
    // without a rounding gap.
    auto angle = [&](uint32_t t) { return double(t % a) * 2 * M_PI / a + M_PI; };
    auto* side = new osg::Geometry;
    auto* v = new osg::Vec3Array;
    auto* nrm = new osg::Vec3Array;
    auto* tc = new osg::Vec2Array;
    for (uint32_t t = 0; t <= a; ++t) {
      double th = angle(t);
      // Points to the middle of the face that ends at this column. With four segments, column 1
      // lies at 270 degrees and its normal at 225. Under flat shading OpenGL takes the normal from
      // a triangle's last vertex, so each face gets its own.
      double ph = faceted ? (double(t % a) - 0.5) * 2 * M_PI / a + M_PI : th;
      osg::Vec3 n(float(std::cos(ph)), float(std::sin(ph)), 0);
      float x = float(radius * std::cos(th)), y = float(radius * std::sin(th));
      v->push_back(osg::Vec3(x, y, z0));
      v->push_back(osg::Vec3(x, y, -z0));
      nrm->push_back(n);
      nrm->push_back(n);
      if (cylindricalMapping) {
        // Uses t without the modulo so the coordinate reaches 1 at the seam instead of falling
        // back to 0.
        tc->push_back(osg::Vec2(1, float(t) / a));
        tc->push_back(osg::Vec2(0, float(t) / a));
      } else {
        osg::Vec2 uv(float(0.34920636 * std::cos(th) + 0.5), float(0.34920636 * std::sin(th) + 0.5));
        tc->push_back(uv);
        tc->push_back(uv);
      }
    }
    side->setVertexArray(v);
    side->setNormalArray(nrm, osg::Array::BIND_PER_VERTEX);
    side->setTexCoordArray(0, tc, osg::Array::BIND_PER_VERTEX);
    side->setColorArray(white(v->size()), osg::Array::BIND_PER_VERTEX);
    side->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(v->size())));
    named(side);
    for (int cap = 0; cap < 2; ++cap) {
      float z = cap == 0 ? z0 : -z0;
      auto* g = new osg::Geometry;
      auto* cv = new osg::Vec3Array;
      auto* ctc = new osg::Vec2Array;
      cv->push_back(osg::Vec3(0, 0, z));
      ctc->push_back(osg::Vec2(0.5f, 0.5f));
      for (uint32_t s = 0; s <= a; ++s) {
        // The lower cap runs round the other way, so that its front side faces outwards too.
        uint32_t t = cap == 0 ? s : a - s;
        double th = angle(t);
        cv->push_back(osg::Vec3(float(radius * std::cos(th)), float(radius * std::sin(th)), z));
        double f = cylindricalMapping ? 0.5 : 0.47619048;
        ctc->push_back(osg::Vec2(float(f * std::cos(th) + 0.5), float(f * std::sin(th) + 0.5)));
      }
      auto* cn = new osg::Vec3Array(cv->size());
      for (auto& n : *cn) n.set(0, 0, cap == 0 ? 1.0f : -1.0f);
      g->setVertexArray(cv);
      g->setNormalArray(cn, osg::Array::BIND_PER_VERTEX);
      g->setTexCoordArray(0, ctc, osg::Array::BIND_PER_VERTEX);
      g->setColorArray(white(cv->size()), osg::Array::BIND_PER_VERTEX);
      g->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLE_FAN, 0, GLsizei(cv->size())));
      named(g);
    }
  } else {
    auto* g = new osg::Geometry;
    float r = radius;
    auto* v = new osg::Vec3Array;
    // The second four vertices repeat the quad with opposite winding, so one of the two strips
    // faces the viewer from either side even with back-face culling. Both carry the same normal.
    for (osg::Vec3 p : {osg::Vec3(-r, 0, z0), osg::Vec3(-r, 0, -z0), osg::Vec3(r, 0, z0), osg::Vec3(r, 0, -z0),
                        osg::Vec3(-r, 0, -z0), osg::Vec3(-r, 0, z0), osg::Vec3(r, 0, -z0), osg::Vec3(r, 0, z0)})
      v->push_back(p);
    auto* n = new osg::Vec3Array(8);
    for (auto& x : *n) x.set(0, -1, 0);
    auto* tc = new osg::Vec2Array;
    for (osg::Vec2 t : {osg::Vec2(1, 1), osg::Vec2(-1, 1), osg::Vec2(1, 0), osg::Vec2(-1, 0), osg::Vec2(-1, 1),
                        osg::Vec2(1, 1), osg::Vec2(-1, 0), osg::Vec2(1, 0)})
      tc->push_back(t);
    g->setVertexArray(v);
    g->setNormalArray(n, osg::Array::BIND_PER_VERTEX);
    g->setTexCoordArray(0, tc, osg::Array::BIND_PER_VERTEX);
    g->setColorArray(white(8), osg::Array::BIND_PER_VERTEX);
    g->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLE_STRIP, 0, 4));
    g->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLE_STRIP, 4, 4));
    named(g);
  }
  return geode;
}

// Returns null both for a null node and for a model without geometries, so one check by the caller
// covers both. The returned reference keeps the geode alive after the visitor is gone.
osg::ref_ptr<osg::Geode> ExtractGeodeWithGeometriesFromModel(osg::Node* node) {
  if (!node) return nullptr;
  GrabGeometries grab(new osg::Geode);
  node->accept(grab);
  if (grab.collected->getNumDrawables() == 0) return nullptr;
  return grab.collected;
}

}  // namespace TLV
