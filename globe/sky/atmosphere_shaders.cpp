// The atmosphere's built-in program texts: the precomputed single-scattering model of
// Bruneton and Neyret (2008) with lengths in metres, and the full-screen sky pass.
#include "globe/sky/atmosphere.h"

namespace atmosphere {

// Holds the atmosphere's GLSL as three texts and wraps a joined text into a program. They must be
// joined in the order header, scattering, sky pass, since GLSL needs names declared before use:
// scattering takes SUN_INTENSITY from the header, and the sky pass calls hdr and skyRadiance. The
// joined text is compiled once per stage, with _VERTEX_ or _FRAGMENT_ choosing the main function
// in the sky pass. The first two texts have no main of their own. Uniform names here must match
// those that Earth::createAtmosphere sets.
const std::string& headerSource() {
  // The function hdr maps each channel separately, after exposure: a gamma curve below 1.413 and 1
  // - exp(-L) above it. Both give about 0.757 at 1.413, so there is no visible step; changing one
  // constant alone would open one. A radiance of 2.5 at exposure 0.4 becomes 1.0 and then 0.38317
  // ^ (1 / 2.2), about 0.647. Large values approach 1 without passing it.
  static const std::string text = R"(
#define SUN_INTENSITY 100.0
#define PLANET_RADIUS 6378137.0
uniform vec3 worldCameraPos;
uniform vec3 worldSunDir;
uniform float hdrExposure;
vec3 getWorldCameraPos() { return worldCameraPos; }
vec3 getWorldSunDir() { return worldSunDir; }
float getHdrExposure() { return hdrExposure; }
vec3 hdr(vec3 L) {
  L = L * hdrExposure;
  L.r = L.r < 1.413 ? pow(L.r * 0.38317, 1.0 / 2.2) : 1.0 - exp(-L.r);
  L.g = L.g < 1.413 ? pow(L.g * 0.38317, 1.0 / 2.2) : 1.0 - exp(-L.g);
  L.b = L.b < 1.413 ? pow(L.b * 0.38317, 1.0 / 2.2) : 1.0 - exp(-L.b);
  return L;
}
)";
  return text;
}

