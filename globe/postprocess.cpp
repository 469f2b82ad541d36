// Each quotient is taken in double: in integer arithmetic 840 / 2880 or 50 / 200 is 0 and the
// effect would vanish.
#include "globe/postprocess.h"

#include <string>

namespace TLV {

namespace {

// The outline smoothing functions of GLSL that both post-processing shaders below take in as
// text: the depth-of-field pass smooths the outline before it blurs, and the plain pass only
// smooths, so the two agree on the outline whichever one a frame uses.
const std::string& outlineSource() {
  // The text reads colorTex and depthTex by name, so a shader must declare both samplers before
  // the place where it is inserted. The share is largest beside a step and falls to 0 at the
  // middle of the run: with 0 pixels to one end and 7 to the other, t is 0.5 / 8 and the share
  // 0.4375; with 3 and 4 it is 0.0625. A step away from the pixel gives a negative offset, clamped
  // to 0, and an end not found within 64 pixels counts as no step, so a long straight edge stays
  // as it is.
  static const std::string text = R"(
// The outline of the globe and of everything else against the sky is smoothed here: without
// multisampling its pixel stairs would show the horizon and the limb as a stepped line. The sky
// is where the depth is the far plane's. A pixel beside the outline finds the run of outline it
// lies in (along the row for a flat stretch, along the column for a steep one) and the way the
// outline steps at either end; the outline is taken to run straight from the middle of one
// step through the middle of the run to the middle of the other, and the share of the pixel on
// the far side of it takes the colour across.
const int kRunSearch = 64;
bool skyAt(ivec2 p) {
  ivec2 size = textureSize(depthTex, 0);
  p = clamp(p, ivec2(0), size - 1);
  return texelFetch(depthTex, p, 0).r >= 1.0;
}
// The share of pixel p covered by the other side across the edge towards `across`, where the
// edge runs along `along` (both unit steps).
float outlineShare(ivec2 p, ivec2 across, ivec2 along, bool sky) {
  if (skyAt(p + across) == sky) return 0.0;
  float steps[2];
  int lengths[2];
  for (int side = 0; side < 2; ++side) {
    ivec2 dir = side == 0 ? -along : along;
    steps[side] = 0.0;
    lengths[side] = kRunSearch;
    for (int k = 1; k <= kRunSearch; ++k) {
      ivec2 q = p + dir * k;
      bool mine = skyAt(q) == sky;
      bool other = skyAt(q + across) != sky;
      if (mine && other) continue;
      lengths[side] = k - 1;
      // The other side reaches into this pixel's line there: the outline comes towards it.
      steps[side] = !mine ? 1.0 : -1.0;
      break;
    }
  }
  float run = float(lengths[0] + lengths[1] + 1);
  float t = (float(lengths[0]) + 0.5) / run;
  float offset = t < 0.5 ? steps[0] * 0.5 * (1.0 - 2.0 * t) : steps[1] * 0.5 * (2.0 * t - 1.0);
  return clamp(offset, 0.0, 1.0);
}
vec4 smoothOutline(vec4 colour) {
  ivec2 p = ivec2(gl_FragCoord.xy);
  bool sky = skyAt(p);
  // Inside the sky or the ground nothing changes: only pixels beside the outline search.
  bool edge = skyAt(p + ivec2(1, 0)) != sky || skyAt(p - ivec2(1, 0)) != sky ||
              skyAt(p + ivec2(0, 1)) != sky || skyAt(p - ivec2(0, 1)) != sky;
  if (!edge) return colour;
  float best = 0.0;
  ivec2 from = p;
  for (int k = 0; k < 4; ++k) {
    ivec2 across = k == 0 ? ivec2(0, 1) : k == 1 ? ivec2(0, -1) : k == 2 ? ivec2(1, 0) : ivec2(-1, 0);
    ivec2 along = k < 2 ? ivec2(1, 0) : ivec2(0, 1);
    float share = outlineShare(p, across, along, sky);
    if (share > best) {
      best = share;
      from = p + across;
    }
  }
  return best > 0.0 ? mix(colour, texelFetch(colorTex, from, 0), best) : colour;
}
)";
  return text;
}

// Shared by both programs. ftransform applies the matrices of the camera that draws the quad, so
// they must map it onto the whole viewport. smoothOutline uses gl_FragCoord as a texel index, so
// the viewport must start at 0, 0 and match the size of the textures.
const char* kScreenQuadVertex = R"(#version 130
out vec2 uv;
void main() {
  uv = gl_MultiTexCoord0.st;
  gl_Position = ftransform();
}
)";

}  // namespace

