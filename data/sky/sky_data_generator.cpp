// Writes the sky's data files into the program's "gfx" folder:
//   transmittance.raw, irradiance.raw, inscatter.raw  the atmosphere's precomputed
//       single-scattering tables (raw little-endian 32-bit floats, first dimension fastest),
//       computed here from the model's constants (radii 6,360 / 6,420 km, Rayleigh and Mie);
//   flares/*.png         the sun disc and the lens-flare element pictures;
//   MilkyWayPanorama8KFlip.jpg  the night-sky panorama (galactic band and stars);
//   clouds/clouds_{fair,normal,storm}.jpg  cloud pictures of three weathers.
// Everything is computed from formulas and fixed seeds, so runs are byte-identical.
#include <osg/Image>
#include <osgDB/WriteFile>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// ---------------------------------------------------------------- atmosphere tables
constexpr double Rg = 6360.0, Rt = 6420.0, RL = 6421.0;  // km
constexpr double HR = 8.0, HM = 1.2;
constexpr double betaR[3] = {5.8e-3, 1.35e-2, 3.31e-2};
constexpr double betaMSca = 4e-3, betaMEx = 4.44e-3;
constexpr int TW = 256, TH = 64, SW = 64, SH = 16;
constexpr int RES_R = 32, RES_MU = 128, RES_MU_S = 32, RES_NU = 8;

struct V3 {
  double x, y, z;
};

double limit(double r, double mu) {
  double dout = -r * mu + std::sqrt(std::max(0.0, r * r * (mu * mu - 1.0) + RL * RL));
  double delta2 = r * r * (mu * mu - 1.0) + Rg * Rg;
  if (delta2 >= 0.0) {
    double din = -r * mu - std::sqrt(delta2);
    if (din >= 0.0) dout = std::min(dout, din);
  }
  return dout;
}

double opticalDepth(double H, double r, double mu) {
  const int samples = 500;
  double dx = limit(r, mu) / samples, result = 0, yi = std::exp(-(r - Rg) / H);
  for (int i = 1; i <= samples; ++i) {
    double xj = i * dx;
    double yj = std::exp(-(std::sqrt(r * r + xj * xj + 2.0 * xj * r * mu) - Rg) / H);
    result += (yi + yj) / 2.0 * dx;
    yi = yj;
  }
  return mu < -std::sqrt(1.0 - (Rg / r) * (Rg / r)) ? 1e9 : result;
}

std::vector<float> transmittanceTable;

V3 transmittanceLookup(double r, double mu) {
  double uR = std::sqrt(std::max(0.0, (r - Rg) / (Rt - Rg)));
  double uMu = std::atan((mu + 0.15) / 1.15 * std::tan(1.5)) / 1.5;
  double fx = std::clamp(uMu * TW - 0.5, 0.0, TW - 1.0), fy = std::clamp(uR * TH - 0.5, 0.0, TH - 1.0);
  int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  int x1 = std::min(x0 + 1, TW - 1), y1 = std::min(y0 + 1, TH - 1);
  double ax = fx - x0, ay = fy - y0;
  auto at = [&](int x, int y, int c) { return transmittanceTable[(y * TW + x) * 3 + c]; };
  double out[3];
  for (int c = 0; c < 3; ++c)
    out[c] = (at(x0, y0, c) * (1 - ax) + at(x1, y0, c) * ax) * (1 - ay) +
             (at(x0, y1, c) * (1 - ax) + at(x1, y1, c) * ax) * ay;
  return {out[0], out[1], out[2]};
}

V3 transmittanceBetween(double r, double mu, double d) {
  double r1 = std::sqrt(r * r + d * d + 2.0 * r * mu * d);
  double mu1 = (r * mu + d) / r1;
  V3 a, b;
  if (mu > 0.0) {
    a = transmittanceLookup(r, mu);
    b = transmittanceLookup(r1, mu1);
  } else {
    a = transmittanceLookup(r1, -mu1);
    b = transmittanceLookup(r, -mu);
  }
  return {std::min(a.x / std::max(b.x, 1e-9), 1.0), std::min(a.y / std::max(b.y, 1e-9), 1.0),
          std::min(a.z / std::max(b.z, 1e-9), 1.0)};
}

