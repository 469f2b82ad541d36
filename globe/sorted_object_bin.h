// The bin the objects on the globe are drawn in, sorted back to front: texts, pictures, 3D
// objects, route markers and the inner cloud shell. Where the sorted order of the sun's shadow
// pass holds several small route markers in a row with the same look, the bin draws them with
// one call: their triangles in the same order, moved into eye space on the CPU, without the
// faces the renderer would cull anyway. A route of thousands of points is then a few draws into
// the shadow map instead of thousands.
#pragma once

#include <osg/Geometry>

#include <cstddef>
#include <vector>

namespace TLV {

// The bin's number in every camera's render stage.
constexpr int kSortedObjectBinNumber = 300;

// The bin's name for StateSet::setRenderBinDetails; the bin is made known to the scene graph
// on the first call.
const char* sortedObjectBinName();

// A geometry the bin may draw together with its neighbours: one list of GL_TRIANGLES
// (DrawElementsUShort) over per-vertex positions, normals, colours and texture coordinates.
// `prepare` must be called once its arrays are final.
class BatchableGeometry : public osg::Geometry {
 public:
  BatchableGeometry() = default;
  BatchableGeometry(const BatchableGeometry& g, const osg::CopyOp& op = osg::CopyOp::SHALLOW_COPY)
      : osg::Geometry(g, op), facing_(g.facing_) {}
  META_Object(TLV, BatchableGeometry)

  // Works out each triangle's plane, by which the bin leaves out the faces turned away.
  void prepare();

  struct TrianglePlane {
    osg::Vec3f normal;  // unit, on the side the triangle's counter-clockwise winding faces
    osg::Vec3f point;   // its first corner
  };
  const std::vector<TrianglePlane>& facing() const { return facing_; }

 private:
  std::vector<TrianglePlane> facing_;
};

// Counts of the bin's work since the program started, for tests and benchmarks: draws that
// carried more than one marker, the markers they carried, and the triangles left out as
// turned away.
struct SortedObjectBinCounts {
  std::size_t batches = 0, batchedMarkers = 0, droppedTriangles = 0;
};
SortedObjectBinCounts sortedObjectBinCounts();

// Off: every marker is its own draw in the shadow pass too, as the scene graph draws it (to
// compare the two).
extern bool batchSortedMarkers;

}  // namespace TLV
