// Terrain shading. The composer's main body colours a fragment from the map layers, lights it
// with a plain diffuse term and then calls the final functions; the ground function here keeps
// the map colour from before that lighting and replaces the result with the atmosphere's
// ground model: sunlight through the air, inscatter, the night side with city lights, and the
// overlays drawn over all of it.
#include "globe/terrain_shading.h"

#include <osg/CullFace>
#include <osg/Material>

#include <fstream>

#include "globe/earth.h"
#include "globe/geo/shader_composer.h"
#include "globe/geo/terrain_engine.h"
#include "globe/sky/atmosphere.h"
#include "globe/sky/sky_resources.h"

namespace terrain_shading {

namespace {

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

// Vertex side of the city, boundary and light overlays: nothing to pass but the map's own
// texture coordinate, which the composer already hands on.
const char* kCitiesSetup = R"(
void CitiesBoundariesLights_setup(inout vec4 VertexVIEW) {}
)";

// Reads the city, boundary and light layer "CBLM" (red: city lights, green: boundaries, blue:
// city names), which the terrain binds beside the drawn layers under its own sampler, and sets
// the globals the ground function blends in. A layer uniform of 16 (or -1) means that overlay
// is off; the identity in cblmMat tells that the layer is bound at all (without the package the
// sampler would read the base map). The colour itself is left as it is.
const char* kCitiesApply = R"(
uniform int Citylights_layer;
uniform int Boundaries_layer;
uniform int Citynames_layer;
uniform int Boundaries_land;
uniform int Boundaries_meer;
uniform vec4 Boundaries_color;
uniform vec4 Citynames_color;
uniform vec4 Citylights_color;
uniform sampler2D textureCitiesBoundariesLightsLayer;
uniform mat4 cblmMat;
vec3 city_lights = vec3(0.0);
vec4 boundaryColor = vec4(0.0);
vec4 citynameColor = vec4(0.0);
bool overlayOn(int layer) { return layer >= 0 && layer < 16; }
uniform bool reflection;
void CitiesBoundariesLights_apply(inout vec4 color) {
  // The ocean's mirror pass draws only the sky and the clouds above the sea.
  if (reflection) discard;
  if (cblmMat[3][3] < 0.5) return;
  bool lights = overlayOn(Citylights_layer);
  bool borders = overlayOn(Boundaries_layer) && (Boundaries_land != 0 || Boundaries_meer != 0);
  bool names = overlayOn(Citynames_layer);
  if (!lights && !borders && !names) return;
  vec4 o = texture2D(textureCitiesBoundariesLightsLayer, (cblmMat * vec4(tlv_uv, 0.0, 1.0)).st);
  if (lights) city_lights = o.r * Citylights_color.rgb * Citylights_color.a;
  if (borders) boundaryColor = vec4(Boundaries_color.rgb, o.g * Boundaries_color.a);
  if (names) citynameColor = vec4(Citynames_color.rgb, o.b * Citynames_color.a);
}
)";

// Without the ground model (no atmosphere tables) the overlays are laid over the map colour
// here, after the overlay layer was read.
const char* kCitiesBlend = R"(
void CitiesBoundariesLights_blend(inout vec4 color) {
  color.rgb = mix(color.rgb, boundaryColor.rgb, boundaryColor.a);
  color.rgb = mix(color.rgb, citynameColor.rgb, citynameColor.a);
}
)";

// Eye-space position for the shadow lookup of the receivers.
const char* kShadowSetup = R"(
varying vec4 shadow_eyePos;
void shadow_setup(inout vec4 VertexVIEW) { shadow_eyePos = VertexVIEW; }
)";

