// Low-poly models of the starter object pack, built from a few solid primitives in a frame with
// x right, y forward and z up (outward faces counter-clockwise), and turned into .clw models.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/packgen/clw_writer.h"

namespace packtools {

constexpr float pi = 3.14159265358979f;

struct Vec3 {
  float x, y, z;
};

struct Colour {
  uint8_t r, g, b;
};

struct Triangle {
  Vec3 a, b, c;
  Colour colour;
};

// A model under construction: a soup of coloured triangles.
class MeshBuilder {
 public:
  // A solid from eight corners: bottom face 0..3 and top face 4..7, both counter-clockwise
  // seen from above. Boxes, frustums, wedges and pyramids (collapsed top) are all of this kind.
  void hexahedron(const Vec3 corners[8], Colour colour);
  void box(Vec3 centre, Vec3 size, Colour colour);
  // A box whose top face is scaled by (topX, topY) around the centre.
  void frustum(Vec3 bottomCentre, Vec3 size, float topX, float topY, Colour colour);
  // A square beam of the given thickness from p to q.
  void beam(Vec3 p, Vec3 q, float thickness, Colour colour);
  // A closed cylinder or cone (top radius 0) from p to q with `sides` sides.
  void cylinder(Vec3 p, Vec3 q, float radius, float topRadius, int sides, Colour colour);
  void sphere(Vec3 centre, float radius, int rings, int segments, Colour colour);
  void triangle(Vec3 a, Vec3 b, Vec3 c, Colour colour);
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Colour colour);
  // A particle emitter (one of the program's presets) at a point of the model, sized by scale.
  void emitter(Vec3 at, int preset, float scale, int tile);

  const std::vector<Triangle>& triangles() const { return triangles_; }

  // The model turned half a turn about the vertical axis (x and y negated, faces and emitters
  // alike): built with its front at +y, it then faces -y, the way the program's heading of a
  // moving object expects a model's nose to point.
  MeshBuilder turnedAround() const;

  // The .clw model: points shared by position, the format's frame and face order.
  ClwWriteModel toClw() const;

 private:
  std::vector<Triangle> triangles_;
  std::vector<TLV::ClwParticleSet> particleSets_;
};

struct StarterObject {
  std::string folder;
  int category;  // 0-based; its name is the pack's locale text category + 1
  std::u16string englishName;
  std::u16string germanName;
  int32_t flags;
  bool hasPosition;
  float longitude, latitude;
  Colour tintColour;  // the colour that tinting replaces (tintable objects)
  MeshBuilder mesh;
};

// Every object of the starter pack, in pack order.
std::vector<StarterObject> buildStarterObjects();

// The objects of pack "system", which new projects name by default: the head object "747"
// (position 1, category 3) and the stopover object "pin2" (position 4, category 8), both with a
// tintable part, among one object of each other category.
std::vector<StarterObject> buildSystemObjects();

// Renders a 112 x 84 RGBA thumbnail of a model on the key colour (58, 58, 58) with alpha 0.
std::vector<uint8_t> renderThumbnail(const MeshBuilder& mesh);

}  // namespace packtools
