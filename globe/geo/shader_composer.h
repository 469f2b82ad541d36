// A small shader composer: one vertex and one fragment program built from a fixed main body
// with named injection points, into which effects insert their own functions by name.
#pragma once

#include <osg/Program>
#include <osg/StateSet>
#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <map>
#include <mutex>
#include <string>

namespace geo {

class ShaderComposer : public osg::Referenced {
 public:
  // Where an injected function is called, and its signature:
  //   VertexModel:   void f(inout vec4 VertexMODEL)  model space, before the projection
  //   VertexView:    void f(inout vec4 VertexVIEW)   view space
  //   FragmentColor: void f(inout vec4 color)        after the map texture, before lighting
  //   FragmentFinal: void f(inout vec4 color)        after lighting
  // Vertex functions may call float oe_terrain_getElevation() and read vec3 vp_Normal (the
  // terrain's up vector).
  enum class Stage { VertexModel, VertexView, FragmentColor, FragmentFinal };

  // Adds or replaces the function `name` (its GLSL source defines a function of that name).
  void setFunction(const std::string& name, Stage stage, float order, const std::string& source);
  // Removes the function; false when it was not there.
  bool removeFunction(const std::string& name);
  bool hasFunction(const std::string& name) const;
  // Whether any injected function's source mentions `word` (a uniform it reads, say).
  bool mentions(const std::string& word) const;

  // The program of the current functions; rebuilt after any change.
  osg::Program* program();
  // Puts the program on a state set (and keeps it current as functions change).
  void install(osg::StateSet* stateSet);

  // The complete source of a stage's shader as it is compiled (for tests and diagnostics).
  std::string vertexSource() const;
  std::string fragmentSource() const;

 private:
  struct Function {
    Stage stage;
    float order;
    std::string source;
  };
  std::string compose(bool vertex) const;
  void rebuild();

  mutable std::mutex mutex;
  std::map<std::string, Function> functions;
  osg::ref_ptr<osg::Program> currentProgram;
  std::vector<osg::observer_ptr<osg::StateSet>> installedOn;
};

}  // namespace geo
