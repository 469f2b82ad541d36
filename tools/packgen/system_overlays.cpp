// The compass rose and navigation globe models of pack folder "system", built as the view's
// overlay camera shows them.
#include "tools/packgen/system_overlays.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/packgen/starter_models.h"

namespace packtools {
namespace {

// The view's overlay camera shows a model as seen from above: the builder's x to the right, its
// y (forward) up the screen and its z (up) towards the viewer.
Vec3 screen(float x, float y, float z) { return {x, y, z}; }

// A flat disc facing the viewer at depth z, `sides` sided.
void disc(MeshBuilder& m, float radius, float z, float thickness, Colour colour) {
  m.cylinder(screen(0, 0, z - thickness), screen(0, 0, z), radius, radius, 48, colour);
}

// A stroke of a letter from (x0, y0) to (x1, y1) in the plane z.
void stroke(MeshBuilder& m, float x0, float y0, float x1, float y1, float z, float width, Colour colour) {
  m.beam(screen(x0, y0, z), screen(x1, y1, z), width, colour);
}

// The letters of the two roses as strokes on a unit cell (x 0..1, y 0..1.4) centred at (cx, cy).
void letter(MeshBuilder& m, char c, float cx, float cy, float size, float z, Colour colour) {
  const float w = size, h = size * 1.4f, x0 = cx - w / 2, y0 = cy - h / 2, t = size * 0.22f;
  auto s = [&](float ax, float ay, float bx, float by) {
    stroke(m, x0 + ax * w, y0 + ay * h, x0 + bx * w, y0 + by * h, z, t, colour);
  };
  switch (c) {
    case 'N': s(0, 0, 0, 1); s(0, 1, 1, 0); s(1, 0, 1, 1); break;
    case 'E': s(0, 0, 0, 1); s(0, 1, 1, 1); s(0, 0.5f, 0.8f, 0.5f); s(0, 0, 1, 0); break;
    case 'S':
      s(1, 1, 0, 1); s(0, 1, 0, 0.5f); s(0, 0.5f, 1, 0.5f); s(1, 0.5f, 1, 0); s(1, 0, 0, 0);
      break;
    case 'W': s(0, 1, 0.25f, 0); s(0.25f, 0, 0.5f, 0.6f); s(0.5f, 0.6f, 0.75f, 0); s(0.75f, 0, 1, 1); break;
    case 'O': s(0, 0, 0, 1); s(0, 1, 1, 1); s(1, 1, 1, 0); s(1, 0, 0, 0); break;
    default: break;
  }
}

// A compass rose of radius 1: a dark ring, the eight points of the star (north red) and the
// four letters outside the star, `east` naming the east point.
MeshBuilder compassRose(char east) {
  const Colour ring{40, 44, 52}, light{235, 235, 228}, shade{150, 155, 162}, north{205, 35, 35},
      letters{250, 250, 245};
  MeshBuilder m;
  disc(m, 1.0f, 0.0f, 0.04f, ring);
  disc(m, 0.80f, 0.01f, 0.01f, shade);
  disc(m, 0.76f, 0.02f, 0.01f, ring);
  // The star: four long points and four short ones, each two triangles (light and shaded half)
  // raised towards the centre.
  for (int k = 0; k < 8; ++k) {
    const float a = pi / 2 - float(k) * pi / 4;  // k 0 north, then clockwise
    const float length = k % 2 == 0 ? 0.74f : 0.42f, half = k % 2 == 0 ? 0.11f : 0.08f;
    const Vec3 tip = screen(length * std::cos(a), length * std::sin(a), 0.03f);
    const Vec3 left = screen(half * std::cos(a + pi / 2), half * std::sin(a + pi / 2), 0.03f);
    const Vec3 right = screen(half * std::cos(a - pi / 2), half * std::sin(a - pi / 2), 0.03f);
    const Vec3 centre = screen(0, 0, 0.10f);
    const Colour one = k == 0 ? north : light, other = k == 0 ? Colour{140, 20, 20} : shade;
    // Counter-clockwise seen from the viewer.
    m.triangle(centre, tip, left, one);
    m.triangle(centre, right, tip, other);
  }
  const char names[4] = {'N', east, 'S', 'W'};
  for (int k = 0; k < 4; ++k) {
    const float a = pi / 2 - float(k) * pi / 2;
    letter(m, names[k], 0.90f * std::cos(a), 0.90f * std::sin(a), 0.11f, 0.04f, letters);
  }
  return m;
}

// The ball: a sphere of radius 1 seen from the side, its north pole up the screen and the
// meridian of longitude 0 facing the viewer, textured with "naviearthball.png" (u = longitude
// from -180, v = latitude from the south). The view turns it about its polar axis (the screen's
// vertical) by minus the view's longitude, which brings that meridian to the front, and tips
// the pointer mark from the front of the equator up by the latitude.
ClwWriteModel navigationBall() {
  ClwWriteModel model;
  model.form = ClwPolygonForm::Pol2;
  model.textureNames = {"naviearthball.png"};
  const int rings = 32, segments = 64;
  auto pointAt = [&](int ring, int segment) {
    const float latitude = pi / 2 - pi * float(ring) / float(rings);
    const float longitude = -pi + 2 * pi * float(segment) / float(segments);
    // In the file's frame (x right, y away from the viewer, z up the screen): east to the right.
    return TLV::ClwPoint{std::cos(latitude) * std::sin(longitude), -std::cos(latitude) * std::cos(longitude),
                         std::sin(latitude)};
  };
  for (int ring = 0; ring <= rings; ++ring)
    for (int segment = 0; segment <= segments; ++segment) model.points.push_back(pointAt(ring, segment));
  auto index = [&](int ring, int segment) { return ring * (segments + 1) + segment; };
  auto add = [&](int r0, int s0, int r1, int s1, int r2, int s2) {
    ClwWritePolygon p;
    // The three corners run clockwise seen from outside, as the reader's normals expect.
    const int corners[3][2] = {{r0, s0}, {r1, s1}, {r2, s2}};
    for (int k = 0; k < 3; ++k) {
      p.vertex[k] = index(corners[k][0], corners[k][1]);
      p.texCoords[2 * k] = float(corners[k][1]) / float(segments);
      p.texCoords[2 * k + 1] = 1.0f - float(corners[k][0]) / float(rings);
    }
    p.textureIndex = 0;
    p.red = p.green = p.blue = 0;  // the complement of white: the texture shows as it is
    model.polygons.push_back(p);
  };
  for (int ring = 0; ring < rings; ++ring)
    for (int segment = 0; segment < segments; ++segment) {
      // East, then down the meridian: clockwise seen from outside.
      if (ring > 0) add(ring, segment, ring, segment + 1, ring + 1, segment);
      if (ring < rings - 1) add(ring, segment + 1, ring + 1, segment + 1, ring + 1, segment);
    }
  return model;
}

// The pointer marks at the front of the ball's equator (the place the view turns to the front),
// standing out of its surface towards the viewer: a point, an arrow coming from above onto the
// place, a pin. The view tips them up by the latitude.
MeshBuilder pointerMark(int kind) {
  const Colour red{230, 30, 30}, white{245, 245, 240};
  MeshBuilder m;
  switch (kind) {
    case 0:
      m.cylinder(screen(0, 0, 0.97f), screen(0, 0, 1.01f), 0.12f, 0.12f, 16, white);
      m.sphere(screen(0, 0, 1.04f), 0.08f, 8, 12, red);
      break;
    case 1:
      m.cylinder(screen(0, 0.42f, 1.36f), screen(0, 0.14f, 1.16f), 0.035f, 0.035f, 8, red);
      m.cylinder(screen(0, 0.14f, 1.16f), screen(0, 0, 1.01f), 0.10f, 0.0f, 12, red);
      break;
    default:
      m.cylinder(screen(0, 0, 0.98f), screen(0, 0.12f, 1.28f), 0.015f, 0.015f, 8, white);
      m.sphere(screen(0, 0.13f, 1.32f), 0.07f, 8, 12, red);
      break;
  }
  return m;
}

// A style of the ball: the picture of the Earth recoloured. `photo` is how much of the
// photograph's own colour stays (1: the photograph as it is); the rest is the style's sea, land
// and ice colours, shaded by the photograph's brightness so that relief, deserts and forests
// still show. Then saturation and brightness of the whole picture.
struct BallStyle {
  const char* name;
  Colour ocean, land, ice;
  float photo, saturation, brightness;
};

// The fifteen styles of the ball in the order of the project's globe choices.
const BallStyle ballStyles[navigationGlobeStyles] = {
    {"Classic Sat", {18, 40, 92}, {62, 96, 48}, {235, 240, 245}, 1.0f, 1.0f, 1.0f},
    {"Classic Earth", {40, 90, 160}, {110, 140, 70}, {245, 245, 245}, 0.55f, 1.15f, 1.15f},
    {"Blue Marble NG", {10, 30, 80}, {70, 100, 55}, {230, 235, 240}, 1.0f, 1.05f, 1.1f},
    {"Rough World", {60, 80, 100}, {120, 110, 90}, {220, 220, 215}, 0.35f, 0.55f, 1.0f},
    {"Natural Earth 2", {150, 190, 210}, {170, 190, 140}, {245, 245, 245}, 0.3f, 1.0f, 1.1f},
    {"Natural Earth 3", {120, 170, 200}, {190, 180, 140}, {240, 240, 240}, 0.35f, 1.0f, 1.05f},
    {"World Relief Map", {170, 200, 220}, {200, 190, 160}, {250, 250, 250}, 0.1f, 0.9f, 1.0f},
    {"Political Map 1", {160, 200, 240}, {240, 220, 150}, {255, 255, 255}, 0.0f, 1.0f, 1.0f},
    {"Political Map 2", {120, 160, 220}, {220, 170, 190}, {255, 255, 255}, 0.0f, 1.0f, 1.0f},
    {"Winter Map", {150, 170, 190}, {225, 230, 235}, {255, 255, 255}, 0.15f, 0.7f, 1.05f},
    {"Brushed Metal", {130, 135, 140}, {175, 178, 182}, {210, 212, 215}, 0.0f, 0.2f, 1.0f},
    {"Juicy World", {0, 150, 220}, {120, 220, 40}, {255, 255, 255}, 0.4f, 1.6f, 1.2f},
    {"Old Paper World", {200, 180, 140}, {170, 140, 95}, {225, 210, 180}, 0.0f, 1.0f, 1.0f},
    {"Silver Bronze", {170, 175, 180}, {180, 120, 60}, {220, 220, 225}, 0.0f, 1.0f, 1.0f},
    {"Blue Marble 2018", {8, 25, 70}, {80, 110, 60}, {235, 238, 242}, 1.0f, 1.15f, 1.05f},
};

constexpr int ballTextureWidth = 512, ballTextureHeight = 256;

// The mean colour (0 .. 1) of the world picture's pixels that fall into texel (x, y) of a
// ballTextureWidth x ballTextureHeight picture.
void worldTexel(const WorldPicture& world, int x, int y, float rgb[3]) {
  const int x0 = x * world.width / ballTextureWidth, x1 = std::max(x0 + 1, (x + 1) * world.width / ballTextureWidth);
  const int y0 = y * world.height / ballTextureHeight, y1 = std::max(y0 + 1, (y + 1) * world.height / ballTextureHeight);
  double sum[3] = {0, 0, 0};
  int n = 0;
  for (int wy = y0; wy < std::min(y1, world.height); ++wy)
    for (int wx = x0; wx < std::min(x1, world.width); ++wx, ++n)
      for (int c = 0; c < 3; ++c) sum[c] += world.rgb[(size_t(wy) * world.width + wx) * 3 + c];
  for (int c = 0; c < 3; ++c) rgb[c] = n ? float(sum[c] / n / 255.0) : 0.0f;
}

// The picture of the Earth in a style, made from the world picture (row 0 at the north edge,
// column 0 at longitude -180, as the texture's u and v expect once written top row first).
OverlayPicture styledEarth(const WorldPicture& world, const BallStyle& style, const std::string& path) {
  OverlayPicture picture;
  picture.path = path;
  picture.width = ballTextureWidth;
  picture.height = ballTextureHeight;
  picture.rgba.resize(size_t(picture.width) * picture.height * 4);
  auto unit = [](Colour c) { return std::array<float, 3>{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f}; };
  const std::array<float, 3> ocean = unit(style.ocean), land = unit(style.land), ice = unit(style.ice);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      float rgb[3];
      worldTexel(world, x, y, rgb);
      const float r = rgb[0], g = rgb[1], b = rgb[2];
      const float luminance = 0.299f * r + 0.587f * g + 0.114f * b;
      const float lowest = std::min({r, g, b}), highest = std::max({r, g, b});
      // Open sea is dark and blue, shallow sea turquoise; ice and snow bright and grey.
      const float sea = std::clamp((b - 1.15f * r - 0.02f) * 12.0f, 0.0f, 1.0f) * (b >= 0.9f * g ? 1.0f : 0.0f);
      const float snow = std::clamp((lowest - 0.55f) * 6.0f, 0.0f, 1.0f) * (highest - lowest < 0.2f ? 1.0f : 0.0f);
      float out[3];
      for (int c = 0; c < 3; ++c) {
        const float seaShade = ocean[c] * (0.75f + 2.0f * luminance);
        const float landShade = land[c] * (0.45f + 1.6f * luminance);
        float styled = sea * seaShade + (1.0f - sea) * landShade;
        styled = snow * ice[c] * (0.8f + 0.2f * luminance) + (1.0f - snow) * styled;
        out[c] = style.photo * rgb[c] + (1.0f - style.photo) * styled;
      }
      const float grey = 0.299f * out[0] + 0.587f * out[1] + 0.114f * out[2];
      uint8_t* p = &picture.rgba[(size_t(y) * picture.width + x) * 4];
      for (int c = 0; c < 3; ++c) {
        const float v = (grey + (out[c] - grey) * style.saturation) * style.brightness;
        p[c] = uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
      }
      p[3] = 255;
    }
  return picture;
}

// Without a world picture: a stylised world in the style's colours, ocean, a few continent-like
// blobs and polar ice, so that the ball's turn and the pointer's place can still be read.
OverlayPicture stylisedEarth(const BallStyle& style, const std::string& path) {
  OverlayPicture picture;
  picture.path = path;
  picture.width = 256;
  picture.height = 128;
  picture.rgba.resize(size_t(picture.width) * picture.height * 4);
  struct Blob {
    float lon, lat, rx, ry;
  };
  const Blob blobs[] = {{-100, 45, 30, 18},  {-60, -15, 18, 28}, {15, 50, 25, 12},
                        {20, 5, 20, 28},     {90, 50, 50, 18},   {80, 20, 15, 10},
                        {135, -25, 18, 12}, {-40, 72, 15, 8}};
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const float lon = -180.0f + 360.0f * (float(x) + 0.5f) / float(picture.width);
      const float lat = 90.0f - 180.0f * (float(y) + 0.5f) / float(picture.height);
      Colour c = style.ocean;
      for (const Blob& b : blobs) {
        const float dx = (lon - b.lon) / b.rx, dy = (lat - b.lat) / b.ry;
        if (dx * dx + dy * dy < 1.0f) c = style.land;
      }
      if (std::fabs(lat) > 72.0f) c = style.ice;
      uint8_t* p = &picture.rgba[(size_t(y) * picture.width + x) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 255;
    }
  return picture;
}

std::u16string styleInfo(const char* name) {
  std::u16string n;
  for (const char* c = name; *c; ++c) n += char16_t(*c);
  const std::u16string quoted = u"\"" + n + u"\"";
  return u"#NAME_GER " + quoted + u"\r\n#NAME_ENG " + quoted + u"\r\n#NAME_FRA " + quoted + u"\r\n";
}

}  // namespace

