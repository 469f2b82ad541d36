// Sphere tessellation and the moon's shading.
#include "globe/sky/sky_sphere.h"

#include <osg/Geometry>
#include <osg/Math>
#include <osg/Program>
#include <osg/Texture2D>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace osgEphemeris {

namespace {


// One quadrant's ring vertices: the pole, then rings of 2, 3, ... vertices (unit sphere).
std::vector<osg::Vec3> quadrantVertices(double step, int quadrant, int& rings) {
  // Ring n gets n + 1 vertices from 0 to 90 degrees inclusive, so neighbouring quadrants each hold
  // their own copy of the shared edge. That lets the two copies carry different texture
  // coordinates at the seam.
  std::vector<osg::Vec3> v;
  v.emplace_back(0.f, 0.f, 1.f);
  rings = 0;
  // The limit lies just above 90 so that the equator ring is always included, while the next ring
  // stays out: with a step of 7.5 ring 12 is at 90 degrees and ring 13 would be at 97.5.
  for (int n = 1; n * step <= 91.0; ++n) {
    const double theta = n * step * osg::PI / 180.0;
    for (int k = 0; k <= n; ++k) {
      const double phi = (k * 90.0 / n + quadrant * 90.0) * osg::PI / 180.0;
      v.emplace_back(static_cast<float>(std::cos(phi) * std::sin(theta)),
                     static_cast<float>(std::sin(phi) * std::sin(theta)),
                     static_cast<float>(std::cos(theta)));
    }
    rings = n;
  }
  return v;
}

// Relies on the order in quadrantVertices: rings 0, 1, 2 and 3 start at 0, 1, 3 and 6.
int ringStart(int ring) { return ring * (ring + 1) / 2; }  // index of the ring's first vertex

}  // namespace

// Degrees between rings; any unknown value gets the normal 7.5. Each step divides 90 exactly (48,
// 6 or 12 rings), which makes the two hemispheres meet at the equator.
double Sphere::ringStep(int tessellation) {
  return tessellation == TessHigh ? 1.875 : (tessellation == TessLow ? 15.0 : 7.5);
}

osg::Vec2 Sphere::texCoordFor(const osg::Vec3& n, int quadrant) const {
  double s = std::atan2(n.y(), n.x()) / (2.0 * osg::PI);
  if (s < 0) s += 1.0;
  // An inward sphere passes the negated direction, so quadrant 2 covers s from 0 to 0.25. Rounding
  // can put its first edge a hair below zero, which the line above turns into 1; without the reset
  // the strip would run backwards across the whole picture.
  if (quadrant == 2 && s > 0.999) s = 0.0;
  // Rounding may push z slightly past 1, where asin would give NaN.
  const double z = std::max(-1.0, std::min(1.0, static_cast<double>(n.z())));
  // The plain mapping runs from 0 at the south pole through 0.5 at the equator to 1. The
  // hemisphere mapping gives 0, 1 and 2, so each half spans the full height of a picture.
  const double t =
      hemisphereMapping ? std::asin(z) / (osg::PI / 2.0) + 1.0 : std::asin(z) / osg::PI + 0.5;
  return osg::Vec2(static_cast<float>(s), static_cast<float>(t));
}

