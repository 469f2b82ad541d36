// Low-poly models of the starter object pack and their thumbnails.
#include "tools/packgen/starter_models.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace packtools {
namespace {

// Builds small models from coloured triangles, exports them as .clw data and draws their
// thumbnails. The model functions call the MeshBuilder shapes, which all end in triangle(); the
// list builders then pair each mesh with names, category, flags and tint. In the meshes z points
// up, y forward and x sideways, and faces wind counter-clockwise seen from outside. Both the
// export and the thumbnail's back-face test rely on that winding, so a new shape has to keep it.
Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero vector gives +z instead of a division by zero.
Vec3 normalised(Vec3 a) {
  float l = std::sqrt(dot(a, a));
  return l > 0 ? a * (1 / l) : Vec3{0, 0, 1};
}

// Two unit vectors perpendicular to `axis` and to each other.
void basisAround(Vec3 axis, Vec3& u, Vec3& v) {
  // The helper must not be nearly parallel to the axis, or the cross product would shrink towards
  // zero. For the axis (0, 0, 1) the helper is x, which gives u = (0, 1, 0) and v = (-1, 0, 0).
  Vec3 helper = std::fabs(axis.z) < 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
  u = normalised(cross(axis, helper));
  // Needs no normalising as long as `axis` has unit length, because u is a unit vector at right
  // angles to it.
  v = cross(axis, u);
}

}  // namespace

// Takes the corners counter-clockwise as seen from outside; every shape of this builder adds its
// faces through here.
void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, Colour colour) {
  // Collapsed faces (the apex of a pyramid made from a frustum) add nothing but bad normals.
  Vec3 n = cross(b - a, c - a);
  // The length of n is twice the area, so the test on its square drops faces smaller than about
  // 0.0000005 square units.
  if (dot(n, n) < 1e-12f) return;
  triangles_.push_back({a, b, c, colour});
}

// Splits along the diagonal from a to c. When c and d coincide, the second half collapses and is
// dropped, which leaves one clean triangle.
void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Colour colour) {
  triangle(a, b, c, colour);
  triangle(a, c, d, colour);
}

// Expects corners 0 to 3 around the bottom, counter-clockwise seen from above, and 4 to 7 above
// them in the same order. Any other order turns faces inwards, and the thumbnail would then leave
// them out.
void MeshBuilder::hexahedron(const Vec3 k[8], Colour colour) {
  quad(k[3], k[2], k[1], k[0], colour);  // bottom, seen from below
  quad(k[4], k[5], k[6], k[7], colour);  // top
  // Each side joins a bottom edge to the top edge above it; for i = 3 the next corner wraps to 0
  // and the face is 3, 0, 4, 7.
  for (int i = 0; i < 4; ++i) {
    int j = (i + 1) % 4;
    quad(k[i], k[j], k[j + 4], k[i + 4], colour);
  }
}

// `c` is the centre of the box, while frustum() wants the centre of the base, hence the shift by
// half the height. The car body at 0.72 with height 0.7 reaches from 0.37 to 1.07, where its cabin
// begins.
void MeshBuilder::box(Vec3 c, Vec3 s, Colour colour) {
  frustum({c.x, c.y, c.z - s.z / 2}, s, 1, 1, colour);
}

// `s` holds the full base width, depth and height, and the two factors scale the top against the
// base: 1 keeps the size, 0 shrinks it to a line or, with both at 0, to a point.
void MeshBuilder::frustum(Vec3 b, Vec3 s, float topX, float topY, Colour colour) {
  float hx = s.x / 2, hy = s.y / 2, tx = hx * topX, ty = hy * topY;
  Vec3 k[8] = {{b.x - hx, b.y - hy, b.z}, {b.x + hx, b.y - hy, b.z},
               {b.x + hx, b.y + hy, b.z}, {b.x - hx, b.y + hy, b.z},
               {b.x - tx, b.y - ty, b.z + s.z}, {b.x + tx, b.y - ty, b.z + s.z},
               {b.x + tx, b.y + ty, b.z + s.z}, {b.x - tx, b.y + ty, b.z + s.z}};
  hexahedron(k, colour);
}

// Makes a bar with a square section of side `t` between the end points, in any direction. Each
// basis vector is scaled to half of `t` because the corners lie on both sides of the centre line.
void MeshBuilder::beam(Vec3 p, Vec3 q, float t, Colour colour) {
  Vec3 axis = normalised(q - p), u, v;
  basisAround(axis, u, v);
  u = u * (t / 2);
  v = v * (t / 2);
  Vec3 k[8] = {p - u - v, p + u - v, p + u + v, p - u + v,
               q - u - v, q + u - v, q + u + v, q - u + v};
  // The corners must wind counter-clockwise around the axis direction.
  if (dot(cross(k[1] - k[0], k[2] - k[0]), axis) < 0) {
    // Exchanging corners 1 and 3 at both ends reverses the winding and leaves the shape as it is.
    std::swap(k[1], k[3]);
    std::swap(k[5], k[7]);
  }
  hexahedron(k, colour);
}

