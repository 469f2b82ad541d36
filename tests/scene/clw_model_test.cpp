// The .clw reader against files made by our writer: exact read-back, the header size limit,
// polygon order and normals, texture names, morph frames, particle sets and refused files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "scene/clw_model.h"
#include "tools/packgen/clw_writer.h"

namespace {

using packtools::ClwPolygonForm;
using packtools::ClwWriteModel;
using packtools::ClwWritePolygon;

// The six texture coordinates grow from the first vertex index, 0.125 * (i + a), so polygons with
// different first vertices carry different values. Multiples of 0.125 are exact in a float, which
// lets the tests compare them with EXPECT_EQ.
ClwWritePolygon polygon(int a, int b, int c, uint8_t r, uint8_t g, uint8_t bl, int texture = -1) {
  ClwWritePolygon p;
  p.vertex[0] = a;
  p.vertex[1] = b;
  p.vertex[2] = c;
  p.red = r;
  p.green = g;
  p.blue = bl;
  p.textureIndex = texture;
  for (int i = 0; i < 6; ++i) p.texCoords[i] = 0.125f * float(i + a);
  return p;
}

// A unit square in the xy plane, two triangles, plus an apex above it.
ClwWriteModel squareModel(ClwPolygonForm form) {
  // Point 4, the apex, is used by neither triangle here; tests that need a face out of the plane
  // add one with index 4. Valid indices are 0 to 4, and the refusal test relies on 5 being the
  // first one outside.
  ClwWriteModel m;
  m.form = form;
  m.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 2}};
  m.polygons = {polygon(0, 1, 2, 10, 20, 30), polygon(0, 2, 3, 40, 50, 60)};
  return m;
}

// The result is 1 when the image was read and 0 when it was refused. The model is passed in rather
// than created here because some tests look at what a refused read does to earlier contents.
int parse(const std::vector<uint8_t>& image, TLV::ClwModel& model) {
  return TLV::parseClwModel(image.data(), image.size(), model);
}

// The size is stored big-endian in bytes 4 to 7, straight after the four-byte chunk name: 113
// becomes 00 00 00 71.
void setSizeField(std::vector<uint8_t>& image, uint32_t size) {
  image[4] = uint8_t(size >> 24);
  image[5] = uint8_t(size >> 16);
  image[6] = uint8_t(size >> 8);
  image[7] = uint8_t(size);
}

TEST(ClwModel, ModelWithStoredNormalsReadsBackExactly) {
  ClwWriteModel m = squareModel(ClwPolygonForm::Pol2WithNormals);
  // The textured polygon goes last on purpose. Sorting by texture, as the POLS test below expects,
  // would move it to the front, so the order check further down would notice a sort here.
  m.polygons.push_back(polygon(0, 1, 4, 255, 0, 0, 1));
  // The nine values run from -0.3 to 0.5 and do not form unit vectors. A reader that normalised
  // them or computed its own normals could not return the same numbers.
  for (ClwWritePolygon& p : m.polygons)
    for (int i = 0; i < 9; ++i) p.vertexNormals[i] = 0.1f * float(i) - 0.3f;
  m.textureNames = {"wood.png", "metal.png"};
  TLV::ClwModel model;
  ASSERT_EQ(parse(packtools::encodeClwModel(m), model), 1);
  // The size checks before each loop are assertions, since the loops index both vectors and a
  // shorter result would be read past its end.
  ASSERT_EQ(model.points.size(), m.points.size());
  for (size_t i = 0; i < m.points.size(); ++i) {
    EXPECT_EQ(model.points[i].x, m.points[i].x);
    EXPECT_EQ(model.points[i].y, m.points[i].y);
    EXPECT_EQ(model.points[i].z, m.points[i].z);
  }
  EXPECT_TRUE(model.hasStoredNormals);
  EXPECT_EQ(model.polygonCount, 3);
  ASSERT_EQ(model.polygons.size(), 3u);
  // Stored normals keep the file's polygon order.
  for (size_t i = 0; i < 3; ++i) {
    const TLV::ClwPolygon& got = model.polygons[i];
    const ClwWritePolygon& want = m.polygons[i];
    for (int k = 0; k < 3; ++k) EXPECT_EQ(got.vertex[k], want.vertex[k]);
    EXPECT_EQ(got.textureIndex, want.textureIndex);
    EXPECT_EQ(got.reserved0, -1);
    EXPECT_EQ(got.red, want.red);
    EXPECT_EQ(got.green, want.green);
    EXPECT_EQ(got.blue, want.blue);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(got.texCoords[k], want.texCoords[k]);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(got.vertexNormals[k], want.vertexNormals[k]);
  }
  ASSERT_EQ(model.textures.size(), 2u);
  EXPECT_EQ(model.textures[0].fileName, "wood.png");
  EXPECT_EQ(model.textures[1].fileName, "metal.png");
}