// A setting of 50 focuses exactly at the given distance, 25 at half of it and 100 at twice: 25
// with 1200 gives 600. A setting of 0 gives 0, which the shader's max(focalLength, 1.0) keeps out
// of the divisor.
double dofFocalLength(int16_t dofFocus, double eyeToFocusDistance) {
  return static_cast<double>(dofFocus) / 50.0 * eyeToFocusDistance;
}

// A setting of 50 gives 0.25. With that as depthOfField, a point at twice the focal distance blurs
// over 1 * 0.25 * 12 = 3 pixels.
double dofBlurStrength(int16_t dofStrength) { return static_cast<double>(dofStrength) / 200.0; }

// The shader turns depth back into eye distance (0 gives the near plane, 1 the far plane), so
// nearfar must hold the planes that the depth was drawn with. It returns the smoothed pixel when
// the effect is off or the radius is under half a pixel; otherwise it adds three rings of 8
// samples, each ring turned by 22.5 degrees. At radius 6 the rings lie at 2, 4 and 6 pixels, and a
// sample on the middle ring whose own blur is 1 weighs 0.25. The centre weighs 1, so the final
// division is never by zero.
osg::ref_ptr<osg::Program> depthOfFieldProgram() {
  const char* vertex = kScreenQuadVertex;
  // A gather blur over a disc whose radius grows with the distance from the focus, up to 6
  // pixels. Neighbours nearer than the focus are not pulled into sharp pixels behind them
  // (each sample weighs by its own blur), which keeps outlines of sharp objects clean.
  static const std::string fragment = std::string(R"(#version 130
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
)") + outlineSource() + R"(
void main() {
  vec4 sharp = smoothOutline(texture(colorTex, uv));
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
  // Each call builds a separate program, while the text is put together once. The uniforms get no
  // values here, so whoever attaches the program has to supply them.
  osg::ref_ptr<osg::Program> program = new osg::Program;
  program->setName("DepthOfField");
  program->addShader(new osg::Shader(osg::Shader::VERTEX, vertex));
  program->addShader(new osg::Shader(osg::Shader::FRAGMENT, fragment));
  return program;
}

// Uses the same sampler names as the depth-of-field program, so the same texture bindings serve
// both. With smoothOutlineOn false, which is also what an unset uniform reads as, the pass is a
// plain copy of the colour.
osg::ref_ptr<osg::Program> outlineProgram() {
  static const std::string fragment = std::string(R"(#version 130
uniform sampler2D colorTex;
uniform sampler2D depthTex;
uniform bool smoothOutlineOn;
in vec2 uv;
out vec4 fragColor;
)") + outlineSource() + R"(
void main() {
  vec4 colour = texture(colorTex, uv);
  fragColor = smoothOutlineOn ? smoothOutline(colour) : colour;
}
)";
  osg::ref_ptr<osg::Program> program = new osg::Program;
  program->setName("Outline");
  program->addShader(new osg::Shader(osg::Shader::VERTEX, kScreenQuadVertex));
  program->addShader(new osg::Shader(osg::Shader::FRAGMENT, fragment));
  return program;
}

// Scales the distance in proportion to the preview's width, with 2880 as the width that leaves it
// unchanged: 1440 halves it, and 840 with a distance of 1000 gives about 291.7. Nothing is
// clamped, so wider previews return more than the distance passed in.
double staticShadowOffset(int32_t previewWidth, double staticShadowDistance) {
  return static_cast<double>(previewWidth) / 2880.0 * staticShadowDistance;
}

}  // namespace TLV