// Makes a closed tube, a tapered one when the radii differ, or a cone ending in `q` when `topR` is
// 0. It needs at least three sides, since the winding test reads the first three bottom corners,
// and `r` must be above 0 for that test to have a direction.
void MeshBuilder::cylinder(Vec3 p, Vec3 q, float r, float topR, int sides, Colour colour) {
  Vec3 axis = normalised(q - p), u, v;
  basisAround(axis, u, v);
  std::vector<Vec3> bottom, top;
  for (int i = 0; i < sides; ++i) {
    float a = 2 * pi * float(i) / float(sides);
    Vec3 dir = u * std::cos(a) + v * std::sin(a);
    bottom.push_back(p + dir * r);
    top.push_back(q + dir * topR);
  }
  bool ccw = dot(cross(bottom[1] - bottom[0], bottom[2] - bottom[0]), axis) > 0;
  for (int i = 0; i < sides; ++i) {
    int j = (i + 1) % sides;
    // Swapping the two neighbours where the ring runs clockwise keeps the walls and both caps
    // facing outwards.
    int a = ccw ? i : j, b = ccw ? j : i;
    if (topR > 0) quad(bottom[a], bottom[b], top[b], top[a], colour);
    else triangle(bottom[a], bottom[b], q, colour);
    // The caps are fans around the end points. The bottom one takes its corners in reverse,
    // because it faces against the axis.
    triangle(p, bottom[b], bottom[a], colour);
    if (topR > 0) triangle(q, top[a], top[b], colour);
  }
}

// Ring 0 is the upper pole and the last ring the lower one; segments run around the vertical axis.
void MeshBuilder::sphere(Vec3 c, float r, int rings, int segments, Colour colour) {
  auto at = [&](int ring, int seg) {
    float theta = pi * float(ring) / float(rings);
    float phi = 2 * pi * float(seg) / float(segments);
    return Vec3{c.x + r * std::sin(theta) * std::cos(phi), c.y + r * std::sin(theta) * std::sin(phi),
                c.z + r * std::cos(theta)};
  };
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < segments; ++j) {
      Vec3 a = at(i, j), b = at(i + 1, j), d = at(i, j + 1), e = at(i + 1, j + 1);
      // At a pole two corners of the patch fall together, so just one triangle is added there. A
      // sphere of 8 rings and 16 segments has 2 * 16 * 7 = 224 faces.
      if (i > 0) triangle(a, b, d, colour);
      if (i < rings - 1) triangle(d, b, e, colour);
    }
  }
}

// `scale` must not be 0, as the position is divided by it. The ship's smoke at (0, -20, 27.5) with
// scale 5 is stored as (0, -5.5, -4).
void MeshBuilder::emitter(Vec3 at, int preset, float scale, int tile) {
  TLV::ClwParticleSet set{};
  set.preset = preset;
  set.scale = scale;
  set.textureTile = tile;
  // The emitter's place is stored in the file's frame and divided by the scale, which the
  // program multiplies back in.
  set.emitter[0] = at.x / scale;
  set.emitter[1] = -at.z / scale;
  set.emitter[2] = at.y / scale;
  particleSets_.push_back(set);
}

// Returns a copy turned by half a circle around the vertical axis and leaves this mesh as it is.
MeshBuilder MeshBuilder::turnedAround() const {
  MeshBuilder turned = *this;
  // A rotation, not a mirror: the faces keep their winding.
  for (Triangle& t : turned.triangles_)
    for (Vec3* p : {&t.a, &t.b, &t.c}) *p = {-p->x, -p->y, p->z};
  // Emitters are kept in the file's frame (x, down, forward): x and forward change sign.
  for (TLV::ClwParticleSet& set : turned.particleSets_) {
    set.emitter[0] = -set.emitter[0];
    set.emitter[2] = -set.emitter[2];
  }
  return turned;
}

// Converts axes, winding and colours to the file's conventions and merges equal corners into
// shared points.
ClwWriteModel MeshBuilder::toClw() const {
  ClwWriteModel model;
  model.particleSets = particleSets_;
  model.form = ClwPolygonForm::Pol2;
  // Corners are shared when their coordinates match exactly, without a tolerance. The 12 triangles
  // of a box have 36 corners but store 8 points.
  std::map<std::tuple<float, float, float>, int> index;
  auto pointOf = [&](Vec3 p) {
    // The file keeps the exporter's frame: x, then down as y, then forward as z.
    TLV::ClwPoint filePoint{p.x, -p.z, p.y};
    auto key = std::make_tuple(filePoint.x, filePoint.y, filePoint.z);
    auto it = index.find(key);
    if (it != index.end()) return it->second;
    int i = int(model.points.size());
    model.points.push_back(filePoint);
    index.emplace(key, i);
    return i;
  };
  for (const Triangle& t : triangles_) {
    ClwWritePolygon polygon;
    // Faces are stored clockwise seen from outside, as the reader's normals expect.
    polygon.vertex[0] = pointOf(t.a);
    // The change of axes is a pure rotation and keeps the winding, so the order has to be reversed
    // here by exchanging b and c.
    polygon.vertex[1] = pointOf(t.c);
    polygon.vertex[2] = pointOf(t.b);
    // The format stores the complement of the shown colour (the scene shows 1 - value / 255),
    // which is also what the recolouring compares with 255 minus the colour table.
    polygon.red = static_cast<uint8_t>(255 - t.colour.r);
    polygon.green = static_cast<uint8_t>(255 - t.colour.g);
    polygon.blue = static_cast<uint8_t>(255 - t.colour.b);
    model.polygons.push_back(polygon);
  }
  return model;
}