// Rays starting above Rt are first moved to where they enter the air; those that miss it return
// black with extinction 1. For a ground point, inScattering takes the table value for the whole
// ray at the camera and subtracts the value at the end point, weighted by the extinction between
// them. Near the horizon it blends two such differences, taken 0.004 below and above it in mu;
// exactly on the horizon each counts half. The three-argument transmittance divides two lookups
// and flips downward rays, so both lookups face away from the ground.
const std::string& scatteringSource() {
  // In texture4D the nu slices lie side by side, so they are blended by hand: nu = 0 gives 0.5 * 7
  // = 3.5, half of slice 3 and half of slice 4. The half-texel insets keep the filter from reading
  // into a neighbouring slice. Rays that hit the ground use the lower half of the mu axis and the
  // others the upper half, so filtering does not mix the two across the horizon. The max() calls
  // under the roots absorb small negative rounding errors.
  static const std::string text = R"(
#define SCALE 1000.0
#define OPTIMIZE
#define ATMO_FULL
#define HORIZON_HACK
uniform float Rg;
uniform float Rt;
uniform float RL;
uniform int TRANSMITTANCE_W;
uniform int TRANSMITTANCE_H;
uniform int SKY_W;
uniform int SKY_H;
uniform int RES_R;
uniform int RES_MU;
uniform int RES_MU_S;
uniform int RES_NU;
uniform float AVERAGE_GROUND_REFLECTANCE;
uniform float HR;
uniform float HM;
uniform float mieG;
uniform vec3 betaR;
uniform vec3 betaMSca;
uniform vec3 betaMEx;
uniform sampler2D transmittanceSampler;
uniform sampler2D skyIrradianceSampler;
uniform sampler3D inscatterSampler;
const float M_PI = 3.141592657;

vec2 getTransmittanceUV(float r, float mu) {
  float uR = sqrt(max(r - Rg, 0.0) / (Rt - Rg));
  float uMu = atan((mu + 0.15) / (1.0 + 0.15) * tan(1.5)) / 1.5;
  return vec2(uMu, uR);
}

vec3 transmittance(float r, float mu) {
  return texture(transmittanceSampler, getTransmittanceUV(r, mu)).rgb;
}

// Transmittance between a point at radius r, direction cosine mu, and the point d further on.
vec3 transmittance(float r, float mu, float d) {
  float r1 = sqrt(r * r + d * d + 2.0 * r * mu * d);
  float mu1 = (r * mu + d) / r1;
  if (mu > 0.0)
    return min(transmittance(r, mu) / max(transmittance(r1, mu1), vec3(1e-6)), 1.0);
  return min(transmittance(r1, -mu1) / max(transmittance(r, -mu), vec3(1e-6)), 1.0);
}

vec4 texture4D(sampler3D table, float r, float mu, float muS, float nu) {
  float H = sqrt(Rt * Rt - Rg * Rg);
  float rho = sqrt(max(r * r - Rg * Rg, 0.0));
  float rmu = r * mu;
  float delta = rmu * rmu - r * r + Rg * Rg;
  vec4 cst = rmu < 0.0 && delta > 0.0 ? vec4(1.0, 0.0, 0.0, 0.5 - 0.5 / float(RES_MU))
                                      : vec4(-1.0, H * H, H, 0.5 + 0.5 / float(RES_MU));
  float uR = 0.5 / float(RES_R) + rho / H * (1.0 - 1.0 / float(RES_R));
  float uMu = cst.w + (rmu * cst.x + sqrt(max(delta + cst.y, 0.0))) / (rho + cst.z) * (0.5 - 1.0 / float(RES_MU));
  float uMuS = 0.5 / float(RES_MU_S) +
               (atan(max(muS, -0.1975) * tan(1.26 * 1.1)) / 1.1 + (1.0 - 0.26)) * 0.5 * (1.0 - 1.0 / float(RES_MU_S));
  float lerp = (nu + 1.0) / 2.0 * (float(RES_NU) - 1.0);
  float uNu = floor(lerp);
  lerp = lerp - uNu;
  return texture(table, vec3((uNu + uMuS) / float(RES_NU), uMu, uR)) * (1.0 - lerp) +
         texture(table, vec3((uNu + uMuS + 1.0) / float(RES_NU), uMu, uR)) * lerp;
}

float phaseFunctionR(float mu) { return (3.0 / (16.0 * M_PI)) * (1.0 + mu * mu); }

float phaseFunctionM(float mu) {
  return 1.5 * 1.0 / (4.0 * M_PI) * (1.0 - mieG * mieG) *
         pow(1.0 + (mieG * mieG) - 2.0 * mieG * mu, -3.0 / 2.0) * (1.0 + mu * mu) / (2.0 + mieG * mieG);
}

// Mie inscatter from the red Mie channel kept in alpha.
vec3 getMie(vec4 rayMie) {
  return rayMie.rgb * rayMie.w / max(rayMie.r, 1e-4) * (betaR.r / betaR);
}

// Sky radiance along a view ray from `camera` (relative to the planet centre), and the
// extinction along it.
vec3 skyRadiance(vec3 camera, vec3 viewdir, vec3 sundir, out vec3 extinction) {
  extinction = vec3(1.0);
  float r = length(camera);
  float rMu = dot(camera, viewdir);
  float mu = rMu / r;
  float disc = rMu * rMu - r * r + Rt * Rt;
  if (r > Rt && (disc < 0.0 || rMu > 0.0)) return vec3(0.0);
  float din = max(-rMu - sqrt(max(disc, 0.0)), 0.0);
  if (din > 0.0) {
    camera += din * viewdir;
    rMu += din;
    mu = rMu / Rt;
    r = Rt;
  }
  float nu = dot(viewdir, sundir);
  float muS = dot(camera, sundir) / r;
  vec4 inScatter = texture4D(inscatterSampler, r, rMu / r, muS, nu);
  extinction = transmittance(r, mu);
  vec3 inScatterM = getMie(inScatter);
  return (inScatter.rgb * phaseFunctionR(nu) + inScatterM * phaseFunctionM(nu)) * SUN_INTENSITY;
}

// Light scattered into the ray between the camera `x` and the ground point `x0` (both relative
// to the planet centre), and the extinction between them.
vec3 inScattering(vec3 x, vec3 x0, vec3 s, out vec3 extinction) {
  extinction = vec3(1.0);
  // Points closer than 600 m above the model's ground are lifted to that height.
  if (length(x0) < Rg + 600.0) x0 = normalize(x0) * (Rg + 600.0);
  vec3 v = x0 - x;
  float t = length(v);
  v /= max(t, 1e-3);
  float r = length(x);
  float rMu = dot(x, v);
  float mu = rMu / r;
  float disc = rMu * rMu - r * r + Rt * Rt;
  float d = -rMu - sqrt(max(disc, 0.0));
  if (r > Rt && (disc < 0.0 || rMu > 0.0)) return vec3(0.0);
  if (d > 0.0) {
    x += d * v;
    t -= d;
    mu = (r * mu + d) / Rt;
    r = Rt;
  }
  float nu = dot(v, s);
  float muS = dot(x, s) / r;
  vec4 inscatter = max(texture4D(inscatterSampler, r, mu, muS, nu), 0.0);
  if (t > 0.0) {
    vec3 xe = x + t * v;
    float r0 = length(xe);
    float mu0 = dot(xe, v) / r0;
    float muS0 = dot(xe, s) / r0;
    extinction = transmittance(r, mu, t);
    if (r0 > Rg + 0.01) {
      inscatter = max(inscatter - extinction.rrrr * texture4D(inscatterSampler, r0, mu0, muS0, nu), 0.0);
#ifdef HORIZON_HACK
      // Near the horizon the two table lookups lose precision: interpolate between rays just
      // above and just below it.
      const float EPS = 0.004;
      float muHoriz = -sqrt(1.0 - (Rg / r) * (Rg / r));
      if (abs(mu - muHoriz) < EPS) {
        float a = ((mu - muHoriz) + EPS) / (2.0 * EPS);
        float m = muHoriz - EPS;
        float rA = sqrt(r * r + t * t + 2.0 * r * t * m);
        float muA = (r * m + t) / rA;
        vec4 sA = max(texture4D(inscatterSampler, r, m, muS, nu) -
                      extinction.rrrr * texture4D(inscatterSampler, rA, muA, muS0, nu), 0.0);
        m = muHoriz + EPS;
        float rB = sqrt(r * r + t * t + 2.0 * r * t * m);
        float muB = (r * m + t) / rB;
        vec4 sB = max(texture4D(inscatterSampler, r, m, muS, nu) -
                      extinction.rrrr * texture4D(inscatterSampler, rB, muB, muS0, nu), 0.0);
        inscatter = mix(sA, sB, a);
      }
#endif
    }
  }
  // The Mie term is unreliable with the Sun below the horizon.
  inscatter.w *= smoothstep(0.00, 0.02, muS);
  return max(inscatter.rgb * phaseFunctionR(nu) + getMie(inscatter) * phaseFunctionM(nu), 0.0) * SUN_INTENSITY;
}
)";
  return text;
}

