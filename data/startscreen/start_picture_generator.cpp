// Draws the start screen's four 640 x 480 pictures (one per UI language): a night sky, the
// globe with a travel route across it, the program's name and a line in the language.
// Usage: start_picture_generator OUTPUT_FOLDER
#include <FreeImage.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int width = 640, height = 480;

// The canvas holds linear rows from the top down, three floats per pixel. Values may leave 0 to 1
// while drawing, because clamping happens once, in save. Copying a Picture duplicates its pixels,
// which main relies on to reuse one background for each language.
struct Picture {
  std::vector<float> rgb = std::vector<float>(size_t(width) * height * 3);
  // Callers pass unclipped positions and raw coverage: pixels outside the canvas and alpha of zero
  // or less are dropped, and alpha above 1 counts as 1.
  void blend(int x, int y, float r, float g, float b, float a) {
    if (x < 0 || y < 0 || x >= width || y >= height || a <= 0) return;
    a = std::min(a, 1.0f);
    float* p = &rgb[(size_t(y) * width + x) * 3];
    p[0] = p[0] * (1 - a) + r * a;
    p[1] = p[1] * (1 - a) + g * a;
    p[2] = p[2] * (1 - a) + b * a;
  }
  void disc(float cx, float cy, float radius, float r, float g, float b) {
    for (int y = int(cy - radius - 1); y <= int(cy + radius + 1); ++y)
      for (int x = int(cx - radius - 1); x <= int(cx + radius + 1); ++x) {
        // Measured from the pixel's centre, so the rim is smoothed over one pixel. With radius
        // 2.2, a distance of 1.7 gives alpha 1, 2.2 gives 0.5 and 2.7 gives 0.
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        blend(x, y, r, g, b, radius + 0.5f - d);
      }
  }
};

// A deterministic pseudo-random sequence for the stars.
uint32_t nextRandom(uint32_t& state) {
  // Unsigned arithmetic wraps modulo 2^32. The low bits of such a sequence repeat quickly, so the
  // return value drops the lowest eight.
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

void drawBackground(Picture& p) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float t = float(y) / height;
      float* d = &p.rgb[(size_t(y) * width + x) * 3];
      d[0] = 0.02f + 0.05f * t;
      d[1] = 0.04f + 0.10f * t;
      d[2] = 0.10f + 0.22f * t;
    }
  // The fixed seed puts the stars in the same places on each run. Each star takes three draws in
  // the order x, y, brightness; adding or reordering a draw changes the whole sky.
  uint32_t seed = 20261217u;
  for (int i = 0; i < 260; ++i) {
    const int x = int(nextRandom(seed) % width), y = int(nextRandom(seed) % height);
    const float bright = 0.35f + float(nextRandom(seed) % 100) / 160.0f;
    p.blend(x, y, 1, 1, 1, bright);
  }
}

