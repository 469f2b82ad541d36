// Generates the scene objects' pictures and models into the gfx folder: the particle sheet
// "particles.tga" (4 x 4 tiles of soft puffs), the route shape "itinerary/sphere.ive" and the
// control-point marker pictures "markers/*.png". Deterministic: the same files every run.
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Image>
#include <osgDB/WriteFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// One 64 x 64 tile of the particle sheet: a round puff whose edge, density and lumps depend on
// the tile, white so the particle colour tints it.
void drawPuff(osg::Image* sheet, int tile) {
  int ox = (tile % 4) * 64, oy = (tile / 4) * 64;
  // The exponent below is 1 / softness, so it falls from about 2.86 in column 0 to 2.13 in column
  // 3 and the puffs grow fuller from left to right.
  double softness = 0.35 + 0.04 * (tile % 4);
  int lumps = 3 + tile % 5;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      double dx = (x + 0.5 - 32) / 30.0, dy = (y + 0.5 - 32) / 30.0;
      double r = std::sqrt(dx * dx + dy * dy);
      double angle = std::atan2(dy, dx);
      // lumps is a whole number, so the outline closes where atan2 jumps from pi to -pi. The edge
      // stays between 0.82 and 1.18, so dividing by it is always defined.
      double edge = 1.0 - 0.12 * std::sin(lumps * angle + tile) - 0.06 * std::cos(2 * lumps * angle);
      // Pixels outside the edge are cut first, because a negative base with this fractional
      // exponent would give NaN. In tile 0, r = 0.5 with edge 1 gives about 0.14, stored as alpha
      // 35. Tiles 12 to 15 are dimmed to 60 percent.
      double a = r >= edge ? 0.0 : std::pow(1.0 - r / edge, 1.0 / softness) * (tile < 12 ? 1.0 : 0.6);
      double grey = 0.85 + 0.15 * (1.0 - r);
      unsigned char* p = sheet->data(ox + x, oy + y);
      p[0] = p[1] = p[2] = static_cast<unsigned char>(std::lround(255 * std::min(1.0, grey)));
      p[3] = static_cast<unsigned char>(std::lround(255 * std::min(1.0, a)));
    }
  }
}

// A UV sphere of radius 1 with normals and texture coordinates.
osg::ref_ptr<osg::Geode> sphere(int rings, int segments) {
  osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
  auto* v = new osg::Vec3Array;
  auto* n = new osg::Vec3Array;
  auto* t = new osg::Vec2Array;
  // Both loops run one past their count: the last column repeats the positions of column 0 with u
  // = 1 instead of 0, so the texture does not run backwards across the seam. 16 rings and 32
  // segments make 17 * 33 = 561 vertices; the total must fit the 16-bit indices used below.
  for (int i = 0; i <= rings; ++i) {
    double lat = M_PI * (double(i) / rings - 0.5);
    for (int j = 0; j <= segments; ++j) {
      double lon = 2 * M_PI * double(j) / segments;
      osg::Vec3 p(float(std::cos(lat) * std::cos(lon)), float(std::cos(lat) * std::sin(lon)), float(std::sin(lat)));
      v->push_back(p);
      // On a unit sphere the position is its own normal; another radius would need normalising
      // here.
      n->push_back(p);
      t->push_back(osg::Vec2(float(j) / segments, float(i) / rings));
    }
  }
  auto* idx = new osg::DrawElementsUShort(GL_TRIANGLES);
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      // With 32 segments the first cell has a = 0, b = 1, c = 33, d = 34, giving triangles 0 1 34
      // and 0 34 33. Both run counter-clockwise seen from outside, which OpenGL takes as the front
      // by default.
      unsigned short a = static_cast<unsigned short>(i * (segments + 1) + j), b = a + 1;
      unsigned short c = static_cast<unsigned short>(a + segments + 1), d = c + 1;
      for (unsigned short k : {a, b, d, a, d, c}) idx->push_back(k);
    }
  // The geometry holds the arrays by reference count from here on; until then they are plain
  // pointers.
  g->setVertexArray(v);
  g->setNormalArray(n, osg::Array::BIND_PER_VERTEX);
  g->setTexCoordArray(0, t, osg::Array::BIND_PER_VERTEX);
  auto* c = new osg::Vec4Array;
  c->push_back(osg::Vec4(1, 1, 1, 1));
  g->setColorArray(c, osg::Array::BIND_OVERALL);
  g->addPrimitiveSet(idx);
  osg::ref_ptr<osg::Geode> geode = new osg::Geode;
  geode->addDrawable(g.get());
  return geode;
}

