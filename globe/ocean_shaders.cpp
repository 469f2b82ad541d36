// The ocean's built-in program texts: the full-screen vertex stage of the wave passes, the
// init pass (spectrum and time to five layers of complex wave data), the butterfly passes of
// the inverse transform along x and y, the slope-variance table, and the surface programs.
//
// Wave layers (each texel two complex numbers; the transform of two real fields packed as
// a + i b gives the fields back in the real and imaginary parts):
//   0: heights of grids 1 + i 2, 3 + i 4      -> (h1, h2, h3, h4)
//   1: slopes of grids 1 and 2, x + i y        -> (sx1, sy1, sx2, sy2)
//   2: slopes of grids 3 and 4                 -> (sx3, sy3, sx4, sy4)
//   3: horizontal displacement of grids 1, 2   -> (dx1, dy1, dx2, dy2)
//   4: horizontal displacement of grids 3, 4   -> (dx3, dy3, dx4, dy4)
#include "globe/ocean_shaders.h"

#include "globe/sky/atmosphere.h"

namespace TLV {
namespace ocean_glsl {

const char* renderPassVertex() {
  return R"(#version 130
out vec2 uv;
void main() {
  uv = gl_MultiTexCoord0.xy;
  gl_Position = vec4(gl_Vertex.xy, 0.0, 1.0);
}
)";
}

const char* initFragment() {
  return R"(#version 130
uniform sampler2D spectrum_1_2_Sampler;
uniform sampler2D spectrum_3_4_Sampler;
uniform float FFT_SIZE;
uniform vec4 INVERSE_GRID_SIZES;
uniform float t;
in vec2 uv;

// h(k, t) = h0(k) e^(i w t) + conj(h0(-k)) e^(-i w t), with the deep-water dispersion and the
// capillary correction of the spectrum.
vec2 waveAt(vec2 k, vec2 h0, vec2 h0m) {
  float kl = length(k);
  float w = sqrt(9.81 * kl * (1.0 + kl * kl / (370.0 * 370.0)));
  float c = cos(w * t), s = sin(w * t);
  return vec2((h0.x + h0m.x) * c - (h0.y + h0m.y) * s, (h0.x - h0m.x) * s + (h0.y - h0m.y) * c);
}
vec2 timesI(vec2 z) { return vec2(-z.y, z.x); }
// Slopes packed as sx + i sy: i kx h + i (i ky h).
vec2 slopes(vec2 k, vec2 h) { return timesI(k.x * h) - k.y * h; }
// Horizontal displacement packed as dx + i dy, with d = -i k/|k| h.
vec2 displacement(vec2 k, vec2 h) {
  float kl = length(k);
  if (kl < 1e-6) return vec2(0.0);
  vec2 mih = vec2(h.y, -h.x);
  return (k.x / kl) * mih + timesI((k.y / kl) * mih);
}

void main() {
  vec2 st = floor(uv * FFT_SIZE);
  vec2 ij = vec2(st.x < FFT_SIZE * 0.5 ? st.x : st.x - FFT_SIZE, st.y < FFT_SIZE * 0.5 ? st.y : st.y - FFT_SIZE);
  vec2 mirror = (mod(FFT_SIZE - st, FFT_SIZE) + 0.5) / FFT_SIZE;
  vec4 s12 = textureLod(spectrum_1_2_Sampler, uv, 0.0);
  vec4 s34 = textureLod(spectrum_3_4_Sampler, uv, 0.0);
  vec4 s12m = textureLod(spectrum_1_2_Sampler, mirror, 0.0);
  vec4 s34m = textureLod(spectrum_3_4_Sampler, mirror, 0.0);
  vec2 k1 = ij * INVERSE_GRID_SIZES.x / FFT_SIZE;
  vec2 k2 = ij * INVERSE_GRID_SIZES.y / FFT_SIZE;
  vec2 k3 = ij * INVERSE_GRID_SIZES.z / FFT_SIZE;
  vec2 k4 = ij * INVERSE_GRID_SIZES.w / FFT_SIZE;
  vec2 h1 = waveAt(k1, s12.xy, s12m.xy);
  vec2 h2 = waveAt(k2, s12.zw, s12m.zw);
  vec2 h3 = waveAt(k3, s34.xy, s34m.xy);
  vec2 h4 = waveAt(k4, s34.zw, s34m.zw);
  gl_FragData[0] = vec4(h1 + timesI(h2), h3 + timesI(h4));
  gl_FragData[1] = vec4(slopes(k1, h1), slopes(k2, h2));
  gl_FragData[2] = vec4(slopes(k3, h3), slopes(k4, h4));
  gl_FragData[3] = vec4(displacement(k1, h1), displacement(k2, h2));
  gl_FragData[4] = vec4(displacement(k3, h3), displacement(k4, h4));
}
)";
}