SystemOverlays buildSystemOverlays(const WorldPicture& world) {
  SystemOverlays out;
  for (const char* name : {"kompassrose", "kompassrose_eng"}) {
    const std::string folder = name;
    const MeshBuilder rose = compassRose(folder == "kompassrose" ? 'O' : 'E');
    out.models.push_back({folder + "/" + folder + ".clw", rose.toClw()});
    out.texts.push_back({folder + "/style1/info.txt", styleInfo("Standard")});
  }
  out.models.push_back({"naviearthball/naviearthball.clw", navigationBall()});
  for (int mark = 0; mark < navigationGlobeMarks; ++mark)
    out.models.push_back({"naviearthball/naviearthball_pointer" + std::to_string(mark) + ".clw",
                          pointerMark(mark).toClw()});
  for (int s = 0; s < navigationGlobeStyles; ++s) {
    const std::string folder = "naviearthball/style" + std::to_string(s + 1);
    const std::string path = folder + "/naviearthball.png";
    const bool photo = world.width > 0 && world.height > 0 && world.rgb.size() == size_t(world.width) * world.height * 3;
    out.pictures.push_back(photo ? styledEarth(world, ballStyles[s], path) : stylisedEarth(ballStyles[s], path));
    out.texts.push_back({folder + "/info.txt", styleInfo(ballStyles[s].name)});
  }
  return out;
}

}  // namespace packtools