namespace {

// The models share these colours, and some also serve as an object's tint. A changed value
// therefore alters each model that uses it, and for a tinted one the new value must stay apart
// from its other colours.
const Colour red{200, 30, 35}, darkRed{120, 20, 20}, yellow{245, 190, 20}, white{235, 235, 230},
    black{25, 25, 28}, grey{120, 124, 130}, glass{70, 110, 150}, blue{30, 70, 170},
    green{40, 120, 60}, sand{214, 180, 120}, stone{160, 150, 135}, brown{110, 80, 50},
    skin{230, 180, 140}, orange{240, 120, 30}, steel{150, 120, 95}, lamp{255, 240, 150};

// The axle runs along x at height `r`, so the wheel rests on z = 0. The grey hub is 0.01 longer at
// each end; with equal lengths its caps would lie in the same plane as the tyre's.
void wheel(MeshBuilder& m, float x, float y, float r, float width) {
  m.cylinder({x - width / 2, y, r}, {x + width / 2, y, r}, r, r, 12, black);
  m.cylinder({x - width / 2 - 0.01f, y, r}, {x + width / 2 + 0.01f, y, r}, r * 0.5f, r * 0.5f, 8, grey);
}

MeshBuilder car() {
  MeshBuilder m;
  m.box({0, 0, 0.72f}, {1.8f, 4.3f, 0.7f}, red);
  m.frustum({0, -0.25f, 1.07f}, {1.6f, 2.2f, 0.55f}, 0.85f, 0.7f, glass);
  m.box({0, -0.25f, 1.63f}, {1.3f, 1.4f, 0.04f}, red);
  for (float y : {-1.35f, 1.35f})
    for (float x : {-0.85f, 0.85f}) wheel(m, x, y, 0.36f, 0.28f);
  // The lamps are centred at 2.16 while the body ends at 2.15, so they stand out by 0.03 and are
  // not hidden inside it. Head lamps at positive y mark the front.
  for (float x : {-0.6f, 0.6f}) m.box({x, 2.16f, 0.82f}, {0.35f, 0.04f, 0.15f}, lamp);
  for (float x : {-0.6f, 0.6f}) m.box({x, -2.16f, 0.82f}, {0.35f, 0.04f, 0.12f}, darkRed);
  return m;
}

MeshBuilder bus() {
  MeshBuilder m;
  m.box({0, 0, 1.75f}, {2.5f, 11.0f, 2.7f}, yellow);
  // The body is 1.25 wide on each side of the middle; panes centred at 1.26 and 0.04 thick show
  // 0.03 outside it.
  for (float x : {-1.26f, 1.26f}) m.box({x, -0.3f, 2.35f}, {0.04f, 9.6f, 0.9f}, glass);
  m.box({0, 5.51f, 2.3f}, {2.2f, 0.04f, 1.2f}, glass);
  m.box({0, 0, 3.15f}, {2.2f, 9.0f, 0.1f}, white);
  for (float y : {-3.6f, 3.4f})
    for (float x : {-1.1f, 1.1f}) wheel(m, x, y, 0.5f, 0.35f);
  return m;
}

MeshBuilder train() {
  MeshBuilder m;
  // Locomotive with a sloped nose, then two coaches.
  m.box({0, 6.0f, 2.2f}, {2.9f, 9.0f, 3.0f}, red);
  // The nose is as wide at the top as at the base but keeps a fifth of its depth, so it slopes at
  // the front and back. Its rear part lies inside the locomotive, which ends at 10.5.
  m.frustum({0, 11.0f, 0.7f}, {2.9f, 1.2f, 3.0f}, 1.0f, 0.2f, red);
  m.box({0, 10.2f, 3.0f}, {2.5f, 0.5f, 0.8f}, glass);
  for (float y : {-5.0f, -16.5f}) {
    m.box({0, y, 2.2f}, {2.9f, 11.0f, 3.0f}, green);
    for (float x : {-1.46f, 1.46f}) m.box({x, y, 2.7f}, {0.04f, 9.5f, 0.8f}, glass);
    m.box({0, y, 3.75f}, {2.5f, 10.6f, 0.12f}, grey);
  }
  m.box({0, 6.0f, 3.75f}, {2.5f, 8.6f, 0.12f}, grey);
  // Two axles for each vehicle, from the front: 9.5 and 2.5 for the locomotive, then a pair under
  // each coach.
  for (float y : {9.5f, 2.5f, -1.0f, -9.0f, -12.5f, -20.5f})
    for (float x : {-1.1f, 1.1f}) wheel(m, x, y, 0.5f, 0.2f);
  return m;
}

MeshBuilder plane() {
  MeshBuilder m;
  m.cylinder({0, -14, 3.5f}, {0, 12, 3.5f}, 2.0f, 2.0f, 14, white);
  m.cylinder({0, 12, 3.5f}, {0, 16, 3.3f}, 2.0f, 0, 14, white);
  m.cylinder({0, -14, 3.5f}, {0, -19, 4.6f}, 2.0f, 0.3f, 14, white);
  m.box({0, 13.6f, 4.4f}, {1.6f, 0.8f, 0.5f}, glass);
  // Swept wings, tail fin and stabilisers.
  Vec3 wing[8] = {{-17, -3, 2.9f}, {-1, 1, 2.9f}, {-1, 5, 2.9f}, {-17, -1, 2.9f},
                  {-17, -3, 3.2f}, {-1, 1, 3.2f}, {-1, 5, 3.2f}, {-17, -1, 3.2f}};
  m.hexahedron(wing, white);
  // The right wing starts at its root and not at the tip. Negating x in the left wing's list alone
  // would mirror it, and a mirror image reverses the winding.
  Vec3 wing2[8] = {{1, 1, 2.9f}, {17, -3, 2.9f}, {17, -1, 2.9f}, {1, 5, 2.9f},
                   {1, 1, 3.2f}, {17, -3, 3.2f}, {17, -1, 3.2f}, {1, 5, 3.2f}};
  m.hexahedron(wing2, white);
  Vec3 fin[8] = {{-0.15f, -19, 5}, {0.15f, -19, 5}, {0.15f, -14, 5}, {-0.15f, -14, 5},
                 {-0.15f, -20, 10}, {0.15f, -20, 10}, {0.15f, -18, 10}, {-0.15f, -18, 10}};
  m.hexahedron(fin, blue);
  Vec3 tail[8] = {{-6, -19.5f, 4.5f}, {6, -19.5f, 4.5f}, {6, -16, 4.5f}, {-6, -16, 4.5f},
                  {-6, -19.5f, 4.7f}, {6, -19.5f, 4.7f}, {6, -16, 4.7f}, {-6, -16, 4.7f}};
  m.hexahedron(tail, white);
  for (float x : {-7.0f, 7.0f}) m.cylinder({x, -1, 2.2f}, {x, 4, 2.2f}, 0.9f, 0.9f, 10, grey);
  // At 4.05 the stripe is slightly wider than the fuselage of diameter 4, so it shows as a thin
  // line along both sides.
  m.box({0, -1, 3.5f}, {4.05f, 24, 0.5f}, blue);
  return m;
}

// A four-engined wide-body airliner with the hump of its upper deck. The livery (cheat line,
// fin and engine cowls) is in the tint colour, so the object's colour paints it.
MeshBuilder airliner(Colour livery) {
  MeshBuilder m;
  m.cylinder({0, -26, 4.0f}, {0, 22, 4.0f}, 3.1f, 3.1f, 18, white);
  m.cylinder({0, 22, 4.0f}, {0, 29, 3.5f}, 3.1f, 0, 18, white);
  m.cylinder({0, -26, 4.0f}, {0, -35, 5.8f}, 3.1f, 0.4f, 18, white);
  // The upper deck: a shorter, narrower tube on top of the front third, faired into the nose.
  m.cylinder({0, 6, 6.1f}, {0, 20, 6.1f}, 1.9f, 1.9f, 14, white);
  m.cylinder({0, 20, 6.1f}, {0, 25, 5.0f}, 1.9f, 0, 14, white);
  m.cylinder({0, 6, 6.1f}, {0, 1, 6.6f}, 1.9f, 0.2f, 14, white);
  m.box({0, 23.4f, 5.4f}, {2.2f, 1.0f, 0.6f}, glass);
  // The cheat line works by the same overlap: 6.25 wide against a fuselage diameter of 6.2.
  m.box({0, -2, 4.2f}, {6.25f, 42, 0.6f}, livery);
  Vec3 wing[8] = {{-30, -12, 2.4f}, {-2, -1, 2.4f}, {-2, 8, 2.4f}, {-30, -8, 2.4f},
                  {-30, -12, 2.8f}, {-2, -1, 2.9f}, {-2, 8, 2.9f}, {-30, -8, 2.8f}};
  m.hexahedron(wing, grey);
  Vec3 wing2[8] = {{2, -1, 2.4f}, {30, -12, 2.4f}, {30, -8, 2.4f}, {2, 8, 2.4f},
                   {2, -1, 2.9f}, {30, -12, 2.8f}, {30, -8, 2.8f}, {2, 8, 2.9f}};
  m.hexahedron(wing2, grey);
  for (float x : {-20.0f, -11.0f, 11.0f, 20.0f}) {
    // Shifts the outer engines back to follow the swept wing: y is 2.37 at 11 from the middle and
    // -0.6 at 20.
    const float y = 6.0f - std::fabs(x) * 0.33f;
    m.cylinder({x, y - 3.5f, 1.2f}, {x, y + 2.5f, 1.2f}, 1.1f, 1.1f, 12, livery);
    // The pylon runs from 1.9 to 2.5, which bridges the gap between the engine's top at 2.3 and
    // the wing's underside at 2.4.
    m.beam({x, y - 1.0f, 1.9f}, {x, y - 1.0f, 2.5f}, 0.3f, grey);
  }
  Vec3 fin[8] = {{-0.25f, -34, 6.5f}, {0.25f, -34, 6.5f}, {0.25f, -25, 6.5f}, {-0.25f, -25, 6.5f},
                 {-0.2f, -37, 16}, {0.2f, -37, 16}, {0.2f, -33, 16}, {-0.2f, -33, 16}};
  m.hexahedron(fin, livery);
  Vec3 tail[8] = {{-10, -35, 5.2f}, {10, -35, 5.2f}, {10, -29, 5.2f}, {-10, -29, 5.2f},
                  {-10, -35, 5.5f}, {10, -35, 5.5f}, {10, -29, 5.5f}, {-10, -29, 5.5f}};
  m.hexahedron(tail, grey);
  return m;
}

// A pin whose round head takes the tint colour: the stopover marker of new projects.
MeshBuilder headPin(Colour head) {
  MeshBuilder m;
  m.cylinder({0, 0, 0}, {0, 0, 1.5f}, 0.06f, 0.06f, 8, steel);
  // The head reaches down to 1.43 and so covers the stem's end at 1.5.
  m.sphere({0, 0, 1.75f}, 0.32f, 8, 16, head);
  return m;
}

MeshBuilder ship() {
  MeshBuilder m;
  Vec3 hull[8] = {{-5, -28, 0}, {5, -28, 0}, {3, 30, 0}, {-3, 30, 0},
                  {-7, -30, 7}, {7, -30, 7}, {6, 30, 7}, {-6, 30, 7}};
  m.hexahedron(hull, darkRed);
  // The lower corners repeat the top corners of the hull, so the two parts meet without a gap.
  // Change both lists together.
  Vec3 upper[8] = {{-7, -30, 7}, {7, -30, 7}, {6, 30, 7}, {-6, 30, 7},
                   {-7, -30, 10}, {7, -30, 10}, {6, 34, 10}, {-6, 34, 10}};
  m.hexahedron(upper, blue);
  m.box({0, -14, 14}, {11, 18, 8}, white);
  m.box({0, -12, 19}, {9, 10, 2.5f}, white);
  m.box({0, -7.2f, 19}, {9.05f, 0.2f, 1.2f}, glass);
  m.cylinder({0, -20, 18}, {0, -20, 26}, 2.2f, 2.0f, 12, red);
  m.cylinder({0, -20, 26}, {0, -20, 27.5f}, 2.0f, 2.0f, 12, black);
  // The emitter sits at the upper end of the black funnel ring and has to move with it.
  m.emitter({0, -20, 27.5f}, 3, 5.0f, 0);  // smoke from the funnel
  for (float y : {5.0f, 15.0f}) m.box({0, y, 12}, {8, 6, 4}, orange);
  return m;
}

MeshBuilder bicycle() {
  MeshBuilder m;
  for (float y : {-0.55f, 0.55f}) {
    m.cylinder({-0.02f, y, 0.35f}, {0.02f, y, 0.35f}, 0.35f, 0.35f, 16, black);
    m.cylinder({-0.03f, y, 0.35f}, {0.03f, y, 0.35f}, 0.05f, 0.05f, 6, grey);
  }
  // The frame's joints are named once and used by several tubes, so moving one point keeps the
  // tubes connected.
  Vec3 rear{0, -0.55f, 0.35f}, front{0, 0.55f, 0.35f}, pedal{0, -0.05f, 0.3f},
      seat{0, -0.25f, 0.85f}, head{0, 0.45f, 0.85f};
  m.beam(rear, pedal, 0.04f, red);
  m.beam(pedal, seat, 0.045f, red);
  m.beam(pedal, head, 0.045f, red);
  m.beam(seat, head, 0.04f, red);
  m.beam(rear, seat, 0.03f, red);
  m.beam(front, head, 0.04f, grey);
  m.beam({-0.25f, 0.48f, 1.0f}, {0.25f, 0.48f, 1.0f}, 0.035f, grey);
  m.beam(head, {0, 0.48f, 1.0f}, 0.035f, grey);
  m.box({0, -0.27f, 0.92f}, {0.14f, 0.26f, 0.06f}, black);
  return m;
}

MeshBuilder walker() {
  MeshBuilder m;
  // The walker is caught in mid-stride: the foot at negative x is ahead and the other behind,
  // while the arms swing the opposite way.
  m.beam({-0.12f, 0.08f, 0}, {-0.1f, 0, 0.9f}, 0.14f, blue);
  m.beam({0.12f, -0.1f, 0}, {0.1f, 0, 0.9f}, 0.14f, blue);
  m.box({-0.12f, 0.12f, 0.04f}, {0.12f, 0.26f, 0.08f}, black);
  m.box({0.12f, -0.06f, 0.04f}, {0.12f, 0.26f, 0.08f}, black);
  m.frustum({0, 0, 0.88f}, {0.42f, 0.24f, 0.62f}, 1.1f, 1.0f, orange);
  m.beam({-0.26f, 0, 1.45f}, {-0.3f, -0.12f, 0.9f}, 0.1f, orange);
  m.beam({0.26f, 0, 1.45f}, {0.3f, 0.12f, 0.9f}, 0.1f, orange);
  m.sphere({0, 0, 1.68f}, 0.14f, 6, 10, skin);
  m.cylinder({0, 0, 1.5f}, {0, 0, 1.56f}, 0.06f, 0.06f, 8, skin);
  m.box({0, -0.18f, 1.22f}, {0.3f, 0.14f, 0.36f}, green);  // backpack
  return m;
}

MeshBuilder mapPin() {
  MeshBuilder m;
  // The cone is drawn downwards, from the wide end at 1.6 to its point at z = 0, which puts the
  // tip on the marked place.
  m.cylinder({0, 0, 1.6f}, {0, 0, 0}, 0.55f, 0, 16, red);
  m.sphere({0, 0, 2.0f}, 0.72f, 8, 16, red);
  // Each smaller ball reaches a little further towards negative y than the one before: 0.72, 0.8
  // and 0.83. So they show on that side as a white spot within a dark ring.
  m.sphere({0, -0.2f, 2.05f}, 0.6f, 6, 12, darkRed);
  m.sphere({0, -0.55f, 2.05f}, 0.28f, 6, 12, white);
  return m;
}

MeshBuilder flag() {
  MeshBuilder m;
  m.cylinder({0, 0, 0}, {0, 0, 4.2f}, 0.05f, 0.05f, 8, grey);
  m.sphere({0, 0, 4.25f}, 0.09f, 4, 8, yellow);
  // The cloth begins at x = 0.05, exactly the radius of the pole.
  m.box({0.9f, 0, 3.55f}, {1.7f, 0.03f, 1.1f}, blue);
  m.cylinder({0, 0, 0}, {0, 0, 0.15f}, 0.3f, 0.25f, 10, stone);
  return m;
}

MeshBuilder latticeTower() {
  MeshBuilder m;
  // Four curved legs in three straight pieces, three platforms and a spire.
  const float heights[] = {0, 57, 115, 276};
  // Read together with `heights`: entry s gives the half distance between the legs at that height.
  // Four levels make three leg pieces, and the loop reads entry s + 1, so both arrays must stay
  // equally long.
  const float halfWidths[] = {62, 33, 17, 5};
  for (int leg = 0; leg < 4; ++leg) {
    // The legs go around the square from (-, -) over (+, -) and (+, +) to (-, +), and their
    // thickness falls from 14 to 11 and 8.
    float sx = (leg == 0 || leg == 3) ? -1.0f : 1.0f, sy = leg < 2 ? -1.0f : 1.0f;
    for (int s = 0; s < 3; ++s)
      m.beam({sx * halfWidths[s], sy * halfWidths[s], heights[s]},
             {sx * halfWidths[s + 1], sy * halfWidths[s + 1], heights[s + 1]}, 14.0f - 3 * s, steel);
  }
  m.box({0, 0, 57}, {76, 76, 5}, steel);
  m.box({0, 0, 115}, {40, 40, 4}, steel);
  m.box({0, 0, 276}, {16, 16, 6}, steel);
  m.cylinder({0, 0, 279}, {0, 0, 312}, 3.5f, 0.5f, 8, steel);
  // Arches between the legs.
  for (int side = 0; side < 4; ++side) {
    // Turns one arch by quarter circles. `dir` points to the side and `across` runs along it; two
    // beams climb from height 40 at the ends to 52 in the middle.
    float a = side * pi / 2;
    Vec3 dir{std::cos(a), std::sin(a), 0}, across{-std::sin(a), std::cos(a), 0};
    Vec3 c = dir * 48.0f;
    m.beam(c - across * 45.0f + Vec3{0, 0, 40}, c + Vec3{0, 0, 52}, 3, steel);
    m.beam(c + Vec3{0, 0, 52}, c + across * 45.0f + Vec3{0, 0, 40}, 3, steel);
  }
  return m;
}

MeshBuilder lighthouse() {
  MeshBuilder m;
  m.cylinder({0, 0, 0}, {0, 0, 1.5f}, 5, 5, 16, stone);
  for (int band = 0; band < 5; ++band) {
    float z0 = 1.5f + band * 5.0f, z1 = z0 + 5.0f;
    // Each band's upper radius equals the lower radius of the next, so the wall tapers without
    // steps, from 3.6 down to 2.1 at height 26.5, where the gallery starts.
    float r0 = 3.6f - band * 0.3f, r1 = r0 - 0.3f;
    m.cylinder({0, 0, z0}, {0, 0, z1}, r0, r1, 16, band % 2 ? white : red);
  }
  m.cylinder({0, 0, 26.5f}, {0, 0, 27.2f}, 3.0f, 3.0f, 16, black);
  m.cylinder({0, 0, 27.2f}, {0, 0, 30.0f}, 1.8f, 1.8f, 12, lamp);
  m.cylinder({0, 0, 30.0f}, {0, 0, 32.5f}, 2.2f, 0, 12, red);
  m.box({0, 3.25f, 3.0f}, {1.2f, 0.3f, 2.2f}, brown);  // door
  return m;
}

MeshBuilder pyramid() {
  MeshBuilder m;
  // With both top factors at 0 the upper corners meet in one point. The top face and half of each
  // side collapse and are dropped, which leaves four sloping triangles and the base.
  m.frustum({0, 0, 0}, {230, 230, 138}, 0.0f, 0.0f, sand);
  m.frustum({0, 0, 0}, {236, 236, 3}, 1.0f, 1.0f, stone);
  return m;
}

MeshBuilder castle() {
  MeshBuilder m;
  const float half = 20;
  for (int side = 0; side < 4; ++side) {
    // Even sides run along x and odd ones along y; the first two lie at -20, the last two at +20.
    bool alongX = side % 2 == 0;
    float offset = side < 2 ? -half : half;
    Vec3 c = alongX ? Vec3{0, offset, 6} : Vec3{offset, 0, 6};
    m.box(c, alongX ? Vec3{2 * half, 3, 12} : Vec3{3, 2 * half, 12}, stone);
    // Nine blocks, 2 wide and 4.2 apart, leave gaps of 2.2. Centred at 12.8 with height 1.6, they
    // stand on the wall's top at 12.
    for (int k = -4; k <= 4; ++k) {  // battlements
      Vec3 b = alongX ? Vec3{k * 4.2f, offset, 12.8f} : Vec3{offset, k * 4.2f, 12.8f};
      m.box(b, {2, 2, 1.6f}, stone);
    }
  }
  for (float x : {-half, half})
    for (float y : {-half, half}) {
      m.cylinder({x, y, 0}, {x, y, 17}, 4.5f, 4.2f, 12, stone);
      m.cylinder({x, y, 17}, {x, y, 25}, 5.0f, 0, 12, darkRed);
    }
  m.box({0, 4, 11}, {14, 14, 22}, grey);
  m.cylinder({0, 4, 22}, {0, 4, 30}, 9.5f, 0, 4, darkRed);
  m.box({0, -half - 1.6f, 3.5f}, {5, 0.4f, 7}, brown);  // gate
  return m;
}

// Appends an object without a position on the globe.
void addObject(std::vector<StarterObject>& objects, std::string folder, int category,
               std::u16string english, std::u16string german, int32_t flags, MeshBuilder mesh,
               Colour tint = {0, 0, 0}) {
  StarterObject o;
  o.folder = std::move(folder);
  o.category = category;
  o.englishName = std::move(english);
  o.germanName = std::move(german);
  o.flags = flags;
  // Position starts as unset with zero coordinates; the caller fills it in afterwards for the
  // objects that have one.
  o.hasPosition = false;
  o.longitude = o.latitude = 0;
  o.tintColour = tint;
  o.mesh = std::move(mesh);
  objects.push_back(std::move(o));
}

}  // namespace

