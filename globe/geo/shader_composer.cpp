// Composition of the terrain's shaders from the injected functions.
#include "globe/geo/shader_composer.h"

#include <algorithm>
#include <vector>

namespace geo {

namespace {

// The injected functions are pasted after this head, so they can use what it declares. The two
// attributes are bound to slots 6 and 7 in rebuild(), the slots tileGeometry fills in the terrain
// engine.
const char* kVertexHead = R"(#version 120
attribute vec3 tlv_up;
attribute float tlv_elevation;
varying vec3 tlv_normalView;
varying vec2 tlv_uv;
vec3 vp_Normal;
float oe_terrain_getElevation() { return tlv_elevation; }
)";

// The six samplers and the size of tlv_opacity go with the six-layer loop in compose(), so the
// counts must change together.
const char* kFragmentHead = R"(#version 120
uniform sampler2D tlv_layer0, tlv_layer1, tlv_layer2, tlv_layer3, tlv_layer4, tlv_layer5;
uniform float tlv_opacity[6];
uniform int tlv_layerCount;
uniform vec4 tlv_background;
uniform bool lighting;
varying vec3 tlv_normalView;
varying vec2 tlv_uv;
)";

}  // namespace

// The name is both the key and the GLSL function that main() calls, so a source defining another
// name fails to compile.
void ShaderComposer::setFunction(const std::string& name, Stage stage, float order,
                                 const std::string& source) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    functions[name] = Function{stage, order, source};
  }
  // Called after the lock is released: compose() and rebuild() take the same mutex, which is not
  // recursive.
  rebuild();
}

bool ShaderComposer::removeFunction(const std::string& name) {
  bool removed;
  {
    std::lock_guard<std::mutex> lock(mutex);
    removed = functions.erase(name) > 0;
  }
  if (removed) rebuild();
  return removed;
}

bool ShaderComposer::hasFunction(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex);
  return functions.count(name) > 0;
}

// This is a plain substring search: "light" is also found inside "lighting" or in a GLSL comment.
bool ShaderComposer::mentions(const std::string& word) const {
  std::lock_guard<std::mutex> lock(mutex);
  for (auto& f : functions)
    if (f.second.source.find(word) != std::string::npos) return true;
  return false;
}

std::string ShaderComposer::compose(bool vertex) const {
  // Held to the end, because list points into the functions map.
  std::lock_guard<std::mutex> lock(mutex);
  std::vector<std::pair<std::string, const Function*>> list;
  for (auto& f : functions) list.emplace_back(f.first, &f.second);
  // The map yields names alphabetically and the sort is stable, so equal orders keep name order.
  // With a at 1, b at 0 and c at 1, the calls run b, a, c.
  std::stable_sort(list.begin(), list.end(),
                   [](auto& a, auto& b) { return a.second->order < b.second->order; });
  auto calls = [&](Stage s, const char* arg) {
    std::string out;
    for (auto& f : list)
      if (f.second->stage == s) out += "  " + f.first + "(" + arg + ");\n";
    return out;
  };
  std::string src = vertex ? kVertexHead : kFragmentHead;
  // Definitions go in before main(), in call order, so a function may also use one of a lower
  // order in the same shader.
  for (auto& f : list) {
    bool isVertex = f.second->stage == Stage::VertexModel || f.second->stage == Stage::VertexView;
    if (isVertex == vertex) src += f.second->source + "\n";
  }
  if (vertex) {
    src += "void main() {\n"
           "  vec4 VertexMODEL = gl_Vertex;\n"
           "  vp_Normal = tlv_up;\n";
    // These calls come before the view transform, so a vertex they move is also moved in
    // VertexVIEW and in the final position.
    src += calls(Stage::VertexModel, "VertexMODEL");
    src += "  vec4 VertexVIEW = gl_ModelViewMatrix * VertexMODEL;\n";
    src += calls(Stage::VertexView, "VertexVIEW");
    // The lighting normal comes from the mesh's own normal, so moving a vertex in an injected
    // function does not change its shading.
    src += "  tlv_normalView = normalize(gl_NormalMatrix * gl_Normal);\n"
           "  tlv_uv = gl_MultiTexCoord0.st;\n"
           "  gl_Position = gl_ProjectionMatrix * VertexVIEW;\n"
           "}\n";
  } else {
    src += "void main() {\n"
           "  vec4 color = tlv_background;\n"
           "  vec4 c;\n";
    const char* samplers[] = {"tlv_layer0", "tlv_layer1", "tlv_layer2", "tlv_layer3", "tlv_layer4", "tlv_layer5"};
    for (int i = 0; i < 6; ++i) {
      std::string n = std::to_string(i);
      // Each layer is mixed over the result so far, by its alpha times its opacity: a white,
      // opaque texel at opacity 0.5 over 0.2 gives 0.6. Only rgb is mixed, so alpha stays that of
      // the background.
      src += "  if (tlv_layerCount > " + n + ") { c = texture2D(" + samplers[i] +
             ", tlv_uv); color.rgb = mix(color.rgb, c.rgb, c.a * tlv_opacity[" + n + "]); }\n";
    }
    src += calls(Stage::FragmentColor, "color");
    // Both vectors are in view space. The clamp at 0 leaves surfaces facing away from the light
    // with the ambient part only.
    src += "  if (lighting) {\n"
           "    vec3 N = normalize(tlv_normalView);\n"
           "    vec3 L = normalize(gl_LightSource[0].position.xyz);\n"
           "    float d = max(dot(N, L), 0.0);\n"
           "    color.rgb *= gl_LightSource[0].ambient.rgb + gl_LightSource[0].diffuse.rgb * d;\n"
           "  }\n";
    src += calls(Stage::FragmentFinal, "color");
    src += "  gl_FragColor = color;\n"
           "}\n";
  }
  return src;
}

std::string ShaderComposer::vertexSource() const { return compose(true); }
std::string ShaderComposer::fragmentSource() const { return compose(false); }

void ShaderComposer::rebuild() {
  osg::ref_ptr<osg::Program> program = new osg::Program;
  program->setName("TerrainProgram");
  program->addShader(new osg::Shader(osg::Shader::VERTEX, compose(true)));
  program->addShader(new osg::Shader(osg::Shader::FRAGMENT, compose(false)));
  // Attribute locations take effect when the program is linked, so they are set before any state
  // set gets it.
  program->addBindAttribLocation("tlv_up", 6);
  program->addBindAttribLocation("tlv_elevation", 7);
  std::vector<osg::observer_ptr<osg::StateSet>> targets;
  {
    std::lock_guard<std::mutex> lock(mutex);
    currentProgram = program;
    // Working on a copy lets the state sets be updated without holding the lock.
    targets = installedOn;
  }
  for (auto& t : targets) {
    osg::ref_ptr<osg::StateSet> ss;
    // Installed state sets are only observed, not kept alive; one already deleted fails to lock
    // and is passed over.
    if (t.lock(ss)) ss->setAttributeAndModes(program.get(), osg::StateAttribute::ON);
  }
}

osg::Program* ShaderComposer::program() {
  bool empty;
  {
    std::lock_guard<std::mutex> lock(mutex);
    empty = !currentProgram.valid();
  }
  if (empty) rebuild();
  return currentProgram.get();
}

void ShaderComposer::install(osg::StateSet* stateSet) {
  if (!stateSet) return;
  // Fetched before taking the lock, since program() locks the same mutex and may rebuild.
  osg::Program* p = program();
  stateSet->setAttributeAndModes(p, osg::StateAttribute::ON);
  std::lock_guard<std::mutex> lock(mutex);
  installedOn.push_back(stateSet);
}

}  // namespace geo