void computeTransmittance() {
  transmittanceTable.assign(TW * TH * 3, 0.f);
  for (int j = 0; j < TH; ++j)
    for (int i = 0; i < TW; ++i) {
      double r = (j + 0.5) / TH, mu = (i + 0.5) / TW;
      r = Rg + r * r * (Rt - Rg);
      mu = -0.15 + std::tan(1.5 * mu) / std::tan(1.5) * 1.15;
      double dR = opticalDepth(HR, r, mu), dM = opticalDepth(HM, r, mu);
      for (int c = 0; c < 3; ++c)
        transmittanceTable[(j * TW + i) * 3 + c] = static_cast<float>(std::exp(-(betaR[c] * dR + betaMEx * dM)));
    }
}

std::vector<float> computeIrradiance() {
  std::vector<float> table(SW * SH * 3);
  for (int j = 0; j < SH; ++j)
    for (int i = 0; i < SW; ++i) {
      double r = Rg + j / (SH - 1.0) * (Rt - Rg);
      double muS = -0.2 + i / (SW - 1.0) * 1.2;
      V3 t = transmittanceLookup(r, muS);
      double k = std::max(muS, 0.0);
      table[(j * SW + i) * 3 + 0] = static_cast<float>(t.x * k);
      table[(j * SW + i) * 3 + 1] = static_cast<float>(t.y * k);
      table[(j * SW + i) * 3 + 2] = static_cast<float>(t.z * k);
    }
  return table;
}

void integrand(double r, double mu, double muS, double nu, double t, double ray[3], double& mie) {
  ray[0] = ray[1] = ray[2] = mie = 0;
  double ri = std::sqrt(r * r + t * t + 2.0 * r * mu * t);
  double muSi = (nu * t + muS * r) / ri;
  ri = std::max(Rg, ri);
  if (muSi >= -std::sqrt(1.0 - Rg * Rg / (ri * ri))) {
    V3 a = transmittanceBetween(r, mu, t), b = transmittanceLookup(ri, muSi);
    double ti[3] = {a.x * b.x, a.y * b.y, a.z * b.z};
    double er = std::exp(-(ri - Rg) / HR), em = std::exp(-(ri - Rg) / HM);
    for (int c = 0; c < 3; ++c) ray[c] = er * ti[c];
    mie = em * ti[0];  // the red channel of Mie is what the table keeps
  }
}

void inscatterTexel(double r, double mu, double muS, double nu, float out[4]) {
  const int samples = 50;
  double dx = limit(r, mu) / samples;
  double ray[3] = {0, 0, 0}, mie = 0, rayi[3], miei;
  integrand(r, mu, muS, nu, 0.0, rayi, miei);
  for (int i = 1; i <= samples; ++i) {
    double rayj[3], miej;
    integrand(r, mu, muS, nu, i * dx, rayj, miej);
    for (int c = 0; c < 3; ++c) ray[c] += (rayi[c] + rayj[c]) / 2.0 * dx;
    mie += (miei + miej) / 2.0 * dx;
    for (int c = 0; c < 3; ++c) rayi[c] = rayj[c];
    miei = miej;
  }
  for (int c = 0; c < 3; ++c) out[c] = static_cast<float>(ray[c] * betaR[c]);
  out[3] = static_cast<float>(mie * betaMSca);
}