TEST(ClwModel, SameModelWithoutNormalsIsSortedAndGetsComputedNormals) {
  ClwWriteModel m = squareModel(ClwPolygonForm::Pol2);
  // Brighter first in the file; the reader places the darker polygon first.
  std::swap(m.polygons[0], m.polygons[1]);
  TLV::ClwModel model;
  ASSERT_EQ(parse(packtools::encodeClwModel(m), model), 1);
  EXPECT_FALSE(model.hasStoredNormals);
  ASSERT_EQ(model.polygons.size(), 2u);
  EXPECT_EQ(model.polygons[0].red, 10);
  EXPECT_EQ(model.polygons[1].red, 40);
  // Counter-clockwise seen from +z: the cross product points up, the format's normal down.
  for (const TLV::ClwPolygon& p : model.polygons) {
    // For the triangle (0,0,0), (1,0,0), (1,1,0) the edges give (1,0,0) x (1,1,0) = (0,0,1); the
    // reader's normal is the opposite, (0,0,-1).
    EXPECT_FLOAT_EQ(p.faceNormal[0], 0.0f);
    EXPECT_FLOAT_EQ(p.faceNormal[1], 0.0f);
    EXPECT_FLOAT_EQ(p.faceNormal[2], -1.0f);
    // Vertex normals are three xyz triples in a row, so 3 * k + 2 picks elements 2, 5 and 8, the z
    // of each corner. On these flat faces they equal the face normal.
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(p.vertexNormals[3 * k + 2], -1.0f);
  }
}

TEST(ClwModel, PolsRecordsConvertAndSortByTextureThenColour) {
  ClwWriteModel m = squareModel(ClwPolygonForm::Pols);
  m.textureNames = {"a.png", "b.png"};
  // The file order matches neither sort key, and the two polygons with texture 1 are stored with
  // the brighter one first, so both the texture order and the colour order have to be produced by
  // the reader.
  m.polygons = {polygon(0, 1, 2, 90, 90, 90, -1), polygon(0, 2, 3, 5, 5, 5, 1),
                polygon(1, 2, 4, 50, 60, 70, 0), polygon(0, 1, 4, 1, 2, 3, 1)};
  TLV::ClwModel model;
  ASSERT_EQ(parse(packtools::encodeClwModel(m), model), 1);
  // POLS counts its end mark as a record.
  EXPECT_EQ(model.polygonCount, 5);
  ASSERT_EQ(model.polygons.size(), 4u);
  // Texture indices come out in falling order, which puts the untextured polygon (-1) last; within
  // texture 1 the darker red 1 precedes 5.
  const int expectedTextures[] = {1, 1, 0, -1};
  const int expectedRed[] = {1, 5, 50, 90};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(model.polygons[size_t(i)].textureIndex, expectedTextures[i]) << i;
    EXPECT_EQ(model.polygons[size_t(i)].red, expectedRed[i]) << i;
  }
  EXPECT_EQ(model.polygons[2].vertex[2], 4);
  EXPECT_EQ(model.polygons[2].green, 60);
  // This polygon starts at vertex 1, so its last coordinate is 0.125 * (5 + 1) = 0.75. It shows
  // that the coordinates moved together with their polygon during the sort.
  EXPECT_EQ(model.polygons[2].texCoords[5], 0.125f * 6);
}

TEST(ClwModel, SizeFieldMustExceedOneHundredAndTwelve) {
  std::vector<uint8_t> image = packtools::encodeClwModel(squareModel(ClwPolygonForm::Pol2));
  TLV::ClwModel model;
  // The image bytes stay the same between the two calls apart from this field, so the field alone
  // decides: 112 is refused and 113 is the smallest value accepted.
  setSizeField(image, 112);
  EXPECT_EQ(parse(image, model), 0);
  setSizeField(image, 113);
  EXPECT_EQ(parse(image, model), 1);
  // The copy is taken while the size field holds the accepted 113, so the refusal can come only
  // from the changed form byte.
  std::vector<uint8_t> wrongForm = image;
  wrongForm[8] = 'X';
  EXPECT_EQ(parse(wrongForm, model), 0);
  // A refused header leaves the model as it was.
  EXPECT_EQ(model.points.size(), 5u);
}

