// The sorted object bin: a back-to-front RenderBin that, in the sun's shadow pass, draws runs
// of small route markers with one call each.
//
// The software renderer spends several microseconds on every draw call before its first
// triangle, and a route of 2,500 points is 2,500 draws into the shadow map. In the sorted order,
// consecutive leaves whose drawables are batchable and share one state graph (one look) and one
// projection are drawn as one: each marker's vertices are moved by its own modelview matrix (in
// double precision) into eye space, its triangles are appended in their own order, and the run
// is drawn under an identity modelview. The order of every triangle in the bin is kept, so
// blending and the depth test decide each texel as before, but for the last bits of each depth.
//
// The view itself draws every marker on its own. There, where a route's markers overlap, their
// end caps lie within one step of the depth buffer of each other, and which one shows in a
// pixel rests on the last bit of the renderer's own vertex arithmetic: moved on the CPU, those
// pixels would show other markers' caps. In the shadow map only depth counts, and a texel's
// depth differs by no more than that last bit.
//
// Where back faces are culled, the run leaves out the triangles that clearly face away from the
// eye; the renderer would cull them after transforming their corners. Triangles within a small
// angle of edge-on are kept and left to the renderer, so rounding cannot decide differently.
// Where a shader program is in use, the run falls back to drawing each marker under its own
// matrix, since a program may read the vertices in object space.
#include "globe/sorted_object_bin.h"

#include "globe/shadow_map.h"

#include <osg/CullFace>
#include <osg/FrontFace>
#include <osg/State>
#include <osgUtil/RenderBin>
#include <osgUtil/RenderLeaf>
#include <osgUtil/StateGraph>

#include <atomic>
#include <cmath>

namespace TLV {

bool batchSortedMarkers = true;

namespace {

const char* const kBinName = "SortedObjectBin";

// A triangle is left out when the eye lies behind its plane by more than this share of its
// distance from the triangle (about 1.1 degrees from edge-on).
constexpr double kFacingTolerance = 0.02;

std::atomic<std::size_t> batchCount{0}, batchedMarkerCount{0}, droppedTriangleCount{0};

struct Member {
  const BatchableGeometry* geometry;
  const osg::RefMatrix* modelView;
};

// How the renderer decides a face is turned away, as far as this bin can take it over.
enum class Culling { none, perspective, orthographic };

Culling cullingOf(const osg::State& state, const osg::Matrix& projection) {
  if (!state.getLastAppliedMode(GL_CULL_FACE)) return Culling::none;
  auto* cull = dynamic_cast<const osg::CullFace*>(state.getLastAppliedAttribute(osg::StateAttribute::CULLFACE));
  if (cull && cull->getMode() != osg::CullFace::BACK) return Culling::none;
  auto* front = dynamic_cast<const osg::FrontFace*>(state.getLastAppliedAttribute(osg::StateAttribute::FRONTFACE));
  if (front && front->getMode() != osg::FrontFace::COUNTER_CLOCKWISE) return Culling::none;
  const osg::Matrix& p = projection;
  if (p(0, 0) <= 0 || p(1, 1) <= 0 || p(0, 3) != 0 || p(1, 3) != 0) return Culling::none;
  if (p(2, 3) == -1 && p(3, 3) == 0) return Culling::perspective;
  if (p(2, 3) == 0 && p(3, 3) == 1) return Culling::orthographic;
  return Culling::none;
}

// One run of markers, drawn as one geometry filled anew for each run. Its arrays are client
// arrays read during the draw call, so one geometry per drawing thread serves every run.
class MarkerRun : public osg::Drawable {
 public:
  MarkerRun() {
    setUseDisplayList(false);
    setUseVertexBufferObjects(false);
    geometry_->setUseDisplayList(false);
    geometry_->setUseVertexBufferObjects(false);
    geometry_->setVertexArray(vertices_.get());
    geometry_->setNormalArray(normals_.get(), osg::Array::BIND_PER_VERTEX);
    geometry_->setColorArray(colours_.get(), osg::Array::BIND_PER_VERTEX);
    geometry_->setTexCoordArray(0, texCoords_.get(), osg::Array::BIND_PER_VERTEX);
    geometry_->addPrimitiveSet(triangles_.get());
  }
  META_Object(TLV, MarkerRun)
  MarkerRun(const MarkerRun&, const osg::CopyOp&) : MarkerRun() {}