// The single-scattering inscatter table of the sky: for each height layer, view angle, sun angle
// and view-to-sun angle (packed into the 2D picture of a layer) the light the air scatters toward
// the eye. Three threads share the layers; it runs once when the build makes the sky data.
std::vector<float> computeInscatter() {
  const int W = RES_MU_S * RES_NU, H = RES_MU;
  std::vector<float> table(static_cast<size_t>(W) * H * RES_R * 4);
  auto layer = [&](int l) {
    double rr = l / (RES_R - 1.0);
    rr = rr * rr;
    double r = std::sqrt(Rg * Rg + rr * (Rt * Rt - Rg * Rg)) + (l == 0 ? 0.01 : (l == RES_R - 1 ? -0.001 : 0.0));
    double dmin = Rt - r, dmax = std::sqrt(r * r - Rg * Rg) + std::sqrt(Rt * Rt - Rg * Rg);
    double dminp = r - Rg, dmaxp = std::sqrt(r * r - Rg * Rg);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        double mu, muS, nu;
        if (y < RES_MU / 2) {
          double d = 1.0 - y / (RES_MU / 2.0 - 1.0);
          d = std::min(std::max(dminp, d * dmaxp), dmaxp * 0.999);
          mu = (Rg * Rg - r * r - d * d) / (2.0 * r * d);
          mu = std::min(mu, -std::sqrt(1.0 - (Rg / r) * (Rg / r)) - 0.001);
        } else {
          double d = (y - RES_MU / 2.0) / (RES_MU / 2.0 - 1.0);
          d = std::min(std::max(dmin, d * dmax), dmax * 0.999);
          mu = (Rt * Rt - r * r - d * d) / (2.0 * r * d);
        }
        muS = std::fmod(static_cast<double>(x), static_cast<double>(RES_MU_S)) / (RES_MU_S - 1.0);
        muS = std::tan((2.0 * muS - 1.0 + 0.26) * 1.1) / std::tan(1.26 * 1.1);
        nu = -1.0 + std::floor(x / static_cast<double>(RES_MU_S)) / (RES_NU - 1.0) * 2.0;
        // Keep nu within what mu and muS allow (the view and sun directions are related).
        nu = std::clamp(nu, mu * muS - std::sqrt((1.0 - mu * mu) * (1.0 - muS * muS)),
                        mu * muS + std::sqrt((1.0 - mu * mu) * (1.0 - muS * muS)));
        inscatterTexel(r, mu, muS, nu, &table[((static_cast<size_t>(l) * H + y) * W + x) * 4]);
      }
  };
  std::vector<std::thread> threads;
  const int workers = 3;
  for (int w = 0; w < workers; ++w)
    threads.emplace_back([&, w] {
      for (int l = w; l < RES_R; l += workers) layer(l);
    });
  for (auto& t : threads) t.join();
  return table;
}

bool writeRaw(const std::string& path, const std::vector<float>& data, size_t expectedBytes) {
  if (data.size() * 4 != expectedBytes) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(expectedBytes));
  return static_cast<bool>(out);
}

// ---------------------------------------------------------------- pictures
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
double unitHash(uint32_t x, uint32_t y, uint32_t seed) { return (hash(x, y, seed) & 0xFFFFFF) / 16777215.0; }

// Value noise that wraps in x over `period` cells.
double noise(double x, double y, int period, uint32_t seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  double fx = x - x0, fy = y - y0;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  auto at = [&](int ix, int iy) { return unitHash(static_cast<uint32_t>(((ix % period) + period) % period), static_cast<uint32_t>(iy), seed); };
  double a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
  double b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
  return a + (b - a) * fy;
}

double fbm(double u, double v, int baseCells, int octaves, uint32_t seed) {
  double sum = 0, amp = 0.5, norm = 0;
  int cells = baseCells;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * noise(u * cells, v * cells, cells, seed + o);
    norm += amp;
    amp *= 0.5;
    cells *= 2;
  }
  return sum / norm;
}

bool writeImage(osg::Image* image, const std::string& path) {
  image->flipVertical();  // rows were filled top first
  return osgDB::writeImageFile(*image, path);
}

osg::ref_ptr<osg::Image> rgbaImage(int w, int h) {
  osg::ref_ptr<osg::Image> im = new osg::Image;
  im->allocateImage(w, h, 1, GL_RGBA, GL_UNSIGNED_BYTE);
  return im;
}

void put(osg::Image* im, int x, int y, double r, double g, double b) {
  unsigned char* p = im->data(x, y);
  double c[3] = {r, g, b};
  for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>(std::clamp(c[k], 0.0, 1.0) * 255.0 + 0.5);
  if (im->getPixelFormat() == GL_RGBA) p[3] = static_cast<unsigned char>(std::clamp(std::max({r, g, b}), 0.0, 1.0) * 255.0 + 0.5);
}