// The shadow amount: only while the shadow technique draws receivers ("shadow_pass" 1) do its
// maps hold anything; otherwise the ground is unshadowed. Two maps from the sun: the objects'
// depth map, and the clouds' map, whose colour alpha is the cover of the cloud tops and whose
// depth tells whether the cloud lies between the sun and the ground.
const char* kShadowApply = R"(
uniform int shadow_pass;
uniform mat4 shadow_transform;
uniform mat4 clouds_shadow_transform;
uniform sampler2DShadow osgShadow_shadowTextureD;
uniform sampler2D cloudsShadowTextureC;
uniform sampler2DShadow cloudsShadowTextureD;
uniform vec2 osgShadow_ambientBias;
uniform float step_w;
uniform float step_h;
varying vec4 shadow_eyePos;
// Map coordinates of the fragment in a shadow map, or w < 0 where the map has nothing to say.
vec4 shadowMapCoord(mat4 toMap) {
  vec4 c = toMap * shadow_eyePos;
  if (c.w <= 0.0) return vec4(0.0, 0.0, 0.0, -1.0);
  c /= c.w;
  // The map covers the casters' box; ground beyond its far plane compares just in front of
  // depth 1, so the cleared map (depth 1) reads lit there without rounding speckles.
  // A texel's margin at the edges: the filtered lookup there would mix in the border (depth 0).
  vec2 margin = vec2(step_w, step_h);
  if (any(lessThan(c.xy, margin)) || any(greaterThan(c.xy, 1.0 - margin)) || c.z < 0.0)
    return vec4(0.0, 0.0, 0.0, -1.0);
  c.z = min(c.z, 0.9999);
  return vec4(c.xyz, 1.0);
}
float shadow_apply(inout vec4 color) {
  if (shadow_pass != 1) return 0.0;
  // The project's shadow intensity (0 ... 100) arrives as (intensity / 50, 0.5).
  float strength = clamp(osgShadow_ambientBias.x * osgShadow_ambientBias.y, 0.0, 1.0);
  float objects = 0.0, clouds = 0.0;
  vec4 c = shadowMapCoord(shadow_transform);
  if (c.w > 0.0) objects = 1.0 - shadow2D(osgShadow_shadowTextureD, c.xyz).r;
  c = shadowMapCoord(clouds_shadow_transform);
  if (c.w > 0.0) {
    float behind = 1.0 - shadow2D(cloudsShadowTextureD, c.xyz).r;
    clouds = behind * clamp(texture2D(cloudsShadowTextureC, c.xy).a, 0.0, 1.0);
  }
  return strength * max(objects, clouds);
}
)";

// The sky vertex function: the world direction, distance and position of the vertex.
const char* kSkyVertex = R"(
uniform mat4 cameraToWorld;
varying vec3 atmo_dir;
varying vec3 atmo_relativeDir;
varying float atmo_dist;
varying vec3 atmo_target;
varying float atmo_targetRadius;
varying float atmo_posDotSun;
varying vec3 atmo_viewPos;
void skyVertex(vec4 viewPos) {
  atmo_dist = length(viewPos.xyz / viewPos.w);
  atmo_dir = (cameraToWorld * vec4(viewPos.xyz / viewPos.w, 0.0)).xyz;
  vec3 s = normalize(worldSunDir);
  float azimuth = atan(s.y, s.x);
  float polar = acos(clamp(s.z, -1.0, 1.0));
  float ca = cos(-azimuth), sa = sin(-azimuth);
  vec3 d = vec3(ca * atmo_dir.x - sa * atmo_dir.y, sa * atmo_dir.x + ca * atmo_dir.y, atmo_dir.z);
  float cp = cos(-polar), sp = sin(-polar);
  atmo_relativeDir = vec3(cp * d.x + sp * d.z, d.y, -sp * d.x + cp * d.z);
  atmo_target = worldCameraPos + atmo_dist * normalize(atmo_dir);
  atmo_targetRadius = length(atmo_target);
  atmo_posDotSun = dot(normalize(atmo_target), s);
  atmo_viewPos = viewPos.xyz / viewPos.w;
}
void atmo_setup(inout vec4 VertexVIEW) { skyVertex(VertexVIEW); }
)";

