// The program's own .clw 3D model format: a big-endian chunk file ("FORM" .. "COBJ") with points,
// polygons, texture names, morph frames and particle emitters, read into a ClwModel for display.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TLV {

struct ClwPoint {
  float x, y, z;
};

// One polygon in memory; it keeps the layout of a POLS file record so that such a record is
// copied in unchanged and converted in place.
struct ClwPolygon {
  int32_t vertex[3];        // negative vertex 1 or 2: repeat the vertex before it
  int32_t reserved0;        // -1 for POL2 polygons
  int32_t textureIndex;     // into ClwModel::textures, -1 for none
  int32_t reserved1;
  float faceNormal[3];
  float unused[3];
  int16_t red, green, blue;
  int16_t unusedColour;
  float texCoords[6];       // u, v of vertex 0, 1 and 2
  float vertexNormals[9];   // x, y, z of vertex 0, 1 and 2
  uint8_t tail[36];
};
static_assert(sizeof(ClwPolygon) == 152, "a POLS record is at most 152 bytes");
static_assert(offsetof(ClwPolygon, textureIndex) == 16, "POLS layout");
static_assert(offsetof(ClwPolygon, faceNormal) == 24, "POLS layout");
static_assert(offsetof(ClwPolygon, red) == 48, "POLS layout");
static_assert(offsetof(ClwPolygon, texCoords) == 56, "POLS layout");
static_assert(offsetof(ClwPolygon, vertexNormals) == 80, "POLS layout");

constexpr std::size_t clwTextureRecordSize = 456;
constexpr std::size_t clwTextureNameOffset = 192;
constexpr std::size_t clwMaxTextures = 99;
constexpr std::size_t clwMaxMorphObjects = 50;
constexpr std::size_t clwMaxMorphFrames = 600;
constexpr std::size_t clwParticleSetCount = 20;

struct ClwTexture {
  uint8_t record[clwTextureRecordSize];
  std::string fileName;  // UTF-8, without any folder part
};

// One particle set, kept in the file's little-endian layout.
struct ClwParticleSet {
  int32_t preset;  // 0..14; -1: the set emits nothing
  uint8_t unused0[12];
  int32_t reserved16;
  float scale;
  int32_t textureTile;  // 0..15 of the 4 x 4 particle texture
  uint8_t cleared28[8];
  uint8_t unused36[80];
  float emitter[3];
  uint8_t unused128[76];
};
static_assert(sizeof(ClwParticleSet) == 204, "PART record size");
static_assert(offsetof(ClwParticleSet, scale) == 20, "PART layout");
static_assert(offsetof(ClwParticleSet, emitter) == 116, "PART layout");

struct ClwMorphObject {
  int32_t frameCount = 0;
  int32_t durationMs = 0;
  std::vector<std::vector<ClwPoint>> frames;  // indexed by frame; an empty list: not stored
};

struct ClwModel {
  std::vector<ClwPoint> points;
  // The polygons before the end mark, in display order (sorted unless normals were stored).
  std::vector<ClwPolygon> polygons;
  // As the file counts them: POLS records read (end mark included), POL2 records read minus one.
  int32_t polygonCount = 0;
  bool hasStoredNormals = false;
  std::vector<ClwTexture> textures;  // at most clwMaxTextures
  std::vector<ClwMorphObject> morphObjects = std::vector<ClwMorphObject>(clwMaxMorphObjects);
  ClwParticleSet particleSets[clwParticleSetCount];
};

// Reads a .clw file into `model` (emptied first) and computes its polygon order and normals.
// Returns 1 when points and polygons were read, 0 when the file is missing, not a .clw file,
// too small, holds no points or polygons, or refers to points it does not hold.
int readClwModel(const std::u16string& path, ClwModel& model);
int readClwModel(const std::string& utf8Path, ClwModel& model);

// Parses a .clw file image already in memory; same results as readClwModel.
int parseClwModel(const uint8_t* data, std::size_t size, ClwModel& model);

// Frees every list of the model and leaves it empty; a model without points stays unchanged.
void releaseClwModel(ClwModel& model);

// The point index that corner `corner` (0..2) of a polygon stands for, after the rule that a
// negative index repeats the corner before it.
int32_t resolvedVertex(const ClwPolygon& polygon, int corner);

}  // namespace TLV