TEST(ClwModel, TextureNamesLoseTheirFolderPart) {
  // Backslash, slash and colon all end a folder part. A separator at the very start is not cut,
  // which is why "/rooted.png" keeps its slash.
  struct Case {
    const char* stored;
    const char* read;
  } cases[] = {{"C:\\models\\tex\\wood.png", "wood.png"},
               {"textures/stone.bmp", "stone.bmp"},
               {"D:sky.jpg", "sky.jpg"},
               {"/rooted.png", "/rooted.png"},
               {"plain.png", "plain.png"}};
  // No polygon of this model refers to a texture, yet the names are still read, in the order they
  // were stored.
  ClwWriteModel m = squareModel(ClwPolygonForm::Pol2);
  for (const Case& c : cases) m.textureNames.push_back(c.stored);
  TLV::ClwModel model;
  ASSERT_EQ(parse(packtools::encodeClwModel(m), model), 1);
  ASSERT_EQ(model.textures.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(model.textures[i].fileName, cases[i].read) << cases[i].stored;
}

TEST(ClwModel, NegativeIndicesRepeatTheVertexBefore) {
  ClwWriteModel m = squareModel(ClwPolygonForm::Pols);
  // The first polygon stores one real index followed by two negative ones, so its corners resolve
  // to 2, 2, 2. The second is an ordinary triangle of the same colour.
  m.polygons = {polygon(2, -1, -1, 1, 1, 1), polygon(0, 1, 3, 1, 1, 1)};
  TLV::ClwModel model;
  ASSERT_EQ(parse(packtools::encodeClwModel(m), model), 1);
  // The polygon is looked up by its stored -1 and not by position, because the reader may reorder
  // polygons. The -1 stays in the data, so code that needs a point index has to go through
  // resolvedVertex.
  const TLV::ClwPolygon* degenerate = nullptr;
  for (const TLV::ClwPolygon& p : model.polygons)
    if (p.vertex[1] == -1) degenerate = &p;
  ASSERT_NE(degenerate, nullptr);
  for (int corner = 0; corner < 3; ++corner) EXPECT_EQ(TLV::resolvedVertex(*degenerate, corner), 2);
  // Three equal corners have no area and their cross product is zero, so there is no direction to
  // normalise. The expected result is the fixed value -1 in each component.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(degenerate->faceNormal[k], -1.0f);
}

TEST(ClwModel, MorphFramesKeepTheirKeysAndOutOfRangeFramesAreDropped) {
  ClwWriteModel m = squareModel(ClwPolygonForm::Pol2);
  std::vector<TLV::ClwPoint> moved = m.points;
  for (TLV::ClwPoint& p : moved) p.z += 1;
  // Each entry gives object, frame, frame count, duration and points. Object 50 and frame 600 are
  // out of range; had the latter been taken, object 0 would show its 100 ms instead of 1500.
  m.frames = {{0, 0, 2, 1500, m.points}, {0, 1, 2, 1500, moved}, {3, 0, 1, 250, moved},
              {50, 0, 1, 100, moved}, {0, 600, 2, 100, moved}};
  TLV::ClwModel model;
  ASSERT_EQ(parse(packtools::encodeClwModel(m), model), 1);
  EXPECT_EQ(model.textures.size(), 0u);
  ASSERT_EQ(model.morphObjects[0].frames.size(), 2u);
  EXPECT_EQ(model.morphObjects[0].frameCount, 2);
  EXPECT_EQ(model.morphObjects[0].durationMs, 1500);
  // The apex lies at z = 2 and the moved copy adds 1, so frame 1 holds 3 at point 4.
  EXPECT_EQ(model.morphObjects[0].frames[1][4].z, 3.0f);
  EXPECT_EQ(model.morphObjects[3].durationMs, 250);
  ASSERT_EQ(model.morphObjects[3].frames.size(), 1u);
}

TEST(ClwModel, ParticleSetsReadAsStoredWithTheirMemoryFieldsReset) {
  ClwWriteModel m = squareModel(ClwPolygonForm::Pol2);
  TLV::ClwParticleSet set;
  // Filling the struct with a nonzero byte makes the reset visible: fields the reader must clear
  // start as 0x5A, so the later checks for -1 and 0 cannot pass on values that were merely copied.
  std::memset(&set, 0x5A, sizeof set);
  set.preset = 3;
  set.scale = 2.5f;
  set.textureTile = 7;
  set.emitter[0] = 1;
  set.emitter[1] = 2;
  set.emitter[2] = 3;
  TLV::ClwParticleSet silent = set;
  silent.preset = -1;
  m.particleSets = {set, silent};
  TLV::ClwModel model;
  ASSERT_EQ(parse(packtools::encodeClwModel(m), model), 1);
  EXPECT_EQ(model.particleSets[0].preset, 3);
  EXPECT_EQ(model.particleSets[0].scale, 2.5f);
  EXPECT_EQ(model.particleSets[0].textureTile, 7);
  EXPECT_EQ(model.particleSets[0].emitter[2], 3.0f);
  EXPECT_EQ(model.particleSets[0].reserved16, -1);
  for (uint8_t b : model.particleSets[0].cleared28) EXPECT_EQ(b, 0);
  EXPECT_EQ(model.particleSets[1].preset, -1);
  // Two sets were written, so slot 2 got nothing from the file and has to show the same -1 as the
  // set stored without a preset.
  EXPECT_EQ(model.particleSets[2].preset, -1);
}

TEST(ClwModel, FilesWithoutPointsOrPolygonsOrWithStrayIndicesAreRefused) {
  TLV::ClwModel model;
  // A good read comes first so the model holds data. The empty points after the next refusal then
  // prove a release, unlike a refused header, which leaves the earlier contents in place.
  ASSERT_EQ(parse(packtools::encodeClwModel(squareModel(ClwPolygonForm::Pol2)), model), 1);
  ClwWriteModel noPolygons = squareModel(ClwPolygonForm::Pol2);
  noPolygons.polygons.clear();
  EXPECT_EQ(parse(packtools::encodeClwModel(noPolygons), model), 0);
  EXPECT_TRUE(model.points.empty());  // released
  ClwWriteModel stray = squareModel(ClwPolygonForm::Pol2);
  // With five points the highest valid index is 4, so 5 is the smallest stray index.
  stray.polygons[1].vertex[2] = 5;
  EXPECT_EQ(parse(packtools::encodeClwModel(stray), model), 0);
  EXPECT_EQ(TLV::readClwModel(std::u16string(u"/nonexistent/model.clw"), model), 0);
}

TEST(ClwModel, WriterOutputReadsBackThroughTheFile) {
  std::string path = std::string(TLV_TEST_OUTPUT_DIR) + "/scene";
  // The command's result is not looked at; if the folder could not be made, the assertion on
  // writing the file stops the test.
  std::system(("mkdir -p " + path).c_str());
  path += "/square.clw";
  ASSERT_TRUE(packtools::writeClwModel(path, squareModel(ClwPolygonForm::Pol2)));
  TLV::ClwModel model;
  ASSERT_EQ(TLV::readClwModel(path, model), 1);
  EXPECT_EQ(model.polygons.size(), 2u);
  TLV::releaseClwModel(model);
  EXPECT_TRUE(model.points.empty());
  EXPECT_TRUE(model.polygons.empty());
}

}  // namespace