// The ground fragment function: the map colour in, the shaded ground out (alpha unchanged).
const char* kGroundFragment = R"(
uniform vec3 origin;
uniform float specIntensity;
uniform float u_groundAtmoStrength;
uniform float groundHaze;
uniform vec3 WaterSpecular;
uniform float WaterShininess;
uniform bool oceanEnabled;
uniform sampler2D oceanTexture;
uniform sampler2D oceanDispTexture;
uniform vec2 oceanScreenSize;
varying vec3 atmo_target;
varying float atmo_targetRadius;
varying vec3 atmo_viewPos;
vec4 atmo_mapColor = vec4(0.0);
vec3 groundColor(vec4 color) {
  // The ground point as far from the centre as its vertices are. The flat triangles of a tile
  // cut below the round ground between their vertices, by hundreds of metres in the cells seen
  // from space, and the air's light (inscatter and the sun's extinction) changes fast with
  // height near the ground: taken at the triangle's point it lay over the sea as a lattice of
  // the mesh's cells.
  vec3 target = normalize(atmo_target) * atmo_targetRadius;
  vec3 vp_Normal = normalize(tlv_normalView);
  vec3 L = normalize(gl_LightSource[0].position.xyz);
  vec3 V = normalize(-atmo_viewPos);
  // Water: the sea is where blue dominates the map's colour. Measured against the blue itself,
  // so the deep sea, drawn dark by the map's relief of the sea floor, is water as fully as the
  // shallows: measured in absolute terms it came out half water in the deep, and the sea's own
  // surface and sun glint showed in blotches along the map's depth shading and its tile edges.
  // Ice and snow (white with a blue cast) and coasts' turquoise stay mostly land.
  float water = smoothstep(0.12, 0.3, (color.b - max(color.r, color.g)) / max(color.b, 0.02));
  vec4 water_specular = vec4(WaterSpecular * water, WaterShininess);

  color = vec4(color.rgb, 1.0);
  float s = shadow_apply(color);
  vec3 d = color.rgb;
  vec3 extinction;
  vec3 inscatter = inScattering(worldCameraPos + origin, target + origin, normalize(worldSunDir), extinction);
  float sunCos = dot(normalize(target), normalize(worldSunDir));
  vec3 specular = specIntensity * water_specular.rgb *
                  pow(max(dot(vp_Normal, normalize(L + V)), 0.0), water_specular.a);
  vec3 ambientProduct = gl_FrontLightProduct[0].ambient.rgb;
  vec3 ambient = vec3(0.5, 0.5, 1.0) * 0.2 * length(d) * ambientProduct;
  float normCos = dot(vp_Normal, L) + 0.05;
  vec3 Cdiff = gl_FrontLightProduct[0].diffuse.rgb;
  vec3 Cambi = ambientProduct;
  if (!lighting) {
    normCos = 1.0;
    sunCos = 1.0;
    s = 0.0;
    Cdiff = vec3(1.0);
    Cambi = vec3(0.0);
  }
  d *= clamp(Cdiff + Cambi, 0.0, 1.0);
  vec3 sunExtinction = transmittance(length(target + origin), max(sunCos, 0.0));
  vec3 groundLight = (1.0 - s) * normCos * SUN_INTENSITY * sunExtinction;
  s = 1.0 - (1.0 - s) * (normCos >= 0.0 ? 1.0 : 0.0);
  normCos = max(normCos, 0.0);
  s = clamp(s - 0.1, 0.0, 1.0);
  vec3 lit = mix(groundLight * extinction * AVERAGE_GROUND_REFLECTANCE * d, ambient, s);
  lit = mix(ambient, lit, clamp(normCos, 0.0, 0.1) / 0.1);
  // Where the map shows water and the ocean drew its surface, the sea's own radiance (waves,
  // sky reflection, the sun's glitter) replaces the ground's, seen through the same air.
  if (oceanEnabled && water > 0.0 && oceanScreenSize.x > 0.0) {
    vec2 sp = gl_FragCoord.xy / oceanScreenSize;
    if (texture2D(oceanDispTexture, sp).a < 0.5) {
      vec3 sea = texture2D(oceanTexture, sp).rgb * extinction;
      lit = mix(lit, sea, water);
      specular *= 1.0 - water;
    }
  }
  lit += inscatter * groundHaze;
  float night = min(-12.0 * min(sunCos - 0.16, 0.0), 1.0);
  vec3 nightColor = vec3(0.5, 0.5, 1.0) / 3.0;
  d = mix(d, ambientProduct * nightColor * (color.r + color.g + color.b), night);
  d = mix(d, ambient, s * (1.0 - night));
  d += city_lights * night;
  lit = hdr(lit);
  lit += city_lights * min(-16.0 * min(sunCos, 0.0), 1.0);
  d = mix(d, lit, u_groundAtmoStrength);
  vec4 b = boundaryColor;
  b.rgb = mix(b.rgb, nightColor * (b.r + b.g + b.b), night);
  d = mix(d, b.rgb, b.a);
  vec4 n = citynameColor;
  n.rgb = mix(n.rgb, nightColor * (n.r + n.g + n.b), night);
  d = mix(d, n.rgb, n.a);
  return d + specular;
}
void atmo_apply(inout vec4 color) {
  // Unlit, the ground shows the map's own colours (pictures of the map and tests rely on it).
  if (lighting) {
    color.rgb = groundColor(atmo_mapColor);
  } else {
    // The overlays still lie over the unlit map.
    color = atmo_mapColor;
    color.rgb = mix(color.rgb, boundaryColor.rgb, boundaryColor.a);
    color.rgb = mix(color.rgb, citynameColor.rgb, citynameColor.a);
  }
}
)";