// A 64 x 64 marker disc: a ring of `ring` around a filled centre of `fill`, with an optional
// inner mark (0 none, 1 dot, 2 triangle pointing right, 3 square).
osg::ref_ptr<osg::Image> marker(const unsigned char ring[3], const unsigned char fill[3], int mark, bool empty) {
  osg::ref_ptr<osg::Image> image = new osg::Image;
  image->allocateImage(64, 64, 1, GL_RGBA, GL_UNSIGNED_BYTE);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      double dx = x + 0.5 - 32, dy = y + 0.5 - 32, r = std::sqrt(dx * dx + dy * dy);
      unsigned char* p = image->data(x, y);
      p[0] = p[1] = p[2] = p[3] = 0;
      if (empty) continue;
      // Full up to r = 30 and zero from 31, which smooths the rim over one pixel: r = 30.4 gives
      // 0.6, alpha 153.
      double coverage = std::clamp(31.0 - r, 0.0, 1.0);
      const unsigned char* c = r > 24 ? ring : fill;
      bool inner = false;
      if (mark == 1) inner = r < 9;
      // The upright side lies at dx = -9, where it reaches (11 + 9) * 0.6 = 12 pixels up and down;
      // the tip is at dx = 11.
      if (mark == 2) inner = dx > -9 && dx < 11 && std::fabs(dy) < (11 - dx) * 0.6;
      if (mark == 3) inner = std::fabs(dx) < 8 && std::fabs(dy) < 8;
      if (inner) c = ring;
      if (r > 22.5 && r < 24) c = ring;
      p[0] = c[0];
      p[1] = c[1];
      p[2] = c[2];
      p[3] = static_cast<unsigned char>(std::lround(255 * coverage));
    }
  return image;
}

bool write(const osg::Image& image, const std::string& path) {
  if (osgDB::writeImageFile(image, path)) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s GFX_FOLDER\n", argv[0]);
    return 2;
  }
  std::string gfx = argv[1];
  osg::ref_ptr<osg::Image> sheet = new osg::Image;
  sheet->allocateImage(256, 256, 1, GL_RGBA, GL_UNSIGNED_BYTE);
  // The sixteen tiles cover all 256 x 256 pixels, which matters because allocateImage does not
  // clear the buffer.
  for (int tile = 0; tile < 16; ++tile) drawPuff(sheet.get(), tile);
  bool ok = write(*sheet, gfx + "/particles.tga");
  if (!osgDB::writeNodeFile(*sphere(16, 32), gfx + "/itinerary/sphere.ive")) {
    std::fprintf(stderr, "cannot write the sphere model\n");
    ok = false;
  }
  const unsigned char blue[3] = {40, 110, 230}, white[3] = {250, 250, 250};
  const unsigned char green[3] = {40, 170, 70}, red[3] = {210, 50, 50}, amber[3] = {235, 165, 30};
  const unsigned char pale[3] = {225, 232, 245}, light[3] = {255, 250, 205};
  struct Marker {
    const char* name;
    const unsigned char* ring;
    const unsigned char* fill;
    int mark;
    bool empty;
  } markers[] = {
      {"none.png", white, white, 0, true},
      {"waypoint_blue.png", blue, white, 1, false},
      {"stopoverpoint_blue.png", blue, white, 3, false},
      {"startpoint_blue.png", blue, white, 2, false},
      {"endpoint_blue.png", blue, blue, 3, false},
      {"startpoint_normal.png", green, pale, 2, false},
      {"startpoint_selected.png", green, light, 2, false},
      {"waypoint_normal.png", blue, pale, 1, false},
      {"waypoint_selected.png", amber, light, 1, false},
      {"stopoverpoint_normal.png", amber, pale, 3, false},
      {"stopoverpoint_selected.png", amber, light, 3, false},
      {"endpoint_normal.png", red, pale, 3, false},
      {"endpoint_selected.png", red, light, 3, false},
  };
  // The call to write stands before ok so that it runs even after an earlier failure: the
  // remaining pictures are still attempted, and the exit status is 1.
  for (const Marker& m : markers) ok = write(*marker(m.ring, m.fill, m.mark, m.empty), gfx + "/markers/" + m.name) && ok;
  return ok ? 0 : 1;
}