// Returns the objects in the order of the calls. A tint is passed for the rows with flag 0x1, and
// it is the same colour constant that the model is painted with.
std::vector<StarterObject> buildStarterObjects() {
  std::vector<StarterObject> objects;
  auto add = [&](std::string folder, int category, std::u16string english, std::u16string german,
                 int32_t flags, MeshBuilder mesh, Colour tint = {0, 0, 0}) {
    addObject(objects, std::move(folder), category, std::move(english), std::move(german), flags,
              std::move(mesh), tint);
  };
  add("car", 0, u"Car", u"Auto", 0x1, car(), red);
  add("bus", 0, u"Bus", u"Bus", 0x1, bus(), yellow);
  add("train", 0, u"Train", u"Zug", 0, train());
  add("plane", 0, u"Aeroplane", u"Flugzeug", 0, plane());
  add("ship", 0, u"Ship", u"Schiff", 0, ship());
  add("bicycle", 0, u"Bicycle", u"Fahrrad", 0x1, bicycle(), red);
  add("walker", 0, u"Walker", u"Wanderer", 0, walker());
  add("mappin", 1, u"Map pin", u"Kartennadel", 0x10, mapPin());
  add("flag", 1, u"Flag", u"Fahne", 0x1, flag(), blue);
  add("latticetower", 2, u"Eiffel Tower", u"Eiffelturm", 0, latticeTower());
  // back() is the object added just before, so these lines must directly follow its add() call.
  objects.back().hasPosition = true;
  objects.back().longitude = 2.2945f;
  objects.back().latitude = 48.8584f;
  add("lighthouse", 2, u"Lighthouse", u"Leuchtturm", 0, lighthouse());
  add("pyramid", 2, u"Great Pyramid of Giza", u"Cheops-Pyramide", 0, pyramid());
  objects.back().hasPosition = true;
  objects.back().longitude = 31.1342f;
  objects.back().latitude = 29.9792f;
  add("castle", 2, u"Castle", u"Burg", 0, castle());
  return objects;
}