// Keeps the map colour before the composer's own lighting, for the ground function.
const char* kKeepMapColor = R"(
void atmo_keepMapColor(inout vec4 color) { atmo_mapColor = color; }
)";

}  // namespace

bool tableComplete(const std::string& name, size_t bytes) {
  std::ifstream in(sky::sceneFile(name), std::ios::binary | std::ios::ate);
  return in && static_cast<size_t>(in.tellg()) >= bytes;
}

std::string scatteringForTerrain() {
  std::string s = atmosphere::scatteringSource();
  replaceAll(s, "texture(transmittanceSampler", "texture2D(transmittanceSampler");
  replaceAll(s, "texture(table", "texture3D(table");
  return s;
}

void applyOverlayColours(TLV::Earth& e, uint32_t boundariesColour, int16_t boundariesMode,
                         uint32_t cityNamesColour) {
  auto rgba = [](uint32_t c) {
    return osg::Vec4f(((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f,
                      ((c >> 24) & 0xFF) / 255.0f);
  };
  if (e.boundariesColorUniform.valid()) e.boundariesColorUniform->set(rgba(boundariesColour));
  if (e.cityNamesColorUniform.valid()) e.cityNamesColorUniform->set(rgba(cityNamesColour));
  if (boundariesMode >= 0 && boundariesMode <= 2 && e.boundariesLandUniform.valid() &&
      e.boundariesSeaUniform.valid()) {
    e.boundariesLandUniform->set(boundariesMode >= 1 ? 1 : 0);
    e.boundariesSeaUniform->set(boundariesMode == 2 ? 1 : 0);
  }
}

std::string vertexSetupSource() { return atmosphere::headerSource() + kSkyVertex; }

std::string fragmentApplySource() {
  return atmosphere::headerSource() + kShadowApply + scatteringForTerrain() + kGroundFragment;
}

}  // namespace terrain_shading

namespace TLV {

void Earth::installTerrainShaders() {
  if (!mapNode.valid() || !mapNode->getTerrainEngine()) return;
  osg::StateSet* ss = mapNode->getOrCreateStateSet();
  osg::ref_ptr<osg::Material> material = new osg::Material;
  material->setDiffuse(osg::Material::FRONT_AND_BACK, osg::Vec4(1, 1, 1, 1));
  material->setAmbient(osg::Material::FRONT_AND_BACK, osg::Vec4(1, 1, 1, 1));
  material->setSpecular(osg::Material::FRONT_AND_BACK, osg::Vec4(0, 0, 0, 0));
  material->setEmission(osg::Material::FRONT_AND_BACK, osg::Vec4(0, 0, 0, 0));
  ss->setAttribute(material.get());
  ss->setMode(GL_CULL_FACE, osg::StateAttribute::OFF);
  ss->addUniform(new osg::Uniform("specIntensity", 1.0f));
  ss->addUniform(new osg::Uniform("groundHaze", terrain_shading::kGroundHaze));

  using Stage = geo::ShaderComposer::Stage;
  geo::ShaderComposer* composer = mapNode->getTerrainEngine()->shaderComposer();
  composer->setFunction("CitiesBoundariesLights_setup", Stage::VertexView, 1.0f, terrain_shading::kCitiesSetup);
  composer->setFunction("CitiesBoundariesLights_apply", Stage::FragmentColor, 1.0f, terrain_shading::kCitiesApply);
  composer->setFunction("shadow_setup", Stage::VertexView, 1.0f, terrain_shading::kShadowSetup);
  // Without the atmosphere tables (reported by the sky as missing) the ground model would read
  // empty tables: the terrain then keeps the composer's plain lighting.
  const bool tables = terrain_shading::tableComplete("transmittance.raw", atmosphere::kTransmittanceBytes) &&
                      terrain_shading::tableComplete("inscatter.raw", atmosphere::kInscatterBytes);
  if (!tables) {
    for (const char* name : {"atmo_setup", "atmo_apply", "atmo_keepMapColor"}) composer->removeFunction(name);
    composer->setFunction("CitiesBoundariesLights_blend", Stage::FragmentColor, 3.0f,
                          terrain_shading::kCitiesBlend);
    return;
  }
  composer->removeFunction("CitiesBoundariesLights_blend");
  composer->setFunction("atmo_setup", Stage::VertexView, 1.0f, terrain_shading::vertexSetupSource());
  composer->setFunction("atmo_apply", Stage::FragmentFinal, 1.0f, terrain_shading::fragmentApplySource());
  composer->setFunction("atmo_keepMapColor", Stage::FragmentColor, 2.0f, terrain_shading::kKeepMapColor);
}

}  // namespace TLV