// One radix-2 step: out = a + w b for both complex numbers of a texel. The table row of the
// pass gives the two source texels and the twiddle factor (its sign already flipped for the
// second half of each block).
static const char* kFftCommon = R"(#version 130
uniform sampler2D imgSampler0;
uniform sampler2D imgSampler1;
uniform sampler2D imgSampler2;
uniform sampler2D imgSampler3;
uniform sampler2D imgSampler4;
uniform sampler2D butterflySampler;
uniform float pass;
in vec2 uv;
vec4 butterfly(vec4 a, vec4 b, vec2 w) {
  return a + vec4(w.x * b.x - w.y * b.y, w.x * b.y + w.y * b.x, w.x * b.z - w.y * b.w, w.x * b.w + w.y * b.z);
}
)";

const std::string& fftxFragment() {
  static const std::string text = std::string(kFftCommon) + R"(
void main() {
  vec4 d = textureLod(butterflySampler, vec2(uv.x, pass), 0.0);
  vec2 a = vec2(d.x, uv.y), b = vec2(d.y, uv.y);
  gl_FragData[0] = butterfly(textureLod(imgSampler0, a, 0.0), textureLod(imgSampler0, b, 0.0), d.zw);
  gl_FragData[1] = butterfly(textureLod(imgSampler1, a, 0.0), textureLod(imgSampler1, b, 0.0), d.zw);
  gl_FragData[2] = butterfly(textureLod(imgSampler2, a, 0.0), textureLod(imgSampler2, b, 0.0), d.zw);
  gl_FragData[3] = butterfly(textureLod(imgSampler3, a, 0.0), textureLod(imgSampler3, b, 0.0), d.zw);
  gl_FragData[4] = butterfly(textureLod(imgSampler4, a, 0.0), textureLod(imgSampler4, b, 0.0), d.zw);
}
)";
  return text;
}

const std::string& fftyFragment() {
  static const std::string text = std::string(kFftCommon) + R"(
void main() {
  vec4 d = textureLod(butterflySampler, vec2(uv.y, pass), 0.0);
  vec2 a = vec2(uv.x, d.x), b = vec2(uv.x, d.y);
  gl_FragData[0] = butterfly(textureLod(imgSampler0, a, 0.0), textureLod(imgSampler0, b, 0.0), d.zw);
  gl_FragData[1] = butterfly(textureLod(imgSampler1, a, 0.0), textureLod(imgSampler1, b, 0.0), d.zw);
  gl_FragData[2] = butterfly(textureLod(imgSampler2, a, 0.0), textureLod(imgSampler2, b, 0.0), d.zw);
  gl_FragData[3] = butterfly(textureLod(imgSampler3, a, 0.0), textureLod(imgSampler3, b, 0.0), d.zw);
  gl_FragData[4] = butterfly(textureLod(imgSampler4, a, 0.0), textureLod(imgSampler4, b, 0.0), d.zw);
}
)";
  return text;
}