// The globe seen from above 20 degrees north: sea, land blobs, a graticule, day-side light.
void drawGlobe(Picture& p, float cx, float cy, float radius) {
  const float tilt = 0.35f;
  for (int y = int(cy - radius - 2); y <= int(cy + radius + 2); ++y)
    for (int x = int(cx - radius - 2); x <= int(cx + radius + 2); ++x) {
      const float nx = (x + 0.5f - cx) / radius, ny = (y + 0.5f - cy) / radius;
      const float d2 = nx * nx + ny * ny;
      // Distance inside the rim in pixels plus a half, used below as alpha. Pixels up to half a
      // pixel outside still pass, so d2 can slightly exceed 1 and the square root for nz needs its
      // lower bound of 0.
      const float edge = (1.0f - std::sqrt(d2)) * radius + 0.5f;
      if (edge <= 0) continue;
      const float nz = std::sqrt(std::max(0.0f, 1 - d2));
      // Rotate back by the tilt to get latitude and longitude.
      const float wy = ny * std::cos(tilt) - nz * std::sin(tilt);
      const float wz = ny * std::sin(tilt) + nz * std::cos(tilt);
      // Rounding can push wy just past 1, where asin would give NaN. The sign flips because y
      // grows downward: at the disc's centre wy is -sin(0.35), which gives latitude +0.35, about
      // 20 degrees north.
      const float lat = -std::asin(std::clamp(wy, -1.0f, 1.0f));
      const float lon = std::atan2(nx, wz);
      const float land = std::sin(lon * 3.1f + 0.6f) * std::cos(lat * 2.7f) +
                         0.6f * std::sin(lon * 7.3f + lat * 5.1f) - 0.35f;
      float r = 0.08f, g = 0.25f, b = 0.55f;
      if (land > 0) {
        r = 0.25f + 0.2f * std::min(land, 1.0f);
        g = 0.45f;
        b = 0.22f;
      }
      const float deg = 180.0f / 3.14159265f;
      // remainder measures to the nearest multiple of 20, on either side: latitude 39.5 gives
      // -0.5, so 0.5 after fabs, and lies on a grid line.
      const float gridLat = std::fabs(std::remainder(lat * deg, 20.0f));
      const float gridLon = std::fabs(std::remainder(lon * deg, 20.0f));
      // Meridians converge toward the poles, so their tolerance in degrees grows with latitude (in
      // radians here) to keep the lines from thinning too soon.
      if (gridLat < 0.6f || gridLon < 0.6f * (1 + std::fabs(lat))) {
        r = r * 0.6f + 0.4f * 0.7f;
        g = g * 0.6f + 0.4f * 0.8f;
        b = b * 0.6f + 0.4f * 0.9f;
      }
      // The light comes from the upper left in front of the globe. The centre gets 0.25 + 0.85 *
      // 0.75, about 0.89, and the floor of 0.15 keeps the far side visible.
      const float light = std::clamp(0.25f + 0.85f * (-0.5f * nx - 0.45f * ny + 0.75f * nz), 0.15f, 1.1f);
      p.blend(x, y, r * light, g * light, b * light, edge);
    }
  // A thin blue atmosphere rim.
  for (int y = int(cy - radius - 8); y <= int(cy + radius + 8); ++y)
    for (int x = int(cx - radius - 8); x <= int(cx + radius + 8); ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius;
      // Strongest one pixel outside the rim, with alpha 0.35, then fading to 0 at eight pixels,
      // which is why the loops extend by eight.
      if (d > -2 && d < 8) p.blend(x, y, 0.4f, 0.7f, 1.0f, 0.35f * (1 - std::fabs(d - 1) / 7));
    }
}

// The route: an arc across the globe with stop dots and an arrow-like head.
void drawRoute(Picture& p, float cx, float cy, float radius) {
  const float x0 = cx - radius * 0.55f, y0 = cy + radius * 0.15f;
  const float x1 = cx + radius * 0.5f, y1 = cy - radius * 0.25f;
  // Control point of a quadratic Bézier curve, which pulls the arc upward without lying on it. For
  // main's globe it sits at y = 195, while the curve's middle reaches only 243.75.
  const float mx = (x0 + x1) / 2, my = std::min(y0, y1) - radius * 0.45f;
  // At main's size the steps are at most about half a pixel, so the discs merge into a continuous
  // line.
  for (int i = 0; i <= 600; ++i) {
    const float t = i / 600.0f;
    const float x = (1 - t) * (1 - t) * x0 + 2 * (1 - t) * t * mx + t * t * x1;
    const float y = (1 - t) * (1 - t) * y0 + 2 * (1 - t) * t * my + t * t * y1;
    p.disc(x, y, 2.2f, 1.0f, 0.62f, 0.12f);
  }
  // Drawn after the line so that the dots cover it; the smaller orange disc leaves a white ring
  // two pixels wide.
  for (float t : {0.0f, 0.5f, 1.0f}) {
    const float x = (1 - t) * (1 - t) * x0 + 2 * (1 - t) * t * mx + t * t * x1;
    const float y = (1 - t) * (1 - t) * y0 + 2 * (1 - t) * t * my + t * t * y1;
    p.disc(x, y, 6.5f, 1.0f, 1.0f, 1.0f);
    p.disc(x, y, 4.5f, 1.0f, 0.45f, 0.1f);
  }
}