// Builds one geode per requested hemisphere, each with four geometries, one per quadrant. The
// geode of a hemisphere that was not requested stays null, so users must check it.
Sphere::Sphere(double radius, int tessellation, int orientation, int hemispheres, bool mapping)
    : hemisphereMapping(mapping) {
  const double step = ringStep(tessellation);
  const bool inward = orientation == Inner;
  for (int south = 0; south < 2; ++south) {
    if (!(hemispheres & (south ? SouthernHemisphere : NorthernHemisphere))) continue;
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec2Array> texCoords = new osg::Vec2Array;
    // Strip order keeps counter-clockwise faces towards the inside of the northern half; the
    // mirrored southern half and the outward views reverse each strip.
    const bool reverse = south ? inward : !inward;
    const float zSign = south ? -1.f : 1.f;
    // First vertex and vertex count of each strip, kept per quadrant because all four quadrants
    // append to the same arrays.
    std::vector<std::vector<std::pair<int, int>>> quadrantStrips(4);
    for (int q = 0; q < 4; ++q) {
      int rings = 0;
      std::vector<osg::Vec3> unit = quadrantVertices(step, q, rings);
      // Band b joins ring b to ring b + 1 by alternating between them, outer ring first: band 0
      // gives 1, 0, 2 and band 1 gives 3, 1, 4, 2, 5.
      for (int b = 0; b < rings; ++b) {
        std::vector<int> strip;
        for (int k = 0; k <= b; ++k) {
          strip.push_back(ringStart(b + 1) + k);
          strip.push_back(ringStart(b) + k);
        }
        strip.push_back(ringStart(b + 1) + b + 1);
        // Reversing flips the facing only because a strip has an odd number of vertices (2b + 3);
        // with an even number the winding would stay the same.
        if (reverse) std::reverse(strip.begin(), strip.end());
        const int first = static_cast<int>(vertices->size());
        for (int index : strip) {
          osg::Vec3 u = unit[index];
          u.z() *= zSign;
          // The texture coordinates follow the normal, not the position, so an inward sphere shows
          // at each point the part of the picture belonging to the opposite direction.
          osg::Vec3 n = inward ? -u : u;
          vertices->push_back(u * static_cast<float>(radius));
          normals->push_back(n);
          texCoords->push_back(texCoordFor(n, q));
        }
        quadrantStrips[q].emplace_back(first, static_cast<int>(strip.size()));
      }
    }
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(osg::Vec4(1, 1, 1, 1));
    for (int q = 0; q < 4; ++q) {
      // The geometries share one set of arrays and differ only in their strips, so a change to an
      // array affects the whole hemisphere.
      osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
      g->setVertexArray(vertices.get());
      g->setNormalArray(normals.get(), osg::Array::BIND_PER_VERTEX);
      g->setTexCoordArray(0, texCoords.get());
      g->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
      for (auto& s : quadrantStrips[q])
        g->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLE_STRIP, s.first, s.second));
      geode->addDrawable(g.get());
    }
    if (south) southernGeode = geode;
    else northernGeode = geode;
  }
  if (northernGeode.valid()) addChild(northernGeode.get());
  if (southernGeode.valid()) addChild(southernGeode.get());
}

namespace {

// A small deterministic hash noise for the built-in moon pictures.
float hashNoise(int x, int y, int seed) {
  // Unsigned arithmetic is needed here: the products overflow, which wraps for unsigned values but
  // is undefined for signed ones.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // Keeps 16 bits, so the result runs from 0 to 1 with both ends possible.
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.f;
}

// Smooth value noise on a grid of `cells` x `cells/2` that wraps east to west, at the pixel
// centres of a w x h picture. The grid's hash values and each column's and row's cells and
// smoothed fractions are worked out once: a pixel takes four table reads and three blends.
class NoisePicture {
 public:
  NoisePicture(int w, int h, int cells, int seed) : cw(cells), ch(cells / 2) {
    // One extra row holds the lower edge of the last cells. Columns need none, as the last one
    // wraps to the first.
    grid.resize(static_cast<size_t>(cw) * (ch + 1));
    for (int iy = 0; iy <= ch; ++iy)
      for (int ix = 0; ix < cw; ++ix) grid[static_cast<size_t>(iy) * cw + ix] = hashNoise(ix, iy, seed);
    columns.resize(w);
    for (int x = 0; x < w; ++x) {
      const double u = (x + 0.5) / w, gx = u * cw;
      const int x0 = static_cast<int>(std::floor(gx));
      double fx = gx - x0;
      // With 6 cells and 1024 pixels, the last pixel lies at 5.997 and blends column 5 with column
      // 0, which closes the seam. The smoothed fraction has zero slope at both ends, so cell
      // borders do not show.
      columns[x] = {((x0 % cw) + cw) % cw, (((x0 + 1) % cw) + cw) % cw, fx * fx * (3 - 2 * fx)};
    }
    rows.resize(h);
    for (int y = 0; y < h; ++y) {
      const double v = (y + 0.5) / h, gy = v * ch;
      const int y0 = static_cast<int>(std::floor(gy));
      double fy = gy - y0;
      rows[y] = {std::max(0, std::min(ch, y0)), std::max(0, std::min(ch, y0 + 1)), fy * fy * (3 - 2 * fy)};
    }
  }
  // No range check: x and y must lie inside the picture size given to the constructor. Blending
  // keeps the result between 0 and 1.
  float at(int x, int y) const {
    const Cell& c = columns[x];
    const Cell& r = rows[y];
    const float* low = &grid[static_cast<size_t>(r.first) * cw];
    const float* high = &grid[static_cast<size_t>(r.second) * cw];
    double a = low[c.first] + (low[c.second] - low[c.first]) * c.fraction;
    double b = high[c.first] + (high[c.second] - high[c.first]) * c.fraction;
    return static_cast<float>(a + (b - a) * r.fraction);
  }