// Slice c of the slope-variance table. Texel (x, y) stands for a pixel footprint on the sea of
// fx by fy metres (log scale, 1 cm ... 100 km): the mipmapped slope layers average away every
// wave shorter than the footprint, so the texel holds the slope variance of those waves (x and
// y separately), plus the variance that no grid holds. The slice scales the wave height from 0
// to 2 (variance grows with its square). Every 2nd spectrum texel is summed, weighted by 4.
const char* variancesFragment() {
  return R"(#version 130
uniform sampler2D spectrum_1_2_Sampler;
uniform sampler2D spectrum_3_4_Sampler;
uniform float FFT_SIZE;
uniform float N_SLOPE_VARIANCE;
uniform vec4 GRID_SIZES;
uniform float slopeVarianceDelta;
uniform float c;
in vec2 uv;
vec2 unresolved(vec2 k, vec2 h, vec2 kCut) {
  vec2 v = k * k * dot(h, h) * 2.0;
  return (abs(k.x) > kCut.x || abs(k.y) > kCut.y) ? v : vec2(0.0);
}
void main() {
  vec2 cell = floor(uv * N_SLOPE_VARIANCE) / (N_SLOPE_VARIANCE - 1.0);
  vec2 footprint = pow(vec2(10.0), mix(vec2(-2.0), vec2(5.0), cell));
  vec2 kCut = 3.14159265 / footprint;
  vec2 variance = vec2(0.5 * slopeVarianceDelta);
  for (float y = 0.0; y < FFT_SIZE; y += 2.0) {
    for (float x = 0.0; x < FFT_SIZE; x += 2.0) {
      vec2 st = (vec2(x, y) + 0.5) / FFT_SIZE;
      vec2 ij = vec2(x < FFT_SIZE * 0.5 ? x : x - FFT_SIZE, y < FFT_SIZE * 0.5 ? y : y - FFT_SIZE);
      vec4 s12 = textureLod(spectrum_1_2_Sampler, st, 0.0);
      vec4 s34 = textureLod(spectrum_3_4_Sampler, st, 0.0);
      vec2 s = 6.2831853 * ij;
      variance += 4.0 * (unresolved(s / GRID_SIZES.x, s12.xy, kCut) + unresolved(s / GRID_SIZES.y, s12.zw, kCut) +
                  unresolved(s / GRID_SIZES.z, s34.xy, kCut) + unresolved(s / GRID_SIZES.w, s34.zw, kCut));
    }
  }
  float scale = 2.0 * c / (N_SLOPE_VARIANCE - 1.0);
  gl_FragColor = vec4(variance * scale * scale, 0.0, 1.0);
}
)";
}

}  // namespace ocean_glsl

// Surface vertex stage: the grid vertex is a point of the screen; its ray from the eye is cut
// with the sea sphere in the ocean frame (the screen above the horizon conic is pulled down to
// it), and the wave layers displace the point by the waves of the grids coarse enough for the
// vertex spacing.
static const char* kSurfaceVertex = R"(
uniform mat4 screenToCamera;
uniform mat4 cameraToScreen;
uniform mat4 cameraToOcean;
uniform mat4 oceanToCamera;
uniform vec3 oceanCameraPos;
uniform vec3 horizon1;
uniform vec3 horizon2;
uniform float flipHorizon;
uniform float radius;
uniform float heightOffset;
uniform vec2 gridSize;
uniform vec4 GRID_SIZES;
uniform vec2 mapSize;
uniform float waveHeight;
uniform sampler2D fftWavesSampler0;
uniform sampler2D fftWavesSampler3;
uniform sampler2D fftWavesSampler4;
out vec2 oceanU;
out vec3 oceanP;
out vec3 oceanDisp;
out float oceanDistance;

