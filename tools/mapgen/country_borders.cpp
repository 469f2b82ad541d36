// Country borders from TopoJSON: arcs are quantized, delta-encoded positions; an arc that the
// geometries of two countries use is a border between them.
#include "tools/mapgen/country_borders.h"

#include <json-c/json.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace mapgen {

namespace {

// Counts how often each arc index occurs in a geometry's nested "arcs" arrays (~i means arc i
// reversed).
void countArcs(json_object* value, std::vector<int>& uses) {
  // Polygons and multipolygons nest their arc lists to different depths; the recursion goes down
  // to the integers whatever the depth.
  if (json_object_is_type(value, json_type_array)) {
    const std::size_t n = json_object_array_length(value);
    for (std::size_t i = 0; i < n; ++i) countArcs(json_object_array_get_idx(value, i), uses);
  } else if (json_object_is_type(value, json_type_int)) {
    int index = json_object_get_int(value);
    // A reversed arc counts for the same arc: -1 becomes 0 and -3 becomes 2.
    if (index < 0) index = ~index;
    // An index outside the arc table is ignored.
    if (index >= 0 && index < static_cast<int>(uses.size())) ++uses[index];
  }
}

double numberAt(json_object* array, std::size_t i) {
  return json_object_get_double(json_object_array_get_idx(array, i));
}

}  // namespace

bool drawCountryBorders(FIBITMAP* layer, const std::string& path) {
  json_object* root = json_object_from_file(path.c_str());
  json_object *arcs = nullptr, *transform = nullptr, *objects = nullptr, *countries = nullptr,
              *geometries = nullptr, *scale = nullptr, *translate = nullptr;
  // The chain stops at the first missing member, so the pointers below may be used only when it
  // holds. They all belong to root, whose release frees them together.
  const bool shaped = root && json_object_object_get_ex(root, "arcs", &arcs) &&
                      json_object_object_get_ex(root, "transform", &transform) &&
                      json_object_object_get_ex(transform, "scale", &scale) &&
                      json_object_object_get_ex(transform, "translate", &translate) &&
                      json_object_object_get_ex(root, "objects", &objects) &&
                      json_object_object_get_ex(objects, "countries", &countries) &&
                      json_object_object_get_ex(countries, "geometries", &geometries) &&
                      json_object_is_type(arcs, json_type_array) &&
                      json_object_is_type(geometries, json_type_array);
  if (!shaped) {
    std::fprintf(stderr, "mapgen: %s is not a TopoJSON world of countries\n", path.c_str());
    if (root) json_object_put(root);
    return false;
  }
  const std::size_t arcCount = json_object_array_length(arcs);
  std::vector<int> uses(arcCount, 0);
  const std::size_t geometryCount = json_object_array_length(geometries);
  for (std::size_t g = 0; g < geometryCount; ++g) {
    json_object* geometryArcs = nullptr;
    // A geometry without arcs adds no uses.
    if (json_object_object_get_ex(json_object_array_get_idx(geometries, g), "arcs", &geometryArcs))
      countArcs(geometryArcs, uses);
  }
  const double sx = numberAt(scale, 0), sy = numberAt(scale, 1);
  const double tx = numberAt(translate, 0), ty = numberAt(translate, 1);
  const int width = static_cast<int>(FreeImage_GetWidth(layer));
  const int height = static_cast<int>(FreeImage_GetHeight(layer));
  auto plot = [&](double px, double py) {
    // Rounding down keeps -0.5 outside the image at -1; a plain cast would put it into column 0.
    const int x = static_cast<int>(std::floor(px)), y = static_cast<int>(std::floor(py));
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // Scan lines are stored bottom-up.
    FreeImage_GetScanLine(layer, height - 1 - y)[4 * x + FI_RGBA_GREEN] = 255;
  };
  for (std::size_t a = 0; a < arcCount; ++a) {
    // An arc used once has a country on one side only, so it is a coast.
    if (uses[a] < 2) continue;
    json_object* arc = json_object_array_get_idx(arcs, a);
    const std::size_t points = json_object_array_length(arc);
    // The sums start again at zero for each arc, because its first point is absolute and the later
    // ones are differences.
    double qx = 0, qy = 0, lastX = 0, lastY = 0;
    for (std::size_t p = 0; p < points; ++p) {
      json_object* point = json_object_array_get_idx(arc, p);
      // Points [10, 5] and [2, -1] therefore stand for the positions (10, 5) and (12, 4).
      qx += numberAt(point, 0);
      qy += numberAt(point, 1);
      const double lon = qx * sx + tx, lat = qy * sy + ty;
      // Longitude 90 and latitude 45 fall on x = 288, y = 48 in an image of 384 x 192; y grows to
      // the south.
      const double x = (lon + 180) / 360 * width, y = (90 - lat) / 180 * height;
      // Segments across the date line are not drawn around the world.
      if (p > 0 && std::fabs(x - lastX) < width / 2.0) {
        // The step count exceeds the longer side of the segment, so samples lie less than a pixel
        // apart and the line has no gaps: 3.2 by 1 pixels gives 5 steps. The added 1 also keeps
        // the division below from being by zero when two points coincide.
        const int steps = static_cast<int>(std::ceil(std::max(std::fabs(x - lastX), std::fabs(y - lastY)))) + 1;
        for (int s = 0; s <= steps; ++s) {
          const double t = static_cast<double>(s) / steps;
          plot(lastX + (x - lastX) * t, lastY + (y - lastY) * t);
        }
      }
      // The last point moves on even when a segment was skipped, so the line resumes on the other
      // side of the date line.
      lastX = x;
      lastY = y;
    }
  }
  json_object_put(root);
  return true;
}

bool writeBoundaryMask(const std::string& path, const std::string& topojsonPath) {
  // The image has 32 bits because the drawing addresses four bytes per pixel; only its green
  // channel is kept.
  FIBITMAP* outline = FreeImage_Allocate(kBoundaryMaskWidth, kBoundaryMaskHeight, 32);
  if (!outline) return false;
  bool ok = drawCountryBorders(outline, topojsonPath);
  std::vector<unsigned char> mask;
  mask.reserve(kBoundaryMaskWidth * kBoundaryMaskHeight);
  // Rows from the top; the scan lines are stored bottom-up.
  for (int y = 0; ok && y < kBoundaryMaskHeight; ++y) {
    const BYTE* row = FreeImage_GetScanLine(outline, kBoundaryMaskHeight - 1 - y);
    for (int x = 0; x < kBoundaryMaskWidth; ++x) mask.push_back(row[4 * x + FI_RGBA_GREEN]);
  }
  FreeImage_Unload(outline);
  // The output is opened only after the borders were drawn, so a failure here leaves an existing
  // mask file untouched.
  if (!ok) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  ok = file && std::fwrite(mask.data(), 1, mask.size(), file) == mask.size();
  // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed write.
  if (file && std::fclose(file) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "mapgen: cannot write %s\n", path.c_str());
  return ok;
}

}  // namespace mapgen