  std::vector<Member> members;
  osg::Matrix projection;

  void drawImplementation(osg::RenderInfo& renderInfo) const override {
    osg::State& state = *renderInfo.getState();
    if (state.getLastAppliedProgramObject()) {
      for (const Member& m : members) {
        state.applyModelViewMatrix(m.modelView);
        if (state.getUseModelViewAndProjectionUniforms()) state.applyModelViewAndProjectionUniformsIfRequired();
        m.geometry->draw(renderInfo);
      }
      return;
    }
    fill(cullingOf(state, projection));
    geometry_->draw(renderInfo);
  }

 private:
  void fill(Culling culling) const {
    std::size_t vertexBound = 0, indexBound = 0;
    for (const Member& m : members) {
      vertexBound += m.geometry->getVertexArray()->getNumElements();
      indexBound += m.geometry->getPrimitiveSet(0)->getNumIndices();
    }
    vertices_->clear();
    normals_->clear();
    colours_->clear();
    texCoords_->clear();
    triangles_->clear();
    vertices_->reserve(vertexBound);
    normals_->reserve(vertexBound);
    colours_->reserve(vertexBound);
    texCoords_->reserve(vertexBound);
    triangles_->reserve(indexBound);
    constexpr double kTolerance2 = kFacingTolerance * kFacingTolerance;
    std::size_t dropped = 0;
    std::vector<int> remap;
    for (const Member& m : members) {
      const BatchableGeometry& g = *m.geometry;
      const osg::Vec3* v = &static_cast<const osg::Vec3Array*>(g.getVertexArray())->front();
      const osg::Vec3* n = &static_cast<const osg::Vec3Array*>(g.getNormalArray())->front();
      const osg::Vec4* c = &static_cast<const osg::Vec4Array*>(g.getColorArray())->front();
      const osg::Vec2* t = &static_cast<const osg::Vec2Array*>(g.getTexCoordArray(0))->front();
      const auto& indices = *static_cast<const osg::DrawElementsUShort*>(g.getPrimitiveSet(0));
      const std::size_t triangles = indices.size() / 3;
      const osg::Matrixd& mv = *m.modelView;
      const osg::Matrixd inverse = osg::Matrixd::inverse(mv);
      // Face culling is taken over only where the marker's matrix keeps the winding.
      Culling mode = culling;
      const double det = mv(0, 0) * (mv(1, 1) * mv(2, 2) - mv(1, 2) * mv(2, 1)) -
                         mv(0, 1) * (mv(1, 0) * mv(2, 2) - mv(1, 2) * mv(2, 0)) +
                         mv(0, 2) * (mv(1, 0) * mv(2, 1) - mv(1, 1) * mv(2, 0));
      if (!(det > 0) || g.facing().size() != triangles) mode = Culling::none;
      // The eye in the marker's own coordinates: a point, or the direction towards a distant one.
      const osg::Vec3d eye = mode == Culling::orthographic ? osg::Matrixd::transform3x3(osg::Vec3d(0, 0, 1), inverse)
                                                           : osg::Vec3d(0, 0, 0) * inverse;
      const double eyeLength2 = eye.length2();
      remap.assign(g.getVertexArray()->getNumElements(), -1);
      const BatchableGeometry::TrianglePlane* planes = g.facing().data();
      for (std::size_t tri = 0; tri < triangles; ++tri) {
        if (mode != Culling::none) {
          const osg::Vec3d normal(planes[tri].normal);
          double d, length2;
          if (mode == Culling::orthographic) {
            d = normal * eye;
            length2 = eyeLength2;
          } else {
            const osg::Vec3d towards = eye - osg::Vec3d(planes[tri].point);
            d = normal * towards;
            length2 = towards.length2();
          }
          if (d < 0 && d * d > kTolerance2 * length2) {
            ++dropped;
            continue;
          }
        }
        for (int corner = 0; corner < 3; ++corner) {
          const unsigned i = indices[tri * 3 + corner];
          if (remap[i] < 0) {
            remap[i] = static_cast<int>(vertices_->size());
            const osg::Vec3d p(v[i]);
            vertices_->push_back(osg::Vec3f(p * mv));
            // Normals move by the inverse transpose, as the fixed pipeline moves them.
            normals_->push_back(osg::Vec3f(osg::Matrixd::transform3x3(inverse, osg::Vec3d(n[i]))));
            colours_->push_back(c[i]);
            texCoords_->push_back(t[i]);
          }
          triangles_->push_back(static_cast<GLuint>(remap[i]));
        }
      }
    }
    vertices_->dirty();
    normals_->dirty();
    colours_->dirty();
    texCoords_->dirty();
    triangles_->dirty();
    batchCount.fetch_add(1, std::memory_order_relaxed);
    batchedMarkerCount.fetch_add(members.size(), std::memory_order_relaxed);
    droppedTriangleCount.fetch_add(dropped, std::memory_order_relaxed);
  }

