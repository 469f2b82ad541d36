// Building the line bodies of the line-style slots as scene styles. A rebuilt body replaces the
// cached implementation of the previous one; the route curves that pointed at it are emptied so
// that the next frame draws them with the new bodies.
#include "routes/line_bodies.h"

#include <cmath>
#include <string>

#include "animation/route_line.h"
#include "model/line_styles.h"
#include "model/project_settings.h"
#include "routes/route_objects.h"
#include "scene/itinerary.h"

namespace {

using Style = TLV::Itinerary::Style;
using Body = TLV::Itinerary::StyleImplementation;

// Tables of the route drawing: own colours (first and second object kind), whole-route colour
// (first and second).
enum BodySet { ownFirst = 0, ownSecond = 1, wholeFirst = 2, wholeSecond = 3 };

const char* const kLineTextureNames[33] = {
    "monochrome", "bamboo", "beads", "brownfabric", "brownwood", "checkeredfabric",
    "coloredleaves", "crackeddesert", "crazy", "darkwood", "flowers", "foil", "greentablecloth",
    "leopard", "marble", "metal", "naturalfabric", "redbrick", "sharpstones", "spotty", "stones",
    "swirlyleaves", "tile", "weird", "weird2", "yellowflowers", "rail", "road", "track_car",
    "track_motorcycle", "footprints", "shoetracks_man", "shoetracks_woman"};

const char* const kLineObjectNames[22] = {
    "2d_arrow01", "2d_arrow02", "2d_arrow03", "2d_waypoint01", "2d_waypoint02", "2d_waypoint03",
    "ball", "cube", "cubehole", "ticktack", "donut", "pyramide", "quader", "handleft",
    "handright", "pin", "pin2", "pylon", "sonnenschirm", "target2", "yarrow", "zarrow"};

void applyShininess(Style& s, int16_t value) {
  auto rgb = [](float* c, float v) { c[0] = c[1] = c[2] = v; };
  switch (value) {
    case 0: rgb(s.diffuseColor, 0.8f); rgb(s.ambientColor, 0.4f); rgb(s.specularColor, 0.0f);
      s.shininess = 0.0f; break;
    case 1: rgb(s.diffuseColor, 0.8f); rgb(s.ambientColor, 0.4f); rgb(s.specularColor, 1.0f);
      s.shininess = 64.0f; break;
    case 2: rgb(s.diffuseColor, 1.0f); rgb(s.ambientColor, 0.3f); rgb(s.specularColor, 2.0f);
      s.shininess = 64.0f; break;
    default: break;  // the Style defaults
  }
}

void applyTexture(Style& s, int16_t texture) {
  s.textures.assign(3, std::string());
  if (texture <= 0 || texture >= 33) return;
  const std::string base = std::string("textures/") + kLineTextureNames[texture];
  s.textures = {base + "_d.png", base + "_s.png", base + "_n.png"};
}

void dropDrawnCurves();

// Replaces one table entry with the implementation of `style` under `key`. Styles that differ
// only in their pattern (colours, dashes) are equal in the style cache, so the old
// implementation is given up first, after the route curves that drew with it: otherwise the
// new look would find the old one and the edit would show only after the project is opened
// again.
void store(Body*& entry, const Style& style, int32_t key) {
  if (entry) {
    dropDrawnCurves();
    TLV::releaseStyleImplementation(entry);
    entry = nullptr;
  }
  entry = TLV::getStyleImplementation(style, key);
}

void release(Body*& entry) {
  if (entry) TLV::releaseStyleImplementation(entry);
  entry = nullptr;
}

Style tubeStyle(const LineStyle& ls) {
  Style s;
  applyShininess(s, ls.body.shininess);
  applyTexture(s, ls.body.texture);
  switch (ls.body.shape) {
    case 1: s.curveSegments = 3; s.rotationY = 90; break;
    case 2: s.curveSegments = 4; s.rotationY = -45; break;
    case 3: s.curveSegments = 6; break;
    case 4: s.curveSegments = 14; s.flatShading = 0; break;
    default: s.curveSegments = 1; break;  // flat, also for a damaged shape value
  }
  s.heightScale = static_cast<uint16_t>(ls.body.height) / 1000.0f;
  s.widthScale = static_cast<uint16_t>(ls.body.width) / 1000.0f;
  if (ls.body.texture > 0) {
    s.uvScale[0] = 0.1f;
    s.uvScale[1] = 1.0f;
  } else {
    const double d = static_cast<uint16_t>(ls.spacing);
    const double v = d <= 500 ? 31.622776601683793 - std::sqrt(d) + 0.1
                              : std::pow((500 - (d - 500)) / 500, 2) * 9.35209679 + 0.01;
    s.uvScale[0] = s.uvScale[1] = static_cast<float>(v);
  }
  s.alpha = 1.0f;
  s.liftOffset = 0.0f;
  return s;
}

Style objectStyle(const LineStyleProfile& group) {
  Style s;
  applyShininess(s, group.shininess);
  applyTexture(s, group.texture);
  s.curveSegments = 0;
  const int16_t model = (group.shape >= 0 && group.shape < 22) ? group.shape : 0;
  const std::string name = kLineObjectNames[model];
  s.modelFile = routeGraphicsFolder + "itinerary/objects/" + name + "/" + name + ".clw";
  s.rotationY = 0;
  s.rotationX = 0;
  s.rotationZ = 180;
  s.heightScale = static_cast<uint16_t>(group.height) / 1000.0f;
  s.widthScale = static_cast<uint16_t>(group.width) / 1000.0f;
  s.alpha = 1.0f;
  s.liftOffset = 0.0f;
  return s;
}

// Builds one variant of a body index into two tables.
void buildVariant(int32_t index, bool wholeRoute) {
  if (index < 0 || index >= 500) return;
  const LineStyle ls = readLineStyle(index % 50);
  const uint32_t colourA = wholeRoute ? projectSettings.lineProgressionColor : ls.color1;
  const uint32_t colourB = wholeRoute ? projectSettings.lineProgressionColor : ls.color2;
  const int16_t pattern = wholeRoute ? 0 : ls.dash;
  const int32_t firstId = index + (wholeRoute ? 2001 : 1);
  const int32_t secondId = index + (wholeRoute ? 3001 : 1001);
  const int32_t key = index + (wholeRoute ? 1000 : 0);
  Body*& first = lineBodies[wholeRoute ? wholeFirst : ownFirst][index];
  Body*& second = lineBodies[wholeRoute ? wholeSecond : ownSecond][index];
  auto finish = [&](Style& s, int32_t id) {
    s.patternColorA = colourA;
    s.patternColorB = colourB;
    s.patternKind = pattern;
    s.plainWhite = ls.bodyKind;
    s.styleId = id;
  };
  if (ls.bodyKind == 0) {
    Style s = tubeStyle(ls);
    finish(s, firstId);
    store(first, s, key);
    release(second);
    return;
  }
  Style a = objectStyle(ls.object1);
  finish(a, firstId);
  store(first, a, key);
  Style b = objectStyle(ls.object2);
  finish(b, secondId);
  store(second, b, key);
}

// Route curves may still point at replaced bodies: empty them so the next frame rebuilds them.
void dropDrawnCurves() {
  for (TLV::Itinerary* route : routeItineraries)
    if (route) route->clearCurve();
  resetRouteSamplesBuilt();
}

bool slotUsed(int32_t slot) { return projectSettings.lineStyleUsed[slot] == 1; }

}  // namespace