// A flare picture from a radial profile (distance 0 centre ... 1 edge) and the angle.
template <typename F>
bool flarePicture(const std::string& path, int size, F profile) {
  osg::ref_ptr<osg::Image> im = rgbaImage(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double dx = (x + 0.5) / size * 2 - 1, dy = (y + 0.5) / size * 2 - 1;
      double d = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
      double rgb[3];
      profile(d, a, rgb);
      // Nothing may reach the picture's border: the quads are drawn additively.
      double edge = std::clamp((1.0 - d) / 0.08, 0.0, 1.0);
      put(im.get(), x, y, rgb[0] * edge, rgb[1] * edge, rgb[2] * edge);
    }
  return writeImage(im.get(), path);
}

// Writes the lens flare pictures (sun disc, aura, ring with rays, star streaks, pearl, extend
// and ring), each a function of the distance and angle from the picture's centre; false when any
// file cannot be written.
bool writeFlares(const std::string& folder) {
  bool ok = true;
  ok &= flarePicture(folder + "/sun.png", 256, [](double d, double, double* c) {
    double core = d < 0.22 ? 1.0 : std::exp(-(d - 0.22) * 9.0);
    double glow = 0.35 * std::exp(-d * 4.0);
    double v = std::min(1.0, core + glow);
    c[0] = v;
    c[1] = v * 0.97;
    c[2] = v * 0.9;
  });
  ok &= flarePicture(folder + "/aura.png", 256, [](double d, double, double* c) {
    double v = 0.6 * std::exp(-d * d * 5.0);
    c[0] = v;
    c[1] = v * 0.95;
    c[2] = v * 0.85;
  });
  ok &= flarePicture(folder + "/starring.png", 256, [](double d, double a, double* c) {
    double ring = std::exp(-std::pow((d - 0.55) / 0.06, 2.0));
    double rays = std::pow(std::fabs(std::cos(a * 6.0)), 40.0) * std::exp(-d * 3.0);
    double v = std::min(1.0, 0.7 * ring + 0.6 * rays);
    c[0] = c[1] = c[2] = v;
  });
  ok &= flarePicture(folder + "/star.png", 512, [](double d, double a, double* c) {
    // Long thin streaks: four main ones and a fainter set between them.
    double main = std::pow(std::fabs(std::cos(a * 2.0)), 600.0);
    double minor = 0.4 * std::pow(std::fabs(std::cos(a * 2.0 + 0.785398)), 900.0);
    double fall = std::exp(-d * 3.5);
    double v = std::min(1.0, (main + minor) * fall + 0.5 * std::exp(-d * 25.0));
    c[0] = c[1] = c[2] = v;
  });
  ok &= flarePicture(folder + "/pearl.png", 128, [](double d, double a, double* c) {
    // A hexagonal aperture ghost: flat inside, a brighter rim.
    double hex = std::cos(M_PI / 6) / std::cos(std::fmod(std::fabs(a), M_PI / 3) - M_PI / 6);
    double rd = d / (0.85 * hex);
    double v = rd < 1.0 ? 0.45 + 0.35 * std::pow(rd, 6.0) : std::max(0.0, 0.8 * (1.0 - (rd - 1.0) / 0.06));
    c[0] = c[1] = c[2] = v;
  });
  ok &= flarePicture(folder + "/extend.png", 256, [](double d, double, double* c) {
    double v = 0.5 * std::exp(-std::pow((d - 0.6) / 0.25, 2.0));
    c[0] = c[1] = c[2] = v;
  });
  ok &= flarePicture(folder + "/ring.png", 256, [](double d, double, double* c) {
    double v = std::exp(-std::pow((d - 0.8) / 0.03, 2.0));
    c[0] = v;
    c[1] = v;
    c[2] = v;
  });
  return ok;
}