  osg::ref_ptr<osg::Geometry> geometry_ = new osg::Geometry;
  osg::ref_ptr<osg::Vec3Array> vertices_ = new osg::Vec3Array, normals_ = new osg::Vec3Array;
  osg::ref_ptr<osg::Vec4Array> colours_ = new osg::Vec4Array;
  osg::ref_ptr<osg::Vec2Array> texCoords_ = new osg::Vec2Array;
  osg::ref_ptr<osg::DrawElementsUInt> triangles_ = new osg::DrawElementsUInt(GL_TRIANGLES);
};

MarkerRun& runForThisThread() {
  // Never freed: the drawing thread may end after the scene graph's own statics are gone.
  static thread_local MarkerRun* run = [] {
    auto* r = new MarkerRun;
    r->ref();
    return r;
  }();
  return *run;
}

const BatchableGeometry* batchable(const osgUtil::RenderLeaf* leaf) {
  return dynamic_cast<const BatchableGeometry*>(&*leaf->_drawable);
}

bool sameProjection(const osgUtil::RenderLeaf* a, const osgUtil::RenderLeaf* b) {
  return a->_projection == b->_projection ||
         (a->_projection.valid() && b->_projection.valid() && *a->_projection == *b->_projection);
}

class SortedObjectBin : public osgUtil::RenderBin {
 public:
  SortedObjectBin() : RenderBin(SORT_BACK_TO_FRONT) {}
  SortedObjectBin(const SortedObjectBin& b, const osg::CopyOp& op) : RenderBin(b, op) {}
  osg::Object* cloneType() const override { return new SortedObjectBin; }
  osg::Object* clone(const osg::CopyOp& op) const override { return new SortedObjectBin(*this, op); }
  bool isSameKindAs(const osg::Object* o) const override { return dynamic_cast<const SortedObjectBin*>(o) != nullptr; }
  const char* libraryName() const override { return "TLV"; }
  const char* className() const override { return kBinName; }