#include "tools/packgen/starter_models.h"

namespace {

// The scene turns a model by 270 degrees about x: file (x, y, z) becomes (x, z, -y).
TLV::ClwPoint toScene(const TLV::ClwPoint& p) { return {p.x, p.z, -p.y}; }

TEST(ClwModel, ContentModelsStandUprightWithOutwardNormals) {
  // The box spans z 0 to 2 around (0,0,1) and the cylinder z 0 to 3 at x = 5, which gives the
  // expected height range of 0 to 3.
  packtools::MeshBuilder mesh;
  mesh.box({0, 0, 1}, {2, 4, 2}, {200, 0, 0});
  mesh.cylinder({5, 0, 0}, {5, 0, 3}, 1, 0.5f, 12, {0, 200, 0});
  TLV::ClwModel model;
  std::vector<uint8_t> image = packtools::encodeClwModel(mesh.toClw());
  ASSERT_EQ(TLV::parseClwModel(image.data(), image.size(), model), 1);
  float minZ = 1e9f, maxZ = -1e9f;
  for (const TLV::ClwPoint& p : model.points) {
    minZ = std::min(minZ, toScene(p).z);
    maxZ = std::max(maxZ, toScene(p).z);
  }
  EXPECT_FLOAT_EQ(minZ, 0.0f);
  EXPECT_FLOAT_EQ(maxZ, 3.0f);
  for (const TLV::ClwPolygon& poly : model.polygons) {
    TLV::ClwPoint c{0, 0, 0};
    for (int k = 0; k < 3; ++k) {
      // Corners go through resolvedVertex because a stored index may be negative, and that would
      // wrap to a huge size_t.
      TLV::ClwPoint p = toScene(model.points[size_t(TLV::resolvedVertex(poly, k))]);
      c.x += p.x / 3;
      c.y += p.y / 3;
      c.z += p.z / 3;
    }
    // The turn is a pure rotation without a shift, so the same function serves for normals and for
    // points.
    TLV::ClwPoint n = toScene({poly.faceNormal[0], poly.faceNormal[1], poly.faceNormal[2]});
    // Centre of the solid the face belongs to.
    TLV::ClwPoint centre = c.x > 2.5f ? TLV::ClwPoint{5, 0, 1.5f} : TLV::ClwPoint{0, 0, 1};
    // Both solids are convex, so a face points outward exactly when its normal has a positive dot
    // product with the vector from the solid's centre to the face. For the box top that is (0,0,1)
    // . (0,0,1) = 1. The test at x = 2.5 separates the solids, as the box ends at x = 1 and the
    // cylinder starts at 4.
    float outward = n.x * (c.x - centre.x) + n.y * (c.y - centre.y) + n.z * (c.z - centre.z);
    EXPECT_GT(outward, 0.0f);
  }
}

}  // namespace