void buildDefaultLineBody() {
  const LineStyle slot0 = readLineStyle(0);
  for (int32_t r = 0; r < 10; ++r) {
    Style s;
    s.textures.assign(3, std::string());
    for (int k = 0; k < 3; ++k) {
      s.diffuseColor[k] = 1.0f;
      s.ambientColor[k] = 1.0f;
      s.specularColor[k] = 0.0f;
      s.emissionColor[k] = 0.0f;
    }
    s.shininess = 0.0f;
    s.alpha = 1.0f;
    s.patternColorA = 0xffffffff;
    s.patternColorB = 0xff000000;
    s.patternKind = 3;
    s.plainWhite = 0;
    if (projectSettings.mountainsOn == 1) {
      s.curveSegments = 4;
      s.rotationY = -45;
    } else {
      s.curveSegments = 1;
    }
    s.flatShading = 1;
    if (projectSettings.easyAssistMode == 1) {
      s.heightScale = s.widthScale = projectSettings.easyAssistLineSize / 1000.0f;
    } else {
      s.heightScale = static_cast<uint16_t>(slot0.body.height) / 1000.0f;
      s.widthScale = static_cast<uint16_t>(slot0.body.width) / 1000.0f;
    }
    s.uvScale[0] = s.uvScale[1] = 0.1f;
    s.liftOffset = 0.0f;
    s.styleId = 10000 + r;
    store(defaultLineBodies[r], s, 10000 + r);
  }
  dropDrawnCurves();
}

void buildSecondLineBody(int32_t bodyIndex) {
  if (bodyIndex == 0) buildDefaultLineBody();
  buildVariant(bodyIndex, false);
  dropDrawnCurves();
}

void buildLineBody(int32_t bodyIndex) {
  buildVariant(bodyIndex, true);
  dropDrawnCurves();
}

void rebuildLineStyleSlot(int32_t slot) {
  if (slot < 0 || slot >= kLineStyleSlots) return;
  if (slotUsed(slot)) {
    for (int32_t r = 0; r < 10; ++r) {
      buildSecondLineBody(slot + 50 * r);
      buildLineBody(slot + 50 * r);
    }
  } else if (slot == 0) {
    buildDefaultLineBody();
  }
}

void rebuildLineBodies() {
  for (int32_t slot = 0; slot < kLineStyleSlots; ++slot)
    if (slotUsed(slot))
      for (int32_t r = 0; r < 10; ++r) buildLineBody(slot + 50 * r);
}

void rebuildAllLineBodies() {
  for (int32_t slot = 0; slot < kLineStyleSlots; ++slot) {
    if (slotUsed(slot))
      for (int32_t r = 0; r < 10; ++r) {
        buildSecondLineBody(slot + 50 * r);
        buildLineBody(slot + 50 * r);
      }
    if (slot == 0 && !slotUsed(0)) buildDefaultLineBody();
  }
}