 private:
  // The two grid cells a column or row reads (wrapped or clamped) and its smoothed fraction.
  struct Cell {
    int first, second;
    double fraction;
  };
  int cw, ch;
  std::vector<float> grid;
  std::vector<Cell> columns, rows;
};

struct MoonPictures {
  osg::ref_ptr<osg::Image> base, normal;
};

// Highlands bright, maria as large dark basins, and craters of many sizes as bowls with
// raised rims; the normal map is the slope of the same relief.
MoonPictures makeMoonPictures() {
  const int W = 1024, H = 512;
  std::vector<float> height(static_cast<size_t>(W) * H, 0.f), albedo(static_cast<size_t>(W) * H);
  const NoisePicture maria6(W, H, 6, 1), maria14(W, H, 14, 2), maria40(W, H, 40, 3);
  const NoisePicture grain128(W, H, 128, 4), grain300(W, H, 300, 5);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // The weights add up to 1, so the sum stays within 0 to 1.
      float maria = 0.6f * maria6.at(x, y) + 0.3f * maria14.at(x, y) + 0.1f * maria40.at(x, y);
      // A steep ramp gives the basins fairly sharp shores: 0.52 and below is highland, 0.6 gives
      // 0.48, and from about 0.69 on it is fully dark.
      float dark = std::max(0.f, std::min(1.f, (maria - 0.52f) * 6.f));
      float grain = 0.5f * grain128.at(x, y) + 0.5f * grain300.at(x, y);
      albedo[y * W + x] = 0.72f - 0.38f * dark + 0.1f * (grain - 0.5f);
      height[y * W + x] = -0.3f * dark;
    }
  // Craters: radius in pixels, placed by the hash; sizes follow a steep power law.
  for (int c = 0; c < 1400; ++c) {
    // Radii run from 2 to 42, mostly small: a hash of 0.5 gives only 2.6.
    float r = 2.f + 40.f * std::pow(hashNoise(c, 7, 8), 6.f);
    int cx = static_cast<int>(hashNoise(c, 1, 9) * W), cy = static_cast<int>(40 + hashNoise(c, 2, 10) * (H - 80));
    // Rows near the poles cover shorter circles on the sphere, so craters there are drawn wider to
    // look round: about 1 at the equator, about 4 at row 40.
    float stretch = 1.f / std::max(0.2f, static_cast<float>(std::cos((cy + 0.5) / H * osg::PI - osg::PI / 2)));
    // The box reaches the 1.4 radius cut-off below; the extra pixel makes up for the truncation.
    int rx = static_cast<int>(r * stretch * 1.4f) + 1, ry = static_cast<int>(r * 1.4f) + 1;
    for (int dy = -ry; dy <= ry; ++dy)
      for (int dx = -rx; dx <= rx; ++dx) {
        int y = cy + dy;
        if (y < 0 || y >= H) continue;
        // Craters wrap east to west, which also brings a centre at column W back into the picture.
        int x = ((cx + dx) % W + W) % W;
        float d = std::sqrt((dx / stretch) * (dx / stretch) + static_cast<float>(dy * dy)) / r;
        if (d > 1.4f) continue;
        // The bowl rises from -0.6 at the centre to 0 at the edge, where the rim adds its peak of
        // 0.25. At the cut-off the rim has almost vanished, so no step is left.
        float bowl = d < 1.f ? (d * d - 1.f) * 0.6f : 0.f;
        float rim = 0.25f * std::exp(-((d - 1.f) * (d - 1.f)) / 0.02f);
        // Craters below 10 pixels are made shallower in proportion, and overlapping ones add up.
        height[y * W + x] += (bowl + rim) * std::min(1.f, r / 10.f);
        if (d < 1.05f) albedo[y * W + x] += 0.05f * (1.f - d);
      }
  }
  MoonPictures p;
  p.base = new osg::Image;
  p.base->allocateImage(W, H, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE);
  p.normal = new osg::Image;
  p.normal->allocateImage(W, H, 1, GL_RGB, GL_UNSIGNED_BYTE);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float a = std::max(0.f, std::min(1.f, albedo[y * W + x]));
      p.base->data(x, y)[0] = static_cast<unsigned char>(a * 255.f + 0.5f);
      // Neighbours wrap in x but are clamped in y, so the slope stays continuous across the seam
      // and no read leaves the array.
      float hl = height[y * W + (x + W - 1) % W], hr = height[y * W + (x + 1) % W];
      float hd = height[std::max(0, y - 1) * W + x], hu = height[std::min(H - 1, y + 1) * W + x];
      // Level ground gives (0, 0, 1), stored as 128, 128, 255.
      osg::Vec3 n(-(hr - hl) * 2.f, -(hu - hd) * 2.f, 1.f);
      n.normalize();
      unsigned char* px = p.normal->data(x, y);
      for (int k = 0; k < 3; ++k)
        px[k] = static_cast<unsigned char>(std::max(0.f, std::min(255.f, (n[k] * 0.5f + 0.5f) * 255.f + 0.5f)));
    }
  return p;
}