  // RenderBin's own drawing (child bins before and after, the bin's state set), with the
  // sorted leaves drawn in runs.
  void drawImplementation(osg::RenderInfo& renderInfo, osgUtil::RenderLeaf*& previous) override {
    osg::State& state = *renderInfo.getState();
    unsigned numToPop = previous ? unsigned(osgUtil::StateGraph::numToPop(previous->_parent)) : 0;
    if (numToPop > 1) --numToPop;
    const unsigned insertAt = state.getStateSetStackSize() - numToPop;
    if (_stateset.valid()) state.insertStateSet(insertAt, _stateset.get());
    auto bin = _bins.begin();
    for (; bin != _bins.end() && bin->first < 0; ++bin) bin->second->draw(renderInfo, previous);
    drawLeaves(renderInfo, previous);
    for (osgUtil::StateGraph* graph : _stateGraphList)
      for (auto& leaf : graph->_leaves) {
        leaf->render(renderInfo, previous);
        previous = leaf.get();
      }
    for (; bin != _bins.end(); ++bin) bin->second->draw(renderInfo, previous);
    if (_stateset.valid()) state.removeStateSet(insertAt);
  }

 private:
  void drawLeaves(osg::RenderInfo& renderInfo, osgUtil::RenderLeaf*& previous) {
    static const osg::ref_ptr<osg::RefMatrix> identity = new osg::RefMatrix;
    osg::State& state = *renderInfo.getState();
    const std::size_t count = _renderLeafList.size();
    const bool batching = batchSortedMarkers && isShadowCasterPass(renderInfo.getCurrentCamera());
    for (std::size_t i = 0; i < count;) {
      osgUtil::RenderLeaf* first = _renderLeafList[i];
      std::size_t end = i + 1;
      if (batching && batchable(first) && first->_modelview.valid())
        while (end < count && _renderLeafList[end]->_parent == first->_parent &&
               batchable(_renderLeafList[end]) && _renderLeafList[end]->_modelview.valid() &&
               sameProjection(first, _renderLeafList[end]))
          ++end;
      if (end - i == 1) {
        first->render(renderInfo, previous);
        previous = first;
        ++i;
        continue;
      }
      MarkerRun& run = runForThisThread();
      run.members.clear();
      for (std::size_t k = i; k < end; ++k)
        run.members.push_back({batchable(_renderLeafList[k]), _renderLeafList[k]->_modelview.get()});
      run.projection = first->_projection.valid() ? osg::Matrix(*first->_projection) : osg::Matrix();
      // The first leaf applies the run's state and draws the run in place of its own marker.
      osg::ref_ptr<osg::Drawable> drawable = &*first->_drawable;
      osg::ref_ptr<osg::RefMatrix> modelView = first->_modelview;
      first->_drawable = &run;
      first->_modelview = identity;
      first->render(renderInfo, previous);
      first->_drawable = drawable.get();
      first->_modelview = modelView;
      for (std::size_t k = i + 1; k < end; ++k)
        if (_renderLeafList[k]->_dynamic) state.decrementDynamicObjectCount();
      previous = first;
      i = end;
    }
  }
};

}  // namespace

void BatchableGeometry::prepare() {
  facing_.clear();
  auto* v = dynamic_cast<const osg::Vec3Array*>(getVertexArray());
  auto* indices = getNumPrimitiveSets() ? dynamic_cast<const osg::DrawElementsUShort*>(getPrimitiveSet(0)) : nullptr;
  if (!v || !indices) return;
  for (std::size_t tri = 0; tri * 3 + 2 < indices->size(); ++tri) {
    const osg::Vec3f& a = (*v)[(*indices)[tri * 3]];
    osg::Vec3f normal = ((*v)[(*indices)[tri * 3 + 1]] - a) ^ ((*v)[(*indices)[tri * 3 + 2]] - a);
    // A degenerate triangle gets no plane of its own and is never left out.
    if (normal.normalize() == 0) normal = osg::Vec3f(0, 0, 0);
    facing_.push_back({normal, a});
  }
}

const char* sortedObjectBinName() {
  static const bool registered = [] {
    osgUtil::RenderBin::addRenderBinPrototype(kBinName, new SortedObjectBin);
    return true;
  }();
  (void)registered;
  return kBinName;
}

SortedObjectBinCounts sortedObjectBinCounts() {
  return {batchCount.load(), batchedMarkerCount.load(), droppedTriangleCount.load()};
}

}  // namespace TLV
