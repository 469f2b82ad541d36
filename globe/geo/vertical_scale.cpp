// The vertical-scale terrain effect.
#include "globe/geo/vertical_scale.h"

#include <cmath>
#include <sstream>

#include "globe/geo/terrain_engine.h"

namespace geo {

namespace {
// Moves the vertex along the terrain's up vector by (scale - 1) times its own height, so a
// factor of 1 changes nothing and 2 doubles every height above the ellipsoid.
const char* kVertexFunction = R"(uniform float oe_vertscale_rex_scale;
void oe_vertscale_rex_vertex(inout vec4 VertexMODEL)
{
  vec3 up = normalize(vp_Normal);
  float elev = oe_terrain_getElevation();
  vec3 offset = up * elev * (oe_vertscale_rex_scale - 1.0);
  VertexMODEL += vec4(offset / VertexMODEL.w, 0.0);
})";
}  // namespace

VerticalScaleRex::VerticalScaleRex() { init(); }

VerticalScaleRex::~VerticalScaleRex() { scaleUniform = nullptr; }

// Makes a new uniform object, so it belongs before onInstall: an engine already holding the old
// one would no longer see setScale.
void VerticalScaleRex::init() {
  scaleUniform = new osg::Uniform(osg::Uniform::FLOAT, "oe_vertscale_rex_scale", 1);
  scaleUniform->set(scale);
}

void VerticalScaleRex::setScale(float value) {
  bool differs = std::isnan(value) || std::isnan(scale) || value != scale;
  // Setting the current value returns before scaleSet is touched, so setScale(1) on a new effect
  // still leaves the scale out of getConfig.
  if (!differs) return;
  scale = value;
  scaleSet = true;
  // The engine's state shares this uniform, so an installed effect follows without being installed
  // again.
  scaleUniform->set(scale);
}

void VerticalScaleRex::onInstall(TerrainEngine* engine) {
  if (!engine) return;
  engine->getOrCreateStateSet()->addUniform(scaleUniform.get());
  // Registered under the name onUninstall removes it by. With factor 3, a vertex 100 above the
  // ellipsoid is moved up by 200, to 300.
  engine->shaderComposer()->setFunction(vertexFunctionName(), ShaderComposer::Stage::VertexModel,
                                        2.0f, kVertexFunction);
}

void VerticalScaleRex::onUninstall(TerrainEngine* engine) {
  if (!engine || !engine->getStateSet()) return;
  engine->getStateSet()->removeUniform(scaleUniform.get());
  engine->shaderComposer()->removeFunction(vertexFunctionName());
}

Config VerticalScaleRex::getConfig() const {
  Config conf("vertical_scale");
  conf.remove("scale");
  if (scaleSet) {
    std::ostringstream v;
    // Default stream precision keeps six significant digits: 1.2345678 is saved as 1.23457.
    v << scale;
    conf.add("scale", v.str());
  }
  return conf;
}

}  // namespace geo