// The night sky in galactic coordinates: the Milky Way's band with its bright bulge and dark
// dust lanes, and a sprinkle of faint stars.
bool writeMilkyWay(const std::string& path) {
  const int W = 4096, H = 2048;
  osg::ref_ptr<osg::Image> im = new osg::Image;
  im->allocateImage(W, H, 1, GL_RGB, GL_UNSIGNED_BYTE);
  std::vector<float> sky(static_cast<size_t>(W) * H * 3);
  for (int y = 0; y < H; ++y) {
    double b = (0.5 - (y + 0.5) / H) * M_PI;  // galactic latitude
    for (int x = 0; x < W; ++x) {
      double u = (x + 0.5) / W, l = (u - 0.5) * 2 * M_PI;  // galactic longitude, 0 at the centre
      double width = 0.11 + 0.05 * std::cos(l);
      double band = std::exp(-std::pow(b / width, 2.0));
      double bulge = 1.4 * std::exp(-(l * l) / 0.25 - (b * b) / 0.02);
      double clumps = fbm(u, (y + 0.5) / H, 24, 6, 11);
      double dust = fbm(u, (y + 0.5) / H, 48, 5, 23);
      double lane = std::exp(-std::pow((b - 0.015 * std::sin(l * 3.0)) / 0.03, 2.0)) * std::clamp((dust - 0.35) * 2.5, 0.0, 1.0);
      double glow = (band * (0.35 + 0.65 * clumps) + bulge) * (1.0 - 0.8 * lane);
      float* p = &sky[(static_cast<size_t>(y) * W + x) * 3];
      p[0] = static_cast<float>(0.012 + 0.16 * glow * 1.05);
      p[1] = static_cast<float>(0.014 + 0.16 * glow * 1.0);
      p[2] = static_cast<float>(0.022 + 0.16 * glow * 1.1);
    }
  }
  // Stars: denser in the band; a few brighter ones with a small halo.
  for (uint32_t k = 0; k < 60000; ++k) {
    double u = unitHash(k, 1, 31), v = unitHash(k, 2, 37);
    double b = (0.5 - v) * M_PI;
    double keep = 0.35 + 0.65 * std::exp(-std::pow(b / 0.25, 2.0));
    if (unitHash(k, 3, 41) > keep) continue;
    double m = unitHash(k, 4, 43);
    double brightness = 0.25 + 0.75 * std::pow(m, 8.0);
    double tint = unitHash(k, 5, 47);
    int cx = static_cast<int>(u * W), cy = static_cast<int>(v * H);
    int reach = brightness > 0.7 ? 2 : 1;
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx) {
        int x = (cx + dx + W) % W, y = cy + dy;
        if (y < 0 || y >= H) continue;
        double f = brightness * std::exp(-(dx * dx + dy * dy) / (brightness > 0.7 ? 1.2 : 0.35));
        float* p = &sky[(static_cast<size_t>(y) * W + x) * 3];
        p[0] += static_cast<float>(f * (0.9 + 0.2 * tint));
        p[1] += static_cast<float>(f * 0.95);
        p[2] += static_cast<float>(f * (1.1 - 0.2 * tint));
      }
  }
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float* p = &sky[(static_cast<size_t>(y) * W + x) * 3];
      put(im.get(), x, y, p[0], p[1], p[2]);
    }
  return writeImage(im.get(), path);
}

// Value noise in space: the cloud pictures sample it at each pixel's point on the unit
// sphere, so that they have no seam at the date line and no pinch at the poles when they are
// wrapped onto the globe (flat noise would stretch along the meridians into a star there).
uint32_t hash3(int32_t x, int32_t y, int32_t z, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(z) * 2654435761u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

double noise3(double x, double y, double z, uint32_t seed) {
  const double fx0 = std::floor(x), fy0 = std::floor(y), fz0 = std::floor(z);
  const int32_t x0 = static_cast<int32_t>(fx0), y0 = static_cast<int32_t>(fy0), z0 = static_cast<int32_t>(fz0);
  auto smooth = [](double t) { return t * t * (3 - 2 * t); };
  const double fx = smooth(x - fx0), fy = smooth(y - fy0), fz = smooth(z - fz0);
  auto at = [&](int dx, int dy, int dz) {
    return (hash3(x0 + dx, y0 + dy, z0 + dz, seed) & 0xFFFFFF) / 16777215.0;
  };
  auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
  const double a = lerp(lerp(at(0, 0, 0), at(1, 0, 0), fx), lerp(at(0, 1, 0), at(1, 1, 0), fx), fy);
  const double b = lerp(lerp(at(0, 0, 1), at(1, 0, 1), fx), lerp(at(0, 1, 1), at(1, 1, 1), fx), fy);
  return lerp(a, b, fz);
}

// Fractal sum of `octaves` octaves from `frequency` cells per unit length, 0 ... 1.
double fbm3(const V3& p, double frequency, int octaves, uint32_t seed) {
  double sum = 0, amp = 0.5, norm = 0, f = frequency;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * noise3(p.x * f, p.y * f, p.z * f, seed + o);
    norm += amp;
    amp *= 0.5;
    f *= 2.0;
  }
  return sum / norm;
}

