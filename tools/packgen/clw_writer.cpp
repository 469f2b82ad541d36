// Writer of .clw model files: FORM/COBJ container, one chunk per kind, big-endian numbers
// except the stored normals and the particle records, which the format keeps little-endian.
#include "tools/packgen/clw_writer.h"

#include <cstring>

#include "platform/file_io.h"

namespace packtools {
namespace {

// Serialises a model into one byte vector and writes that to disk. The put helpers append to the
// vector they are given; encodeClwModel gathers each chunk's records in `payload`, appends them
// with tag and sizes to `body`, and adds the FORM header last, when the total size is known.
// Chunks follow in the order points, polygons, textures, animation frames, particles. `payload` is
// shared by the chunks, so it has to be cleared before each new one.
void put32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v >> 24));
  out.push_back(uint8_t(v >> 16));
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}
void putFloat(std::vector<uint8_t>& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  put32(out, bits);
}
// Copies the float in the host's own byte order, which is little-endian on a little-endian
// machine.
void putFloatLe(std::vector<uint8_t>& out, float f) {
  uint8_t bytes[4];
  std::memcpy(bytes, &f, 4);
  out.insert(out.end(), bytes, bytes + 4);
}
void putTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// The first size counts the payload alone, without the tag and the two size fields. `tag` must
// have at least four characters.
void putChunk(std::vector<uint8_t>& out, const char* tag, uint32_t recordSize,
              const std::vector<uint8_t>& payload) {
  putTag(out, tag);
  put32(out, uint32_t(payload.size()));
  put32(out, recordSize);
  out.insert(out.end(), payload.begin(), payload.end());
}

void putPoints(std::vector<uint8_t>& out, const std::vector<TLV::ClwPoint>& points) {
  for (const TLV::ClwPoint& p : points) {
    putFloat(out, p.x);
    putFloat(out, p.y);
    putFloat(out, p.z);
  }
}

}  // namespace

std::vector<uint8_t> encodeClwModel(const ClwWriteModel& model) {
  std::vector<uint8_t> body;
  std::vector<uint8_t> payload;
  putPoints(payload, model.points);
  putChunk(body, "PNTS", 12, payload);

  payload.clear();
  if (model.form == ClwPolygonForm::Pols) {
    // The fields add up to 80 bytes: 12 for vertices, 12 for the texture index between two zero
    // words, 24 of zeros, 8 for colour and 24 for texture coordinates.
    const uint32_t recordSize = 80;
    for (const ClwWritePolygon& p : model.polygons) {
      for (int i = 0; i < 3; ++i) put32(payload, uint32_t(p.vertex[i]));
      put32(payload, 0);
      put32(payload, uint32_t(p.textureIndex));
      put32(payload, 0);
      payload.insert(payload.end(), 24, 0);
      put16(payload, p.red);
      put16(payload, p.green);
      put16(payload, p.blue);
      put16(payload, 0);
      for (float t : p.texCoords) putFloat(payload, t);
    }
    // A record of 0xFF bytes closes the list, so the chunk holds one record more than there are
    // polygons.
    payload.insert(payload.end(), recordSize, 0xFF);
    putChunk(body, "POLS", recordSize, payload);
  } else {
    const bool normals = model.form == ClwPolygonForm::Pol2WithNormals;
    // 6 bytes of vertices, 2 of texture index, 24 of coordinates and 4 of colour make 36; nine
    // normal components add another 36.
    const uint32_t recordSize = normals ? 72 : 36;
    for (const ClwWritePolygon& p : model.polygons) {
      // Indices are narrowed to 16 bits here, and 65,535 has the same bytes as the end mark, so a
      // POL2 model must keep its vertex indices below that.
      for (int i = 0; i < 3; ++i) put16(payload, uint16_t(int16_t(p.vertex[i])));
      put16(payload, uint16_t(int16_t(p.textureIndex)));
      for (float t : p.texCoords) putFloat(payload, t);
      payload.push_back(p.red);
      payload.push_back(p.green);
      payload.push_back(p.blue);
      payload.push_back(0);
      // The format stores the normals pointing inwards.
      if (normals)
        for (float n : p.vertexNormals) putFloatLe(payload, -n);
    }
    std::vector<uint8_t> endMark(recordSize, 0);
    // The end mark differs from that of POLS: just the first vertex index is -1, and the remaining
    // bytes are zero.
    endMark[0] = endMark[1] = 0xFF;
    payload.insert(payload.end(), endMark.begin(), endMark.end());
    putChunk(body, "POL2", recordSize, payload);
  }

  for (const std::string& name : model.textureNames) {
    std::vector<uint8_t> record(TLV::clwTextureRecordSize, 0);
    std::size_t length = name.size();
    // Long names are cut so that at least one zero byte ends the name inside its fixed-size
    // record.
    if (length > record.size() - TLV::clwTextureNameOffset - 1)
      length = record.size() - TLV::clwTextureNameOffset - 1;
    std::memcpy(record.data() + TLV::clwTextureNameOffset, name.data(), length);
    putTag(body, "TIMG");
    // This chunk is written by hand because its size also covers the extra zero word that stands
    // before the record.
    put32(body, uint32_t(4 + record.size()));
    put32(body, uint32_t(record.size()));
    put32(body, 0);
    body.insert(body.end(), record.begin(), record.end());
  }

  for (const ClwWriteFrame& frame : model.frames) {
    payload.clear();
    put32(payload, frame.object);
    put32(payload, frame.frame);
    put32(payload, frame.frameCount);
    put32(payload, frame.durationMs);
    putPoints(payload, frame.points);
    // The record size of 12 describes the points; the four leading words come on top, so a frame
    // of 10 points has a payload of 136 bytes.
    putChunk(body, "ANIM", 12, payload);
  }

  if (!model.particleSets.empty()) {
    payload.clear();
    // Sets beyond the format's limit are dropped without a message.
    std::size_t count = model.particleSets.size() < TLV::clwParticleSetCount
                            ? model.particleSets.size()
                            : TLV::clwParticleSetCount;
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(model.particleSets.data());
    payload.insert(payload.end(), raw, raw + count * sizeof(TLV::ClwParticleSet));
    putChunk(body, "PART", sizeof(TLV::ClwParticleSet), payload);
  }

  std::vector<uint8_t> file;
  putTag(file, "FORM");
  // The size covers the whole file: the body plus 12 bytes for both tags and this field.
  put32(file, uint32_t(body.size() + 12));
  putTag(file, "COBJ");
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

bool writeClwModel(const std::string& path, const ClwWriteModel& model) {
  std::vector<uint8_t> image = encodeClwModel(model);
  return platform::writeFileSafely(path, image.data(), image.size());
}

}  // namespace packtools