std::vector<StarterObject> buildSystemObjects() {
  // The tint colours lie within 1 of no other colour of their model: the recolouring matches
  // colours that close.
  const Colour livery{28, 64, 160}, pinHead{222, 200, 40};
  // A new project names its head object by position 1 in category 3 and its stopover object by
  // position 4 in category 8: those two are fixed, the other rows fill every category so that
  // none shows empty in the gallery.
  std::vector<StarterObject> objects;
  addObject(objects, "car", 0, u"Car", u"Auto", 0x1, car(), red);
  // The same `livery` goes into the mesh and the tint. If they differed, the recolouring would not
  // find the painted parts.
  addObject(objects, "747", 3, u"Jumbo jet", u"Flugzeug", 0xC402, airliner(livery), livery);
  addObject(objects, "ship", 1, u"Ship", u"Schiff", 0, ship());
  addObject(objects, "train", 2, u"Train", u"Zug", 0, train());
  addObject(objects, "pin2", 8, u"Pin 2", u"Pin 2", 2, headPin(pinHead), pinHead);
  addObject(objects, "bicycle", 4, u"Bicycle", u"Fahrrad", 0x1, bicycle(), red);
  addObject(objects, "walker", 5, u"Walker", u"Wanderer", 0, walker());
  addObject(objects, "flag", 6, u"Flag", u"Fahne", 0x1, flag(), blue);
  addObject(objects, "lighthouse", 7, u"Lighthouse", u"Leuchtturm", 0, lighthouse());
  return objects;
}

