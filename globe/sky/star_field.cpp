// Star field loading, geometry and shading.
#include "globe/sky/star_field.h"

#include <osg/Geometry>
#include <osg/Program>

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

namespace osgEphemeris {

namespace {

// A number the way a stream extracts a double: leading blanks skipped, 0 when none starts.
double streamNumber(const std::string& text) {
  // Text after the number is ignored, so "1.5 x" gives 1.5. The failure case returns a plain 0
  // because an out-of-range number fails too, but leaves the largest double in v.
  std::istringstream in(text);
  double v = 0;
  if (!(in >> v)) return 0;
  return v;
}

// The shift of -0.85 + starAlpha moves all stars together: at starAlpha 0.85 the vertex colour is
// unchanged, and at 0 a star of grey 0.85 or less ends at or below black. gl_ClipVertex keeps user
// clip planes working with this shader.
const char* kStarVertex = R"(#version 120
uniform float pointSize;
uniform float starAlpha;
void main() {
  gl_PointSize = pointSize;
  gl_ClipVertex = gl_ModelViewMatrix * gl_Vertex;
  gl_Position = ftransform();
  gl_FrontColor = gl_Color - 0.85 + starAlpha;
}
)";

const char* kStarFragment = R"(#version 120
void main() { gl_FragColor = gl_Color; }
)";

}  // namespace

StarRecord parseStarRecord(std::istream& in) {
  StarRecord s;
  std::string ra, dec, mag;
  std::getline(in, s.name, ',');
  std::getline(in, ra, ',');
  std::getline(in, dec, ',');
  std::getline(in, mag, '\n');
  s.rightAscension = streamNumber(ra);
  s.declination = streamNumber(dec);
  s.magnitude = streamNumber(mag);
  return s;
}

// Both uniforms must exist before buildGeometry runs, since it attaches them to the state set. A
// file that opens counts as loaded even if it yields no stars, so the built-in catalogue is then
// not used.
StarField::StarField(const std::string& fileName, double r) : radius(r) {
  starAlpha = new osg::Uniform("starAlpha", 1.0f);
  pointSize = new osg::Uniform("pointSize", 1.0f);
  bool loaded = false;
  if (!fileName.empty()) {
    std::ifstream file(fileName, std::ios::binary);
    if (file) {
      readStarFile(file);
      loaded = true;
    } else {
      std::cerr << "StarField... unable to open file \"" << fileName << "\"" << std::endl;
      std::cerr << "Warning.. unable to use star field defined in file \"" << fileName
                << ".  Using default star field." << std::endl;
    }
  }
  if (!loaded) {
    std::istringstream in(builtInStarCatalogue());
    while (in.peek() != std::char_traits<char>::eof()) {
      StarRecord s = parseStarRecord(in);
      if (s.name.empty() && !in) break;
      stars.push_back(s);
    }
  }
  buildGeometry();
}

void StarField::readStarFile(std::istream& in) {
  std::string line;
  for (;;) {
    std::getline(in, line, '\n');
    if (in.eof() || in.fail()) break;  // also drops a last line without its line feed
    if (line.empty() || line[0] == '#') continue;
    // Each line gets its own stream, with the line feed that getline removed put back. A line with
    // too few commas therefore can't take fields from the next one; its missing numbers become 0.
    std::istringstream one(line + "\n");
    stars.push_back(parseStarRecord(one));
  }
}

void StarField::setSunAltitude(double altitude) {
  // For example, an altitude of -5 gives 0.5, and -10 or lower gives 1.
  float a = altitude > 0 ? 0.f : static_cast<float>(std::min(1.0, std::fabs(altitude / 10.0)));
  starAlpha->set(a);
}

void StarField::buildGeometry() {
  osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
  osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
  for (const StarRecord& s : stars) {
    // Declination 90 degrees lies on +z. On the equator, right ascension 0 lies on +y and 90
    // degrees on -x.
    const double cd = std::cos(s.declination);
    vertices->push_back(osg::Vec3(static_cast<float>(-radius * cd * std::sin(s.rightAscension)),
                                  static_cast<float>(radius * cd * std::cos(s.rightAscension)),
                                  static_cast<float>(radius * std::sin(s.declination))));
    // Lower magnitudes are brighter: 0 gives 1.0, 4 gives 0.5 and 8 gives black.
    const float c = static_cast<float>(1.0 - 0.125 * s.magnitude);
    colours->push_back(osg::Vec4(c, c, c, 1.f));
  }
  osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
  g->setVertexArray(vertices.get());
  g->setColorArray(colours.get(), osg::Array::BIND_PER_VERTEX);
  g->addPrimitiveSet(new osg::DrawArrays(GL_POINTS, 0, static_cast<int>(vertices->size())));
  osg::StateSet* ss = g->getOrCreateStateSet();
  // PROTECTED keeps an OVERRIDE higher in the scene graph from turning textures or lighting back
  // on for the points.
  for (unsigned unit = 0; unit < 8; ++unit)
    ss->setTextureMode(unit, GL_TEXTURE_2D, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
  ss->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
  // Without this mode OpenGL ignores the gl_PointSize written by the vertex shader.
  ss->setMode(GL_VERTEX_PROGRAM_POINT_SIZE, osg::StateAttribute::ON);
  osg::ref_ptr<osg::Program> program = new osg::Program;
  program->setName("Stars");
  program->addShader(new osg::Shader(osg::Shader::VERTEX, kStarVertex));
  program->addShader(new osg::Shader(osg::Shader::FRAGMENT, kStarFragment));
  ss->setAttributeAndModes(program.get(), osg::StateAttribute::ON);
  ss->addUniform(starAlpha.get());
  ss->addUniform(pointSize.get());
  // The negative bin number draws the stars before the default bin 0.
  ss->setRenderBinDetails(-10, "RenderBin");
  geode = new osg::Geode;
  geode->addDrawable(g.get());
  addChild(geode.get());
}

}  // namespace osgEphemeris
