// Reader of .clw model files: chunk parsing with every length checked against the file image,
// then polygon ordering and face and vertex normals for display.
#include "scene/clw_model.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "platform/file_io.h"
#include "platform/text.h"

namespace TLV {
namespace {

// Models of the object catalogue are a few megabytes; anything far larger is not a model.
constexpr std::size_t maxClwFileBytes = 512u * 1024u * 1024u;
constexpr uint32_t polsMaxRecord = 152;
constexpr uint32_t pol2MaxRecord = 72;
// Above this record size a POL2 record carries three vertex normals.
constexpr uint32_t pol2NormalsThreshold = 70;

uint32_t be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
int16_t be16s(const uint8_t* p) { return int16_t((uint16_t(p[0]) << 8) | p[1]); }
float beFloat(const uint8_t* p) {
  uint32_t bits = be32(p);
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}
float leFloat(const uint8_t* p) {
  float value;
  std::memcpy(&value, p, 4);
  return value;
}
void swap32InPlace(void* field) {
  uint8_t* p = static_cast<uint8_t*>(field);
  std::swap(p[0], p[3]);
  std::swap(p[1], p[2]);
}
void swap16InPlace(void* field) {
  uint8_t* p = static_cast<uint8_t*>(field);
  std::swap(p[0], p[1]);
}

// Bounded cursor over the file image: reads never pass the end, they report how much was there.
struct Cursor {
  const uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;
  std::size_t left() const { return size - pos; }
  bool take(std::size_t n, const uint8_t*& out) {
    if (left() < n) return false;
    out = data + pos;
    pos += n;
    return true;
  }
  // Takes up to n bytes; returns how many were available.
  std::size_t takeUpTo(std::size_t n, const uint8_t*& out) {
    std::size_t got = n < left() ? n : left();
    out = data + pos;
    pos += got;
    return got;
  }
};

std::vector<ClwPoint> readPointList(const uint8_t* p, std::size_t bytes) {
  std::vector<ClwPoint> list(bytes / 12);
  for (std::size_t i = 0; i < list.size(); ++i) {
    list[i].x = beFloat(p + 12 * i);
    list[i].y = beFloat(p + 12 * i + 4);
    list[i].z = beFloat(p + 12 * i + 8);
  }
  return list;
}

// The file name part of a texture record: what follows the last '/', '\' or ':' found when
// searching from the end down to the second character.
std::string textureFileName(const uint8_t* record, std::size_t recordSize) {
  if (recordSize <= clwTextureNameOffset) return std::string();
  const char* name = reinterpret_cast<const char*>(record + clwTextureNameOffset);
  std::size_t length = strnlen(name, recordSize - clwTextureNameOffset);
  std::size_t start = 0;
  for (std::size_t i = length; i-- > 1;) {
    if (name[i] == '/' || name[i] == '\\' || name[i] == ':') {
      start = i + 1;
      break;
    }
  }
  return std::string(name + start, length - start);
}

void convertPolsRecord(ClwPolygon& polygon) {
  for (int32_t* field : {&polygon.vertex[0], &polygon.vertex[1], &polygon.vertex[2],
                         &polygon.reserved0, &polygon.textureIndex, &polygon.reserved1})
    swap32InPlace(field);
  swap16InPlace(&polygon.red);
  swap16InPlace(&polygon.green);
  swap16InPlace(&polygon.blue);
  for (float& value : polygon.texCoords) swap32InPlace(&value);
}

ClwPolygon convertPol2Record(const uint8_t* record, uint32_t recordSize) {
  uint8_t raw[pol2MaxRecord] = {};
  std::memcpy(raw, record, recordSize);
  ClwPolygon polygon;
  std::memset(&polygon, 0, sizeof polygon);
  polygon.vertex[0] = be16s(raw);
  polygon.vertex[1] = be16s(raw + 2);
  polygon.vertex[2] = be16s(raw + 4);
  polygon.textureIndex = be16s(raw + 6);
  polygon.reserved0 = -1;
  for (int i = 0; i < 6; ++i) polygon.texCoords[i] = beFloat(raw + 8 + 4 * i);
  polygon.red = raw[32];
  polygon.green = raw[33];
  polygon.blue = raw[34];
  if (recordSize > pol2NormalsThreshold) {
    // The exporter stores the normals little-endian and pointing inwards.
    for (int i = 0; i < 9; ++i) polygon.vertexNormals[i] = -leFloat(raw + 36 + 4 * i);
  }
  return polygon;
}

// Display order: greater texture index first; within one texture a polygon goes after another
// when none of its colour components is smaller. That relation is not a strict weak order, so
// the sort below is written to stay inside the list and to end for any answer of the test.
bool placedBefore(const ClwPolygon& left, const ClwPolygon& right) {
  if (left.textureIndex != right.textureIndex) return left.textureIndex > right.textureIndex;
  bool atLeast = left.red >= right.red && left.green >= right.green && left.blue >= right.blue;
  return !atLeast;
}

void sortPolygons(std::vector<ClwPolygon>& list, std::ptrdiff_t low, std::ptrdiff_t high) {
  while (low < high) {
    // Lomuto partition around the last element: every index stays within [low, high].
    ClwPolygon pivot = list[std::size_t(high)];
    std::ptrdiff_t store = low;
    for (std::ptrdiff_t j = low; j < high; ++j) {
      if (placedBefore(list[std::size_t(j)], pivot)) {
        std::swap(list[std::size_t(j)], list[std::size_t(store)]);
        ++store;
      }
    }
    std::swap(list[std::size_t(store)], list[std::size_t(high)]);
    // Recurse into the smaller side, loop on the larger: the stack stays logarithmic.
    if (store - low < high - store) {
      sortPolygons(list, low, store - 1);
      low = store + 1;
    } else {
      sortPolygons(list, store + 1, high);
      high = store - 1;
    }
  }
}

// The face normal of each polygon, then each corner's normal as the mean of the faces around
// that point that lie within about 46 degrees of it, so that curved surfaces shade smoothly and
// creases stay sharp. A degenerate face gets a fixed normal rather than a division by zero.
void computeNormals(ClwModel& model) {
  std::vector<ClwPolygon>& polys = model.polygons;
  for (ClwPolygon& poly : polys) {
    const ClwPoint& p0 = model.points[std::size_t(resolvedVertex(poly, 0))];
    const ClwPoint& p1 = model.points[std::size_t(resolvedVertex(poly, 1))];
    const ClwPoint& p2 = model.points[std::size_t(resolvedVertex(poly, 2))];
    float ax = p1.x - p0.x, ay = p1.y - p0.y, az = p1.z - p0.z;
    float bx = p2.x - p0.x, by = p2.y - p0.y, bz = p2.z - p0.z;
    float cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    float length = std::sqrt(cx * cx + cy * cy + cz * cz);
    if (length == 0.0f) {
      poly.faceNormal[0] = poly.faceNormal[1] = poly.faceNormal[2] = -1.0f;
    } else {
      poly.faceNormal[0] = -cx / length;
      poly.faceNormal[1] = -cy / length;
      poly.faceNormal[2] = -cz / length;
    }
  }
  // Polygons of each point, in list order, so that smoothing visits its neighbours in the same
  // order as a scan of the whole list would.
  std::unordered_map<int32_t, std::vector<std::size_t>> users;
  for (std::size_t j = 0; j < polys.size(); ++j) {
    int32_t v[3] = {resolvedVertex(polys[j], 0), resolvedVertex(polys[j], 1),
                    resolvedVertex(polys[j], 2)};
    for (int k = 0; k < 3; ++k) {
      bool repeated = (k >= 1 && v[k] == v[0]) || (k == 2 && v[2] == v[1]);
      if (!repeated) users[v[k]].push_back(j);
    }
  }
  for (std::size_t i = 0; i < polys.size(); ++i) {
    for (int corner = 0; corner < 3; ++corner) {
      float sum[3] = {polys[i].faceNormal[0], polys[i].faceNormal[1], polys[i].faceNormal[2]};
      for (std::size_t j : users[resolvedVertex(polys[i], corner)]) {
        if (j == i) continue;
        const float* n = polys[j].faceNormal;
        // Only faces within about 46 degrees of the normal so far are smoothed together.
        if (std::fabs(n[0] * sum[0] + n[1] * sum[1] + n[2] * sum[2]) > 0.69f) {
          sum[0] += n[0];
          sum[1] += n[1];
          sum[2] += n[2];
        }
      }
      float length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
      float* out = polys[i].vertexNormals + 3 * corner;
      for (int a = 0; a < 3; ++a) out[a] = length == 0.0f ? 1.0f : sum[a] / length;
    }
  }
}

void clearModel(ClwModel& model) {
  model.points.clear();
  model.points.shrink_to_fit();
  model.polygons.clear();
  model.polygons.shrink_to_fit();
  model.polygonCount = 0;
  model.hasStoredNormals = false;
  model.textures.clear();
  model.morphObjects.assign(clwMaxMorphObjects, ClwMorphObject());
  std::memset(model.particleSets, 0, sizeof model.particleSets);
  for (ClwParticleSet& set : model.particleSets) set.preset = -1;
}

void reportBadModel(const char* reason) { std::fprintf(stderr, "Model file skipped: %s\n", reason); }

}  // namespace

int32_t resolvedVertex(const ClwPolygon& polygon, int corner) {
  int32_t v0 = polygon.vertex[0];
  int32_t v1 = polygon.vertex[1] < 0 ? v0 : polygon.vertex[1];
  if (corner == 0) return v0;
  if (corner == 1) return v1;
  return polygon.vertex[2] < 0 ? v1 : polygon.vertex[2];
}

void releaseClwModel(ClwModel& model) {
  if (model.points.empty()) return;
  clearModel(model);
}

int parseClwModel(const uint8_t* data, std::size_t size, ClwModel& model) {
  if (!data || size < 12) return 0;
  if (std::memcmp(data, "FORM", 4) != 0 || std::memcmp(data + 8, "COBJ", 4) != 0) return 0;
  int64_t remaining = int64_t(be32(data + 4)) - 12;
  if (remaining <= 100) return 0;

  clearModel(model);
  Cursor in{data, size, 12};
  bool havePolygons = false;
  while (remaining > 0) {
    const uint8_t* header;
    if (!in.take(4, header)) break;
    remaining -= 4;
    char tag[5] = {char(header[0]), char(header[1]), char(header[2]), char(header[3]), 0};
    const uint8_t* sizes;
    if (!in.take(8, sizes)) break;
    remaining -= 8;
    uint32_t length = be32(sizes);
    uint32_t recordSize = be32(sizes + 4);
    const uint8_t* payload = nullptr;

    if (std::strcmp(tag, "PNTS") == 0) {
      std::size_t got = in.takeUpTo(length, payload);
      model.points = readPointList(payload, got);
      remaining -= length;
    } else if (std::strcmp(tag, "POLS") == 0 || std::strcmp(tag, "POL2") == 0) {
      bool first = tag[3] == 'S';
      std::size_t got = in.takeUpTo(length, payload);
      remaining -= length;
      uint32_t limit = first ? polsMaxRecord : pol2MaxRecord;
      if (recordSize == 0 || recordSize > limit) {
        reportBadModel("polygon record size out of range");
        continue;
      }
      std::vector<ClwPolygon> list;
      int32_t recordsRead = 0;
      bool ended = false;
      model.hasStoredNormals = false;
      for (std::size_t offset = 0; offset < got; offset += recordSize) {
        std::size_t bytes = std::min<std::size_t>(recordSize, got - offset);
        ++recordsRead;
        if (ended) continue;
        if (first) {
          ClwPolygon polygon;
          std::memset(&polygon, 0, sizeof polygon);
          std::memcpy(&polygon, payload + offset, bytes);
          if (bytes >= 4 && be32(payload + offset) == 0xFFFFFFFFu) {
            ended = true;
            continue;
          }
          convertPolsRecord(polygon);
          list.push_back(polygon);
        } else {
          ClwPolygon polygon = convertPol2Record(payload + offset, uint32_t(bytes));
          if (polygon.vertex[0] == -1) {
            ended = true;
            continue;
          }
          if (recordSize > pol2NormalsThreshold) model.hasStoredNormals = true;
          list.push_back(polygon);
        }
      }
      model.polygons = std::move(list);
      model.polygonCount = first ? recordsRead : recordsRead - 1;
      havePolygons = true;
    } else if (std::strcmp(tag, "TIMG") == 0) {
      const uint8_t* unusedWord;
      if (!in.take(4, unusedWord)) break;
      remaining -= 4;
      if (recordSize > clwTextureRecordSize) {
        // A record larger than the texture entry cannot be kept; the rest of the file is read
        // as the exporter laid it out.
        reportBadModel("texture record too large");
        in.takeUpTo(recordSize, payload);
        remaining -= recordSize;
        continue;
      }
      std::size_t got = in.takeUpTo(recordSize, payload);
      remaining -= recordSize;
      if (model.textures.size() >= clwMaxTextures) continue;
      ClwTexture texture;
      std::memset(texture.record, 0, sizeof texture.record);
      std::memcpy(texture.record, payload, got);
      texture.fileName = textureFileName(texture.record, got);
      model.textures.push_back(std::move(texture));
    } else if (std::strcmp(tag, "ANIM") == 0) {
      const uint8_t* head;
      if (!in.take(16, head)) break;
      remaining -= 16;
      uint32_t object = be32(head), frame = be32(head + 4);
      int32_t count = int32_t(be32(head + 8)), duration = int32_t(be32(head + 12));
      std::size_t pointBytes = length >= 16 ? length - 16 : 0;
      std::size_t got = in.takeUpTo(pointBytes, payload);
      remaining -= int64_t(pointBytes);
      if (object >= clwMaxMorphObjects || frame >= clwMaxMorphFrames) continue;
      ClwMorphObject& target = model.morphObjects[object];
      target.frameCount = count < 0 ? 0 : (count > int32_t(clwMaxMorphFrames) ? int32_t(clwMaxMorphFrames) : count);
      target.durationMs = duration;
      if (target.frames.size() <= frame) target.frames.resize(frame + 1);
      target.frames[frame] = readPointList(payload, got);
    } else if (std::strcmp(tag, "PART") == 0) {
      std::size_t got = in.takeUpTo(length, payload);
      remaining -= length;
      std::size_t keep = std::min(got, sizeof model.particleSets);
      std::memcpy(model.particleSets, payload, keep);
      for (ClwParticleSet& set : model.particleSets) {
        set.reserved16 = -1;
        std::memset(set.cleared28, 0, sizeof set.cleared28);
        if (set.preset > 14) set.preset = -1;
        if (set.textureTile < 0 || set.textureTile > 15) set.textureTile = 0;
      }
    } else {
      in.takeUpTo(length, payload);
      remaining -= length;
    }
  }

  if (model.points.empty() || !havePolygons || model.polygons.empty()) {
    clearModel(model);
    return 0;
  }
  // Indices into the point list are checked once here so that nothing that reads the model
  // later can step outside it.
  const int64_t pointCount = int64_t(model.points.size());
  for (ClwPolygon& poly : model.polygons) {
    for (int corner = 0; corner < 3; ++corner) {
      int32_t v = resolvedVertex(poly, corner);
      if (v < 0 || v >= pointCount) {
        reportBadModel("polygon refers to a missing point");
        clearModel(model);
        return 0;
      }
    }
    if (poly.textureIndex < -1 || poly.textureIndex >= int32_t(model.textures.size()))
      poly.textureIndex = -1;
  }
  // Morph frames must hold every point a polygon can name; short frames are completed from the
  // rest position.
  for (ClwMorphObject& object : model.morphObjects) {
    for (std::vector<ClwPoint>& frame : object.frames) {
      if (!frame.empty() && frame.size() < model.points.size())
        frame.insert(frame.end(), model.points.begin() + std::ptrdiff_t(frame.size()),
                     model.points.end());
    }
  }
  if (!model.hasStoredNormals) {
    sortPolygons(model.polygons, 0, std::ptrdiff_t(model.polygons.size()) - 1);
    computeNormals(model);
  }
  return 1;
}

int readClwModel(const std::string& utf8Path, ClwModel& model) {
  std::vector<unsigned char> image;
  if (!platform::readWholeFile(utf8Path, image, maxClwFileBytes)) return 0;
  return parseClwModel(image.data(), image.size(), model);
}

int readClwModel(const std::u16string& path, ClwModel& model) {
  return readClwModel(platform::utf16ToUtf8(path), model);
}

}  // namespace TLV