// A small software renderer: it projects each triangle, fills it pixel by pixel and keeps the
// nearest surface in a depth buffer. The result is 112 * 84 * 4 = 37,632 bytes of RGBA, top row
// first.
std::vector<uint8_t> renderThumbnail(const MeshBuilder& mesh) {
  const int w = 112, h = 84;
  std::vector<uint8_t> pixels(size_t(w * h * 4));
  for (size_t i = 0; i < pixels.size(); i += 4) {
    // The background is the key colour 58, 58, 58 with alpha 0; drawn pixels get alpha 255.
    pixels[i] = pixels[i + 1] = pixels[i + 2] = 58;
    pixels[i + 3] = 0;
  }
  // View from the front right, somewhat above; orthographic, fitted to the picture.
  const float yaw = 35 * pi / 180, pitch = 25 * pi / 180;
  // `right` and `toViewer` are unit vectors at right angles, so their cross product is a unit
  // vector too, and its positive z keeps the picture upright. The viewer stands at positive y, so
  // the models show their front.
  Vec3 right{-std::cos(yaw), std::sin(yaw), 0};
  Vec3 toViewer{std::sin(yaw) * std::cos(pitch), std::cos(yaw) * std::cos(pitch), std::sin(pitch)};
  Vec3 up = cross(toViewer, right);
  Vec3 light = normalised({-0.4f, 0.6f, 0.8f});
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (const Triangle& t : mesh.triangles())
    for (Vec3 p : {t.a, t.b, t.c}) {
      minX = std::min(minX, dot(p, right));
      maxX = std::max(maxX, dot(p, right));
      minY = std::min(minY, dot(p, up));
      maxY = std::max(maxY, dot(p, up));
    }
  // Leaves a margin of 4 pixels on each side and takes the tighter fit: an outline 4 wide and 2
  // high allows 26 and 38, so 26 is used. The lower bound of 0.001 prevents a division by zero for
  // flat outlines, and an empty mesh yields the plain background.
  float scale = std::min((w - 8) / std::max(maxX - minX, 1e-3f), (h - 8) / std::max(maxY - minY, 1e-3f));
  float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
  // Larger values are nearer to the viewer, so the buffer starts far behind any model.
  std::vector<float> depth(size_t(w * h), -1e30f);
  for (const Triangle& t : mesh.triangles()) {
    Vec3 n = normalised(cross(t.b - t.a, t.c - t.a));
    if (dot(n, toViewer) <= 0) continue;  // back face
    // Faces turned away from the light keep 35 % of their colour; one facing it directly gets the
    // full value.
    float shade = 0.35f + 0.65f * std::max(0.0f, dot(n, light));
    float sx[3], sy[3], sz[3];
    const Vec3 corners[3] = {t.a, t.b, t.c};
    for (int k = 0; k < 3; ++k) {
      sx[k] = w / 2.0f + (dot(corners[k], right) - cx) * scale;
      // Picture rows count downwards while `up` points upwards, hence the minus.
      sy[k] = h / 2.0f - (dot(corners[k], up) - cy) * scale;
      sz[k] = dot(corners[k], toViewer);
    }
    // The triangle's bounding box is clipped to the picture, so the pixel index below stays in
    // range.
    int x0 = std::max(0, int(std::floor(std::min({sx[0], sx[1], sx[2]}))));
    int x1 = std::min(w - 1, int(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
    int y0 = std::max(0, int(std::floor(std::min({sy[0], sy[1], sy[2]}))));
    int y1 = std::min(h - 1, int(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
    // Twice the signed area. Triangles that look almost like a line are skipped, as the weights
    // are divided by it.
    float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
    if (std::fabs(area) < 1e-6f) continue;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float px = x + 0.5f, py = y + 0.5f;
        // The weights tell how near the pixel centre is to each corner. Dividing by the signed
        // area makes all three non-negative inside the triangle for either winding on screen,
        // which matters because the flipped y axis reverses it.
        float w0 = ((sx[1] - px) * (sy[2] - py) - (sx[2] - px) * (sy[1] - py)) / area;
        float w1 = ((sx[2] - px) * (sy[0] - py) - (sx[0] - px) * (sy[2] - py)) / area;
        float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        // Depth can be mixed linearly because the view has no perspective.
        float z = w0 * sz[0] + w1 * sz[1] + w2 * sz[2];
        size_t i = size_t(y * w + x);
        // At equal depth the earlier triangle stays, so the order in which a model adds its parts
        // decides between faces in the same plane.
        if (z <= depth[i]) continue;
        depth[i] = z;
        uint8_t c[3] = {uint8_t(std::min(255.0f, t.colour.r * shade)),
                        uint8_t(std::min(255.0f, t.colour.g * shade)),
                        uint8_t(std::min(255.0f, t.colour.b * shade))};
        // Pixels of the key colour range would turn transparent on the object page.
        bool key = c[0] >= 57 && c[0] <= 59 && c[1] >= 57 && c[1] <= 59 && c[2] >= 57 && c[2] <= 59;
        // 61 lies just outside the range of 57 to 59, so the pixel stays visible with hardly any
        // change of shade.
        if (key) c[0] = c[1] = c[2] = 61;
        pixels[i * 4] = c[0];
        pixels[i * 4 + 1] = c[1];
        pixels[i * 4 + 2] = c[2];
        pixels[i * 4 + 3] = 255;
      }
  }
  return pixels;
}

}  // namespace packtools