// Draws the text with its left end at x and its baseline at y; false when the font is missing.
bool drawText(Picture& p, FT_Face face, int pixelSize, const std::u32string& text, int x, int y,
              float r, float g, float b, bool centred) {
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
  // A first pass sums the advances, needed only for centring. They are in 1/64 pixel, so the shift
  // by 6 gives whole pixels.
  int total = 0;
  for (char32_t c : text)
    if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) total += int(face->glyph->advance.x >> 6);
  int pen = centred ? x - total / 2 : x;
  for (char32_t c : text) {
    if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    for (unsigned row = 0; row < bm.rows; ++row)
      for (unsigned col = 0; col < bm.width; ++col) {
        // Rows are pitch bytes apart, which can be more than the bitmap's width.
        const float a = bm.buffer[row * unsigned(bm.pitch) + col] / 255.0f;
        const int px = pen + face->glyph->bitmap_left + int(col);
        const int py = y - face->glyph->bitmap_top + int(row);
        // The shadow falls to the right and below, on pixels this loop visits later, so the
        // glyph's own colour still ends up on top.
        p.blend(px + 2, py + 2, 0, 0, 0, a * 0.6f);   // a soft shadow first
        p.blend(px, py, r, g, b, a);
      }
    pen += int(face->glyph->advance.x >> 6);
  }
  return true;
}

// Returns the first candidate that opens, or null if none does. The caller releases the face.
FT_Face openFont(FT_Library library, const std::vector<std::string>& candidates) {
  for (const std::string& path : candidates) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) == 0) return face;
  }
  return nullptr;
}

std::u32string utf32(const char* utf8) {
  std::u32string out;
  for (const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8); *s;) {
    char32_t c = *s;
    // The lead byte tells how many bytes follow and which of its bits count. For C3 A9, extra is 1
    // and the mask 0x1F leaves 3; then 3 << 6 | 0x29 gives U+00E9.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    c &= extra ? (0x3F >> extra) : 0x7F;
    ++s;
    // Also stops at the terminating zero, so a sequence cut short is not read past the string's
    // end.
    for (; extra > 0 && *s; --extra, ++s) c = c << 6 | (*s & 0x3F);
    out += c;
  }
  return out;
}

bool save(const Picture& p, const std::string& path) {
  FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
  if (!bitmap) return false;
  for (int y = 0; y < height; ++y) {
    BYTE* line = FreeImage_GetScanLine(bitmap, height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const float* s = &p.rgb[(size_t(y) * width + x) * 3];
      line[x * 3 + FI_RGBA_RED] = BYTE(std::clamp(s[0], 0.0f, 1.0f) * 255 + 0.5f);
      line[x * 3 + FI_RGBA_GREEN] = BYTE(std::clamp(s[1], 0.0f, 1.0f) * 255 + 0.5f);
      line[x * 3 + FI_RGBA_BLUE] = BYTE(std::clamp(s[2], 0.0f, 1.0f) * 255 + 0.5f);
    }
  }
  const bool ok = FreeImage_Save(FIF_JPEG, bitmap, path.c_str(), JPEG_QUALITYSUPERB) != 0;
  FreeImage_Unload(bitmap);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return 1;
  const std::string liberation = "/usr/share/fonts/truetype/liberation2/";
  FT_Face bold = openFont(library, {liberation + "LiberationSans-Bold.ttf",
                                    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
                                    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
  FT_Face regular = openFont(library, {liberation + "LiberationSans-Regular.ttf",
                                       "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
  Picture base;
  drawBackground(base);
  drawGlobe(base, 470, 300, 150);
  drawRoute(base, 470, 300, 150);
  const struct {
    const char* file;
    const char* line;
  } languages[] = {{"startscreen_ger.jpg", "Reiserouten als Film auf dem Globus"},
                   {"startscreen_eng.jpg", "Your travel routes as films on the globe"},
                   {"startscreen_fra.jpg", "Vos itinéraires en film sur le globe"},
                   {"startscreen_ita.jpg", "I tuoi itinerari come film sul globo"}};
  // A picture that cannot be saved is counted and the remaining languages are still written; the
  // exit code then becomes 1.
  int failures = 0;
  for (const auto& l : languages) {
    Picture p = base;
    if (bold) drawText(p, bold, 64, U"Trelvana", 40, 120, 1.0f, 1.0f, 1.0f, false);
    if (regular) drawText(p, regular, 22, utf32(l.line), 42, 160, 0.85f, 0.9f, 1.0f, false);
    if (!save(p, std::string(argv[1]) + "/" + l.file)) {
      std::fprintf(stderr, "start_picture_generator: cannot write %s\n", l.file);
      ++failures;
    }
  }
  // Faces go before the library, since FT_Done_FreeType destroys the faces still open in it.
  if (bold) FT_Done_Face(bold);
  if (regular) FT_Done_Face(regular);
  FT_Done_FreeType(library);
  return failures ? 1 : 0;
}