// The static keeps a reference to both images, so the plain pointers handed out below stay valid
// until the process ends.
MoonPictures& moonPictures() {
  static std::once_flag once;
  static MoonPictures pictures;
  std::call_once(once, [] { pictures = makeMoonPictures(); });
  return pictures;
}

// Light 0 is brought into the moon's own space, where the unscaled normal can be used directly.
// Its position is taken as a direction.
const char* kMoonVertex = R"(#version 120
uniform float moonScale;
varying float lightDot;
void main() {
  vec4 v = vec4(gl_Vertex.xyz * moonScale, 1.0);
  gl_ClipVertex = gl_ModelViewMatrix * v;
  gl_Position = gl_ModelViewProjectionMatrix * v;
  gl_TexCoord[0] = gl_MultiTexCoord0;
  vec3 L = normalize((gl_ModelViewMatrixInverse * gl_LightSource[0].position).xyz);
  lightDot = dot(L, normalize(gl_Normal));
}
)";

// A level texel decodes to a sum of about 1, so brightness is about 2.5 times lightDot and
// saturates from 0.4 on; the side turned away is black.
const char* kMoonFragment = R"(#version 120
uniform sampler2D baseMap;
uniform sampler2D normalMap;
varying float lightDot;
void main() {
  vec3 N = normalize(2.0 * (texture2D(normalMap, gl_TexCoord[0].st).rgb - 0.5));
  float diffuse = max(lightDot * (N.x + N.y + N.z), 0.0) * 2.5;
  gl_FragColor = vec4(diffuse * texture2D(baseMap, gl_TexCoord[0].st).rgb, 1.0);
}
)";

}  // namespace

osg::Image* builtInMoonBaseMap() { return moonPictures().base.get(); }
osg::Image* builtInMoonNormalMap() { return moonPictures().normal.get(); }

MoonModel::MoonModel() : Sphere(1738000.0, TessNormal, Outer, BothHemispheres, false) {
  // The shader scales the vertices by moonScale, which the bounding volume does not know, so
  // culling could drop a visible moon.
  if (northernGeode.valid()) northernGeode->setCullingActive(false);
  if (southernGeode.valid()) southernGeode->setCullingActive(false);
  createState();
}

void MoonModel::createState() {
  osg::ref_ptr<osg::StateSet> ss = new osg::StateSet;
  // Has to come first, since it resets the attributes that the lines below set.
  ss->setGlobalDefaults();
  osg::ref_ptr<osg::Program> program = new osg::Program;
  program->setName("Moon");
  program->addShader(new osg::Shader(osg::Shader::VERTEX, kMoonVertex));
  program->addShader(new osg::Shader(osg::Shader::FRAGMENT, kMoonFragment));
  ss->setAttributeAndModes(program.get(), osg::StateAttribute::ON);
  auto texture = [](osg::Image* image) {
    osg::ref_ptr<osg::Texture2D> t = new osg::Texture2D(image);
    t->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR_MIPMAP_LINEAR);
    t->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
    // The s coordinate meets 0 and 1 at the seam, and repeating lets filtering blend across it.
    t->setWrap(osg::Texture::WRAP_S, osg::Texture::REPEAT);
    return t;
  };
  ss->setTextureAttributeAndModes(baseMapUnit, texture(builtInMoonBaseMap()).get(), osg::StateAttribute::ON);
  ss->setTextureAttributeAndModes(normalMapUnit, texture(builtInMoonNormalMap()).get(), osg::StateAttribute::ON);
  ss->addUniform(new osg::Uniform("baseMap", baseMapUnit));
  ss->addUniform(new osg::Uniform("normalMap", normalMapUnit));
  ss->addUniform(new osg::Uniform("moonScale", 1.0f));
  // A negative bin draws the moon before the default bin 0, so the scene's later objects are
  // painted over it.
  ss->setRenderBinDetails(-10, "RenderBin");
  setStateSet(ss.get());
}

}  // namespace osgEphemeris