void main() {
  vec2 v = gl_Vertex.xy;
  float root = horizon2.x + (horizon2.y + horizon2.z * v.x) * v.x;
  float horizon = horizon1.x + horizon1.y * v.x - sqrt(max(root, 0.0));
  // Near the sea the horizon is a curve across the screen: the grid above it is pulled down
  // to it. From far away the sea is a disc on the screen; rays beside it are pulled onto its
  // rim below.
  bool far = oceanCameraPos.z > 0.05 * radius && radius > 0.0;
  float y = far ? v.y : (flipHorizon > 0.0 ? min(v.y, horizon) : max(v.y, -horizon));
  vec3 cameraDir = normalize((screenToCamera * vec4(v.x, y, 0.0, 1.0)).xyz);
  vec3 oceanDir = (cameraToOcean * vec4(cameraDir, 0.0)).xyz;
  float cz = oceanCameraPos.z;
  float dz = oceanDir.z;
  float t;
  float b = 0.0, c = 0.0;
  if (radius == 0.0) {
    t = (heightOffset - cz) / dz;
  } else {
    b = dz * (cz + radius);
    c = cz * (cz + 2.0 * radius);
    float disc = b * b - c;
    float tSphere = disc >= 0.0 ? -b - sqrt(disc) : -b;
    // Close to the eye the plane approximation is the more precise one.
    float tApprox = -cz / dz * (1.0 + cz / (2.0 * radius) * (1.0 - dz * dz));
    t = abs((tApprox - tSphere) * dz) < 1.0 ? tApprox : tSphere;
  }
  t = max(t, 0.0);
  if (far && b * b - c < 0.0) {
    // The point of the sphere's rim closest to the ray.
    vec3 centre = vec3(0.0, 0.0, -radius - cz);
    vec3 q = t * oceanDir - centre;
    vec3 rim = centre + normalize(q) * radius;
    t = length(rim);
    oceanDir = rim / t;
    cameraDir = normalize((oceanToCamera * vec4(oceanDir, 0.0)).xyz);
  }
  vec2 u = oceanCameraPos.xy + t * oceanDir.xy;
  vec3 disp = vec3(0.0);
#ifndef FLAT
  // Metres between neighbouring grid vertices at this distance: coarser grids only.
  float spacing = max(t * length(screenToCamera[0].xyz) * gridSize.x * 2.0, 1e-3);
  float scale = waveHeight / 100.0;
  vec4 lod = log2(spacing * mapSize.x / GRID_SIZES);
  vec4 h = vec4(textureLod(fftWavesSampler0, u / GRID_SIZES.x, max(lod.x, 0.0)).x,
                textureLod(fftWavesSampler0, u / GRID_SIZES.y, max(lod.y, 0.0)).y,
                textureLod(fftWavesSampler0, u / GRID_SIZES.z, max(lod.z, 0.0)).z,
                textureLod(fftWavesSampler0, u / GRID_SIZES.w, max(lod.w, 0.0)).w);
  vec2 d = textureLod(fftWavesSampler3, u / GRID_SIZES.x, max(lod.x, 0.0)).xy +
           textureLod(fftWavesSampler3, u / GRID_SIZES.y, max(lod.y, 0.0)).zw +
           textureLod(fftWavesSampler4, u / GRID_SIZES.z, max(lod.z, 0.0)).xy +
           textureLod(fftWavesSampler4, u / GRID_SIZES.w, max(lod.w, 0.0)).zw;
  disp = vec3(d, h.x + h.y + h.z + h.w) * scale;
#endif
  oceanU = u;
  oceanP = t * oceanDir;
  oceanDisp = disp;
  oceanDistance = t;
  vec3 p = t * cameraDir + (oceanToCamera * vec4(disp, 0.0)).xyz;
  gl_Position = cameraToScreen * vec4(p, 1.0);
}
)";

// Surface fragment stage: the lit sea as radiance (linear, before the atmosphere between it and
// the eye, which the terrain's shading adds). The normal comes from the slope layers, mipmapped
// to the pixel's footprint; the waves below the footprint widen the sun's glitter through the
// slope-variance table. The sky is reflected from the reflection camera's mirrored sky where it
// has one, else from the sky along the mirrored ray; the water below adds its own dark blue.
static const char* kSurfaceFragment = R"(
uniform sampler2D fftWavesSampler1;
uniform sampler2D fftWavesSampler2;
uniform sampler3D slopeVarianceSampler;
uniform sampler2D reflectionSampler;
uniform vec4 GRID_SIZES;
uniform vec3 oceanSunDir;
uniform float specularStrength;
uniform float waveHeight;
uniform bool reflection;
uniform vec2 oceanScreenSize;
uniform vec3 oceanCameraPos;
uniform float radius;
in vec2 oceanU;
in vec3 oceanP;
in vec3 oceanDisp;
in float oceanDistance;

vec3 skyIrradianceAt(float r, float muS) {
  float uR = (r - Rg) / (Rt - Rg);
  float uMuS = (muS + 0.2) / 1.2;
  return texture(skyIrradianceSampler, vec2(uMuS, uR)).rgb;
}

// The sky's radiance mirrored by a facet of normal N (ocean frame) towards the eye: the reflected
// ray leaves the sea point, whose up direction follows the sea sphere, and is kept above the
// horizon there (a ray mirrored into the sea sees the sky just above it).
vec3 mirroredSky(vec3 V, vec3 N, vec3 L) {
  vec3 up = vec3(0.0, 0.0, 1.0);
  if (radius > 0.0) up = normalize(oceanP + vec3(0.0, 0.0, radius + oceanCameraPos.z));
  vec3 n = normalize(N + up - vec3(0.0, 0.0, 1.0));
  vec3 R = reflect(-V, n);
  float above = dot(R, up);
  if (above < 1e-3) R = normalize(R + (1e-3 - above) * up);
  vec3 extinction;
  return skyRadiance(up * (Rg + 1.0), R, L, extinction);
}

