// Writer of .clw model files for the content tools: turns points, coloured polygons, texture
// names, morph frames and particle sets into the big-endian chunk file that the program reads.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "scene/clw_model.h"

namespace packtools {

enum class ClwPolygonForm {
  Pols,            // 80-byte POLS records with 16-bit colours
  Pol2,            // 36-byte POL2 records, normals computed by the reader
  Pol2WithNormals  // 72-byte POL2 records carrying vertex normals
};

struct ClwWritePolygon {
  int32_t vertex[3] = {0, 0, 0};
  int32_t textureIndex = -1;
  float texCoords[6] = {0, 0, 0, 0, 0, 0};
  uint8_t red = 200, green = 200, blue = 200;
  float vertexNormals[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};  // outward, only for Pol2WithNormals
};

struct ClwWriteFrame {
  uint32_t object = 0;
  uint32_t frame = 0;
  uint32_t frameCount = 1;
  uint32_t durationMs = 1000;
  std::vector<TLV::ClwPoint> points;
};

struct ClwWriteModel {
  std::vector<TLV::ClwPoint> points;
  std::vector<ClwWritePolygon> polygons;
  std::vector<std::string> textureNames;
  std::vector<ClwWriteFrame> frames;
  std::vector<TLV::ClwParticleSet> particleSets;  // at most 20
  ClwPolygonForm form = ClwPolygonForm::Pol2;
};

// The complete file image of a model.
std::vector<uint8_t> encodeClwModel(const ClwWriteModel& model);

// Writes the model to a file (through a temporary file); false when it cannot be written.
bool writeClwModel(const std::string& path, const ClwWriteModel& model);

}  // namespace packtools
