// The route marker's shape by its size on the screen. A route of thousands of points draws
// thousands of markers a few pixels wide; each then costs as much as its triangles and draw calls,
// though a 36-sided wall and a 12-sided one cover the same pixels at that size. The shape
// keeps the full cylinder for every visitor but the cull, so bounds, placement and picking are
// those of the 36-sided cylinder at any size.
#include "scene/marker_shape.h"

#include <osg/CullFace>
#include <osg/Geode>
#include <osg/Geometry>
#include <osgUtil/CullVisitor>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "globe/shadow_map.h"
#include "globe/sorted_object_bin.h"
#include "scene/itinerary.h"

namespace TLV {

bool markerLevelsOfDetail = true;

namespace {

constexpr float kMarkerRadius = 10.0f, kMarkerHeight = 20.0f;

// The coarse levels: sides of the wall, sides of the two end caps, and the width (pixels) up to
// which each is drawn. Each side count divides 36, so every corner of a coarse wall is a corner of
// the full one and its outline lies inside the full one's; the bound keeps the gap below about
// 0.3 pixel (a circle of radius R drawn with n sides is short by R (1 - cos(pi / n)) between two
// corners). The caps keep all 36 sides: a route's markers overlap along its line, where the caps
// lie in one plane and the nearest one wins each pixel, and a cap of fewer sides changes which
// one does far more than a wall of fewer sides changes the picture.
struct Level {
  uint32_t sides, capSides;
  float belowPixels;
};
constexpr Level kLevels[] = {{9, 36, 8.0f}, {12, 36, 16.0f}, {18, 36, kMarkerFullDetailPixels}};

// Cylinder parts (strips and fans) as one list of triangles in one Geometry: the same triangles
// with the same winding, in the same order, drawn with one call instead of three (and in the
// sun's shadow pass with one call for a whole run of markers).
osg::ref_ptr<BatchableGeometry> asOneGeometry(const std::vector<osg::Geometry*>& parts) {
  osg::ref_ptr<BatchableGeometry> out = new BatchableGeometry;
  auto* vertices = new osg::Vec3Array;
  auto* normals = new osg::Vec3Array;
  auto* texCoords = new osg::Vec2Array;
  auto* colours = new osg::Vec4Array;
  auto* triangles = new osg::DrawElementsUShort(GL_TRIANGLES);
  for (osg::Geometry* g : parts) {
    auto* v = static_cast<osg::Vec3Array*>(g->getVertexArray());
    auto* n = static_cast<osg::Vec3Array*>(g->getNormalArray());
    auto* t = static_cast<osg::Vec2Array*>(g->getTexCoordArray(0));
    auto* c = static_cast<osg::Vec4Array*>(g->getColorArray());
    const auto base = static_cast<unsigned short>(vertices->size());
    vertices->insert(vertices->end(), v->begin(), v->end());
    normals->insert(normals->end(), n->begin(), n->end());
    texCoords->insert(texCoords->end(), t->begin(), t->end());
    colours->insert(colours->end(), c->begin(), c->end());
    for (unsigned p = 0; p < g->getNumPrimitiveSets(); ++p) {
      auto* arrays = dynamic_cast<osg::DrawArrays*>(g->getPrimitiveSet(p));
      if (!arrays) continue;
      const unsigned first = base + unsigned(arrays->getFirst());
      auto triangle = [&](unsigned p0, unsigned p1, unsigned p2) {
        for (unsigned index : {p0, p1, p2}) triangles->push_back(GLushort(index));
      };
      for (int i = 0; i + 2 < arrays->getCount(); ++i) {
        const unsigned a = first + unsigned(i);
        if (arrays->getMode() == GL_TRIANGLE_FAN) triangle(first, a + 1, a + 2);
        else if (i % 2 == 0) triangle(a, a + 1, a + 2);  // a strip turns its winding every other triangle
        else triangle(a + 1, a, a + 2);
      }
    }
  }
  out->setName(parts.empty() ? "" : parts[0]->getName());
  out->setVertexArray(vertices);
  out->setNormalArray(normals, osg::Array::BIND_PER_VERTEX);
  out->setTexCoordArray(0, texCoords, osg::Array::BIND_PER_VERTEX);
  out->setColorArray(colours, osg::Array::BIND_PER_VERTEX);
  out->addPrimitiveSet(triangles);
  out->setUseVertexBufferObjects(true);
  out->prepare();
  return out;
}

// A cylinder of `sides` sides with end caps of `capSides` sides, wall and caps as one geometry,
// drawn under `state`.
osg::ref_ptr<osg::Geode> levelGeode(uint32_t sides, uint32_t capSides, osg::StateSet* state) {
  osg::ref_ptr<osg::Geode> wall = buildCylinderGeode(sides, kMarkerRadius, kMarkerHeight, false, true);
  osg::ref_ptr<osg::Geode> caps =
      capSides == sides ? wall : buildCylinderGeode(capSides, kMarkerRadius, kMarkerHeight, false, true);
  osg::ref_ptr<osg::Geode> level = new osg::Geode;
  level->addDrawable(asOneGeometry({wall->getDrawable(0)->asGeometry(), caps->getDrawable(1)->asGeometry(),
                                    caps->getDrawable(2)->asGeometry()}));
  level->setStateSet(state);
  return level;
}

// Width on the screen, in pixels, of the marker drawn under the cull visitor's current matrix;
// a very large width where it cannot be told (behind the eye, no viewport).
float widthOnScreen(osgUtil::CullVisitor& cv) {
  const osg::RefMatrix* mv = cv.getModelViewMatrix();
  const osg::RefMatrix* p = cv.getProjectionMatrix();
  const osg::Viewport* vp = cv.getViewport();
  if (!mv || !p || !vp) return 1e30f;
  const osg::Vec3d eye = osg::Vec3d(0, 0, 0) * (*mv);
  const double w = eye.x() * (*p)(0, 3) + eye.y() * (*p)(1, 3) + eye.z() * (*p)(2, 3) + (*p)(3, 3);
  if (w <= 0) return 1e30f;
  // The largest scale of the marker's matrix: the route's scale and the globe's transforms.
  double scale = 0;
  for (int axis = 0; axis < 3; ++axis)
    scale = std::max(scale, osg::Vec3d((*mv)(axis, 0), (*mv)(axis, 1), (*mv)(axis, 2)).length());
  const double pixelsPerUnit =
      std::max(std::fabs((*p)(0, 0)) * vp->width(), std::fabs((*p)(1, 1)) * vp->height()) / 2;
  const double across = std::max(2 * kMarkerRadius, kMarkerHeight) * scale;
  return static_cast<float>(across * pixelsPerUnit / w);
}

// Child 0 is the full cylinder; child i + 1 the level kLevels[i], drawn without the faces turned
// away from the eye. The cylinder is closed and its far side always lies behind its near side,
// so those faces never show; left out, they cost the software renderer nothing past the vertex
// stage, and thousands of small markers are mostly that cost.
//
// The sun's shadow pass draws the children after those: closed prisms of 9, 12 and 18 sides
// (walls and caps alike), chosen by the marker's width in texels of the depth map, with the faces
// turned away from the sun left out. The pass itself draws both faces of everything, but of a
// closed solid only the faces towards the light hold the nearest depth: the depth map comes out
// the same but for a texel now and then on the outline, with a fraction of the triangles. The
// caps need not keep 36 sides there, since only depth is drawn and the nearest surface wins
// wherever two markers overlap. From 40 texels on, the pass draws the full cylinder as built.
class MarkerShape : public osg::Group {
 public:
  void traverse(osg::NodeVisitor& nv) override {
    if (getNumChildren() == 0) return;
    auto* cv = nv.getVisitorType() == osg::NodeVisitor::CULL_VISITOR ? dynamic_cast<osgUtil::CullVisitor*>(&nv) : nullptr;
    unsigned child = 0;
    if (cv && markerLevelsOfDetail) {
      // Level i is child i + 1 in the view and child kShadowChildren + i in the shadow pass.
      const unsigned first = isShadowCasterPass(cv->getCurrentCamera()) ? kShadowChildren : 1;
      const uint32_t sides = markerSidesForWidth(widthOnScreen(*cv));
      for (unsigned i = 0; i < std::size(kLevels) && first + i < getNumChildren(); ++i)
        if (kLevels[i].sides == sides) child = first + i;
    }
    getChild(child)->accept(nv);
  }
  // The first shadow child: after the full cylinder and the screen levels.
  static constexpr unsigned kShadowChildren = 1 + std::size(kLevels);
};

}  // namespace

uint32_t markerSidesForWidth(float pixels) {
  for (const Level& l : kLevels)
    if (pixels < l.belowPixels) return l.sides;
  return 36;
}

osg::ref_ptr<osg::Group> markerShape() {
  static auto* shared = new osg::observer_ptr<osg::Group>;
  osg::ref_ptr<osg::Group> shape;
  if (shared->lock(shape)) return shape;
  shape = new MarkerShape;
  shape->setName("Route marker");
  shape->addChild(buildCylinderGeode(36, kMarkerRadius, kMarkerHeight, false, true).get());
  // Wall and caps wind counter-clockwise seen from outside, so the back faces are the far ones.
  // One state set for every level, and one for every prism: consecutive markers of one look
  // need no change of state between them whatever their levels, and the sorted bin draws a run
  // of them into the shadow map together.
  osg::ref_ptr<osg::CullFace> backFaces = new osg::CullFace(osg::CullFace::BACK);
  osg::ref_ptr<osg::StateSet> levelState = new osg::StateSet;
  levelState->setAttributeAndModes(backFaces.get(), osg::StateAttribute::ON);
  osg::ref_ptr<osg::StateSet> prismState = new osg::StateSet;
  // Protected: the shadow pass switches face culling off for everything it draws.
  prismState->setAttributeAndModes(backFaces.get(), osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);
  for (const Level& l : kLevels) shape->addChild(levelGeode(l.sides, l.capSides, levelState.get()).get());
  for (const Level& l : kLevels) shape->addChild(levelGeode(l.sides, l.sides, prismState.get()).get());
  *shared = shape.get();
  return shape;
}

}  // namespace TLV