// The cover (0 ... 1) at the point p of the unit sphere at latitude `lat` (degrees): fractal
// noise shaped by latitude (the tropical band, the storm tracks of the middle latitudes, clear
// subtropics), thresholded by the weather's coverage.
double cloudCover(const V3& p, double lat, double coverage, uint32_t seed) {
  const double a = std::fabs(lat);
  const double climate = 0.55 * std::exp(-std::pow(lat / 8.0, 2.0)) + 0.6 * std::exp(-std::pow((a - 55.0) / 14.0, 2.0)) -
                         0.25 * std::exp(-std::pow((a - 25.0) / 8.0, 2.0));
  // Warp the point so the cloud fields swirl rather than blob.
  const double warp = 0.12;
  const V3 w{p.x + warp * (fbm3(p, 1.3, 3, seed + 100) - 0.5), p.y + warp * (fbm3(p, 1.3, 3, seed + 200) - 0.5),
             p.z + warp * (fbm3(p, 1.3, 3, seed + 300) - 0.5)};
  // About twenty cells around the equator at the coarsest octave. Noise interpolated in three
  // dimensions keeps closer to its mean than flat noise: widened back to the same contrast.
  const double n = 0.47 + 1.7 * (fbm3(w, 3.2, 7, seed) - 0.5);
  const double c = std::clamp((n + 0.35 * climate - (1.0 - coverage)) * 3.2, 0.0, 1.0);
  return std::pow(c, 0.8);
}

// A cloud picture: 2048 x 1024 pixels of grey cover, longitude -180 ... 180 from left to right
// and latitude 90 ... -90 from top to bottom (pixel centres), as the cloud shells drape it.
bool writeClouds(const std::string& path, double coverage, uint32_t seed) {
  const int W = 2048, H = 1024;
  osg::ref_ptr<osg::Image> im = new osg::Image;
  im->allocateImage(W, H, 1, GL_RGB, GL_UNSIGNED_BYTE);
  auto rows = [&](int first, int step) {
    for (int y = first; y < H; y += step) {
      const double lat = (0.5 - (y + 0.5) / H) * 180.0;
      const double phi = lat * M_PI / 180.0;
      for (int x = 0; x < W; ++x) {
        const double lambda = ((x + 0.5) / W - 0.5) * 2.0 * M_PI;
        const V3 p{std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
        const double c = cloudCover(p, lat, coverage, seed);
        put(im.get(), x, y, c, c, c);
      }
    }
  };
  std::vector<std::thread> threads;
  const int workers = 3;
  for (int w = 0; w < workers; ++w) threads.emplace_back(rows, w, workers);
  for (auto& t : threads) t.join();
  return writeImage(im.get(), path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sky_data_generator GFX_FOLDER\n");
    return 2;
  }
  const std::string gfx = argv[1];
  bool ok = true;
  computeTransmittance();
  ok &= writeRaw(gfx + "/transmittance.raw", transmittanceTable, 196608);
  ok &= writeRaw(gfx + "/irradiance.raw", computeIrradiance(), 12288);
  ok &= writeRaw(gfx + "/inscatter.raw", computeInscatter(), 16777216);
  ok &= writeFlares(gfx + "/flares");
  ok &= writeMilkyWay(gfx + "/MilkyWayPanorama8KFlip.jpg");
  ok &= writeClouds(gfx + "/clouds/clouds_fair.jpg", 0.38, 5);
  ok &= writeClouds(gfx + "/clouds/clouds_normal.jpg", 0.5, 7);
  ok &= writeClouds(gfx + "/clouds/clouds_storm.jpg", 0.64, 9);
  if (!ok) std::fprintf(stderr, "sky_data_generator: could not write every file into %s\n", gfx.c_str());
  return ok ? 0 : 1;
}