// The sun's glitter: the share of facets of slope variance `sigmaSq` that mirror the sun
// towards the eye.
float glitter(vec3 L, vec3 V, vec3 N, vec2 sigmaSq) {
  vec3 H = normalize(L + V);
  vec3 Ty = normalize(vec3(0.0, N.z, -N.y));
  vec3 Tx = cross(Ty, N);
  float zH = max(dot(H, N), 1e-3);
  float zx = dot(H, Tx) / zH, zy = dot(H, Ty) / zH;
  float p = exp(-0.5 * (zx * zx / sigmaSq.x + zy * zy / sigmaSq.y)) / (2.0 * M_PI * sqrt(sigmaSq.x * sigmaSq.y));
  float fresnel = 0.02 + 0.98 * pow(1.0 - max(dot(V, H), 0.0), 5.0);
  float zV = max(dot(V, N), 0.05);
  return fresnel * p / (4.0 * zV * zH * zH * zH * zH);
}

void main() {
  vec3 V = -normalize(oceanP);
  vec3 L = normalize(oceanSunDir);
  float scale = waveHeight / 100.0;
  vec2 slopes = vec2(0.0);
  vec2 sigmaSq = vec2(2e-5);
#ifndef FLAT
  vec2 u = oceanU;
  slopes = texture(fftWavesSampler1, u / GRID_SIZES.x).xy + texture(fftWavesSampler1, u / GRID_SIZES.y).zw +
           texture(fftWavesSampler2, u / GRID_SIZES.z).xy + texture(fftWavesSampler2, u / GRID_SIZES.w).zw;
  slopes *= scale;
  vec2 footprint = max(fwidth(u), vec2(1e-3));
  vec3 cell = vec3(clamp((log(footprint) / log(10.0) + 2.0) / 7.0, 0.0, 1.0), clamp(scale * 0.5, 0.0, 1.0));
  sigmaSq = max(texture(slopeVarianceSampler, cell).xy, vec2(2e-5));
#endif
  vec3 N = normalize(vec3(-slopes, 1.0));
  // The sea's own frame: z up at the point below the eye, so the sun's height there.
  float r = Rg + 1.0;
  float muS = L.z;
  vec3 sunLight = SUN_INTENSITY * transmittance(r, max(muS, 0.0)) * step(0.0, muS);
  vec3 skyE = skyIrradianceAt(r, muS) * SUN_INTENSITY;
  // Without a mirror image the sea mirrors the sky itself: the sky's radiance along the ray
  // reflected at the facet, seen from the sea point. The mean sky radiance E / pi is far
  // brighter than the sky near the horizon, which grazing rays mirror almost fully.
  vec3 sky = mirroredSky(V, N, L);
  if (reflection) {
    vec2 s = gl_FragCoord.xy / oceanScreenSize + N.xy * 0.02;
    vec4 mirrored = texture(reflectionSampler, s);
    // The mirror image is drawn tone-mapped: back to radiance.
    vec3 radiance = pow(max(mirrored.rgb, vec3(0.0)), vec3(2.2)) / (0.38317 * hdrExposure);
    sky = mix(sky, radiance, clamp(mirrored.a, 0.0, 1.0));
  }
  float fresnel = 0.02 + 0.98 * pow(1.0 - max(dot(V, N), 0.0), 5.0);
  vec3 seaColour = vec3(0.0039, 0.0156, 0.047);
  vec3 below = seaColour * (sunLight * max(muS, 0.0) + skyE) / M_PI;
  vec3 sun = specularStrength * sunLight * glitter(L, V, N, sigmaSq);
  // Kept within the range of the half-float target.
  gl_FragData[0] = vec4(min(fresnel * sky + (1.0 - fresnel) * below + sun, vec3(30000.0)), 1.0);
  gl_FragData[1] = vec4(oceanDisp, 0.0);
}
)";

std::string oceanVertexSource(bool flat) {
  return std::string("#version 130\n") + (flat ? "#define FLAT\n" : "") + kSurfaceVertex;
}

std::string oceanFragmentSource(bool flat) {
  return std::string("#version 130\n") + (flat ? "#define FLAT\n" : "") + atmosphere::headerSource() +
         atmosphere::scatteringSource() + kSurfaceFragment;
}

}  // namespace TLV