// Drawn with three vertices and no attributes: gl_VertexID 0, 1 and 2 give the corners (1, 1),
// (-3, 1) and (1, -3), one triangle that covers the whole screen. The view direction is
// transformed with w = 0, so the camera's position does not enter it. The position's z equals its
// w, which puts the sky at the far plane.
const std::string& skyPassSource() {
  // The glare picture spans rd.xy from -0.125 to 0.125, about 7 degrees either side of the Sun;
  // the test on rd.z keeps a second one from appearing opposite it. The ocean is averaged over
  // samples 0 to 7 and fetched by window pixel, so its texture needs eight samples and the same
  // pixel grid as this pass. A colour of (0.3, 0.4, 0) has alpha 0.5 and is divided to (0.6, 0.8,
  // 0); mixed half with a black ocean it is (0.3, 0.4, 0) again.
  static const std::string text = R"(
uniform mat4 cameraToWorld;
uniform mat4 screenToCamera;
uniform vec3 origin;
uniform sampler2D glareSampler;
uniform sampler2DMS oceanSampler;
uniform bool reflection;

#ifdef _VERTEX_
out vec3 viewDir;
out vec3 relativeDir;
void main() {
  int i = gl_VertexID;
  float u = float((2 * i) & 2);
  float v = float(i & 2);
  vec4 corner = vec4(1.0 - 2.0 * u, 1.0 - 2.0 * v, 1.0, 1.0);
  viewDir = (cameraToWorld * vec4((screenToCamera * corner).xyz, 0.0)).xyz;
  // The view direction in a frame whose +z is the Sun: for the glare picture.
  vec3 s = normalize(worldSunDir);
  float azimuth = atan(s.y, s.x);
  float polar = acos(clamp(s.z, -1.0, 1.0));
  float ca = cos(-azimuth), sa = sin(-azimuth);
  vec3 d = vec3(ca * viewDir.x - sa * viewDir.y, sa * viewDir.x + ca * viewDir.y, viewDir.z);
  float cp = cos(-polar), sp = sin(-polar);
  relativeDir = vec3(cp * d.x + sp * d.z, d.y, -sp * d.x + cp * d.z);
  gl_Position = vec4(corner.xy, 1.0, 1.0);
}
#endif

#ifdef _FRAGMENT_
in vec3 viewDir;
in vec3 relativeDir;
out vec4 fragColor;
void main() {
  vec3 v = normalize(viewDir);
  vec3 rd = normalize(relativeDir);
  vec3 glare = rd.z > 0.0 ? pow(texture(glareSampler, vec2(0.5) + 4.0 * rd.xy).rgb, vec3(2.2)) * SUN_INTENSITY
                          : vec3(0.0);
  vec3 camera = worldCameraPos + origin;
  if (reflection) {
    // The ocean's mirror pass: the sky seen along the view ray reflected at the sea sphere,
    // from the sea; nothing where the ray misses the sea.
    float r = length(camera);
    float rMu = dot(camera, v);
    float disc = rMu * rMu - r * r + Rg * Rg;
    if (disc < 0.0 || rMu > 0.0) discard;
    camera += (-rMu - sqrt(disc)) * v;
    v = reflect(v, normalize(camera));
    camera = normalize(camera) * (Rg + 1.0);
    glare = vec3(0.0);
  }
  vec3 extinction;
  vec3 sky = skyRadiance(camera, v, normalize(worldSunDir), extinction);
  vec3 colour = hdr(glare * extinction + sky);
  float alpha = length(colour);
  // The ocean only shows through a sky that does not cover the pixel fully.
  vec4 ocean = vec4(0.0);
  if (alpha < 1.0) {
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    for (int k = 0; k < 8; ++k) ocean += texelFetch(oceanSampler, pixel, k);
    ocean /= 8.0;
  }
  // Divided by the coverage it is drawn with, so blending gives the colour back; past full
  // coverage the colour itself (dividing by a length above 1 would grey out bright whites).
  vec3 n = alpha > 0.0 ? colour / min(alpha, 1.0) : vec3(0.0);
  fragColor = vec4(mix(ocean.rgb, n, clamp(alpha, 0.0, 1.0)), alpha);
}
#endif
)";
  // The text is built on the first call and lives until the program ends, so callers may keep the
  // reference.
  return text;
}

// The prefix lands before the #version line, where GLSL accepts only comments and white space;
// createAtmosphere passes an empty one. Each call makes a new program, and OSG compiles it when it
// is first applied in a graphics context, so errors in the text do not show here.
osg::ref_ptr<osg::Program> buildAtmosphereProgram(const std::string& source, const std::string& prefix) {
  // The trailing newline is needed: the second line is a GLSL comment and would otherwise swallow
  // the #define that follows.
  static const std::string version =
      "#version 330\n\t\t\t\t\t\t   //#extension GL_ARB_explicit_uniform_location : require\n";
  osg::ref_ptr<osg::Program> program = new osg::Program;
  program->setName("Atmosphere");
  program->addShader(new osg::Shader(osg::Shader::VERTEX, prefix + version + "#define _VERTEX_\n" + source));
  program->addShader(new osg::Shader(osg::Shader::FRAGMENT, prefix + version + "#define _FRAGMENT_\n" + source));
  return program;
}

}  // namespace atmosphere
