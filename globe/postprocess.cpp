// Each quotient is taken in double: in integer arithmetic 840 / 2880 or 50 / 200 is 0 and the
// effect would vanish.
#include "globe/postprocess.h"

namespace TLV {

double dofFocalLength(int16_t dofFocus, double eyeToFocusDistance) {
  return static_cast<double>(dofFocus) / 50.0 * eyeToFocusDistance;
}

double dofBlurStrength(int16_t dofStrength) { return static_cast<double>(dofStrength) / 200.0; }

osg::ref_ptr<osg::Program> depthOfFieldProgram() {
  static const char* vertex = R"(#version 130
out vec2 uv;
void main() {
  uv = gl_MultiTexCoord0.st;
  gl_Position = ftransform();
}
)";
  // A gather blur over a disc whose radius grows with the distance from the focus, up to 6
  // pixels. Neighbours nearer than the focus are not pulled into sharp pixels behind them
  // (each sample weighs by its own blur), which keeps outlines of sharp objects clean.
  static const char* fragment = R"(#version 130
uniform sampler2D colorTex;
uniform sampler2D depthTex;
uniform vec2 nearfar;
uniform float focalLength;
uniform float depthOfField;
uniform float dofOn;
in vec2 uv;
out vec4 fragColor;
float distanceAt(vec2 t) {
  float z = 2.0 * texture(depthTex, t).r - 1.0;
  float n = nearfar.x, f = nearfar.y;
  return 2.0 * n * f / (f + n - z * (f - n));
}
float blurRadius(vec2 t) {
  float d = distanceAt(t);
  return clamp(abs(d - focalLength) / max(focalLength, 1.0) * depthOfField * 12.0, 0.0, 6.0);
}
void main() {
  vec4 sharp = texture(colorTex, uv);
  if (dofOn < 0.5) {
    fragColor = sharp;
    return;
  }
  vec2 texel = 1.0 / vec2(textureSize(colorTex, 0));
  float radius = blurRadius(uv);
  if (radius < 0.5) {
    fragColor = sharp;
    return;
  }
  vec4 sum = sharp;
  float weight = 1.0;
  for (int ring = 1; ring <= 3; ++ring) {
    float r = radius * float(ring) / 3.0;
    for (int k = 0; k < 8; ++k) {
      float a = 0.785398163 * (float(k) + 0.5 * float(ring));
      vec2 t = uv + vec2(cos(a), sin(a)) * r * texel;
      float w = clamp(blurRadius(t) / max(r, 1.0), 0.0, 1.0);
      sum += texture(colorTex, t) * w;
      weight += w;
    }
  }
  fragColor = sum / weight;
}
)";
  osg::ref_ptr<osg::Program> program = new osg::Program;
  program->setName("DepthOfField");
  program->addShader(new osg::Shader(osg::Shader::VERTEX, vertex));
  program->addShader(new osg::Shader(osg::Shader::FRAGMENT, fragment));
  return program;
}

double staticShadowOffset(int32_t previewWidth, double staticShadowDistance) {
  return static_cast<double>(previewWidth) / 2880.0 * staticShadowDistance;
}

}  // namespace TLV
