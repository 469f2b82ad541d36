// The sun disc, the flare elements and their per-frame callbacks.
#include "globe/sky/sun_flares.h"

#include <osg/BlendFunc>
#include <osg/Depth>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Program>
#include <osg/Texture2D>
#include <osgDB/ReadFile>
#include <osgUtil/CullVisitor>
#include <osgUtil/IntersectionVisitor>
#include <osgUtil/LineSegmentIntersector>

#include <algorithm>
#include <cmath>

#include "globe/earth.h"
#include "globe/sky/sky_resources.h"
#include "platform/text.h"

namespace {

constexpr double kSunRadius = 696342000.0;
constexpr double kSunDistance = 1.46e11;
// Polar/equatorial stretch that turns the WGS84 ellipsoid into a sphere of 6,378,137 m.
constexpr double kStretch = 1.0033640898281078;

osg::ref_ptr<osg::Geometry> unitQuad() {
  // The quad runs from -1 to 1 on both axes, so a transform's scale is its half-width. This lets
  // buildSun use a radius directly as the scale.
  osg::ref_ptr<osg::Geometry> quad = osg::createTexturedQuadGeometry(
      osg::Vec3(-1, -1, 0), osg::Vec3(2, 0, 0), osg::Vec3(0, 2, 0), 0, 0, 1, 1);
  quad->setUseDisplayList(false);
  return quad;
}

struct FlareRow {
  const char* file;
  double offset, size;
  float r, g, b, a;
};

// Rows become children of the flare camera in this order. An offset of 0.6699 puts an element on
// the far side of the screen centre from the sun, at about two thirds of the sun's distance from
// it; -1.496 lies beyond the sun on its own side.
const FlareRow kFlares[23] = {
    {"gfx/flares/sun.png", -1, 0.9375, 1.8671875f, 1.8671875f, 1.8671875f, 0.3f},
    {"gfx/flares/aura.png", -1, 1.953125, 1.9140625f, 1.9140625f, 1.9140625f, 0.3f},
    {"gfx/flares/starring.png", -1, 4.4921875, 0.75f, 0.296875f, 0.3359375f, 0.3f},
    {"gfx/flares/star.png", -1, 12.5, 0.75f, 0.4609375f, 0.5f, 0.6f},
    {"gfx/flares/star.png", 0.6699, 0.675, 0.f, 0.21875f, 1.765625f, 0.3f},
    {"gfx/flares/star.png", 0.2692, 0.25, 1.40625f, 2.828125f, 2.21875f, 0.3f},
    {"gfx/flares/star.png", -0.0112, 0.125, 0.875f, 2.1875f, 1.65625f, 0.3f},
    {"gfx/flares/pearl.png", 0.649, 0.775, 0.140625f, 0.453125f, 0.296875f, 0.3f},
    {"gfx/flares/pearl.png", 0.4696, 0.375, 0.375f, 0.21875f, 0.f, 0.3f},
    {"gfx/flares/pearl.png", 0.4087, 0.925, 0.375f, 0.21875f, 0.f, 0.3f},
    {"gfx/flares/pearl.png", -0.2003, 0.55, 0.65625f, 0.296875f, 0.f, 0.3f},
    {"gfx/flares/pearl.png", -0.4103, 0.625, 0.f, 0.140625f, 0.265625f, 0.3f},
    {"gfx/flares/pearl.png", -0.4503, 1.45, 0.f, 0.0625f, 0.15625f, 0.3f},
    {"gfx/flares/pearl.png", -0.5112, 0.425, 0.078125f, 0.078125f, 0.21875f, 0.3f},
    {"gfx/flares/pearl.png", -1.496, 0.5, 0.140625f, 0.0625f, 0.f, 0.3f},
    {"gfx/flares/pearl.png", -1.496, 1.25, 0.140625f, 0.0625f, 0.f, 0.3f},
    {"gfx/flares/extend.png", 0.4487, 1.875, 0.53125f, 0.296875f, 0.f, 0.3f},
    {"gfx/flares/extend.png", 1, 2.5, 0.21875f, 0.40625f, 0.f, 0.3f},
    {"gfx/flares/extend.png", -1.301, 0.975, 0.15625f, 0.390625f, 0.203125f, 0.3f},
    {"gfx/flares/ring.png", 1.309, 0.475, 0.140625f, 0.f, 0.265625f, 0.3f},
    {"gfx/flares/ring.png", 1.309, 4.875, 0.140625f, 0.25f, 0.078125f, 0.3f},
    {"gfx/flares/ring.png", 1.309, 5, 0.265625f, 0.0625f, 0.f, 0.3f},
    {"gfx/flares/ring.png", -1.301, 0.95, 0.265625f, 0.0625f, 0.f, 0.3f}};

}  // namespace

void SunCallback::operator()(osg::Node* node, osg::NodeVisitor* nv) {
  auto* t = dynamic_cast<osg::AutoTransform*>(node);
  if (t && earth && earth->sunLight.valid()) {
    const osg::Vec4& p = earth->sunLight->getLight()->getPosition();
    // Only the direction of the light position matters here, because the length is replaced by the
    // fixed distance. The traversal at the end runs even when nothing was moved, since without it
    // the disc would not be drawn.
    osg::Vec3f dir(p.x(), p.y(), p.z());
    dir.normalize();
    t->setPosition(osg::Vec3d(dir * 1.46e11f));
  }
  traverse(node, nv);
}

namespace sky {

double flareBorderFade(double x, double y, double W, double H, double d) {
  // The negated test also catches NaN. A sun behind the eye has a negative pixel size, so it ends
  // here with no flare.
  if (!(d > 0)) return 0;
  // The distance to the nearest edge is measured in sun sizes and is negative outside. With W =
  // 1000, d = 20 and y well inside, x = 980 gives 1, x = 1000 gives 0.5 and x = 1020 gives 0.
  const double u = std::min(x, W - x) / d, v = std::min(y, H - y) / d;
  return std::clamp(0.5 * std::min(u, v) + 0.5, 0.0, 1.0);
}

double flareHorizonFade(const osg::Vec3d& E, const osg::Vec3d& L, double R) {
  // Stretching z for both the eye and the sun lets the limb be computed as that of a sphere.
  // Vector a points from the eye to the planet's centre, b from the eye to the sun.
  const osg::Vec3d a(-E.x(), -E.y(), -kStretch * E.z());
  const osg::Vec3d b(L.x() - E.x(), L.y() - E.y(), kStretch * L.z() - kStretch * E.z());
  const double A = b.length(), B = a.length();
  // With the eye on or inside the sphere there is no limb to compare with, and the asin below
  // would leave its domain or sit at its end.
  if (!(6378137.0 / B < 1.0)) return 1.0;
  // Rounding can push the quotient just past 1 or -1, where acos would return NaN.
  const double cosAngle = std::clamp((a * b) / (A * B), -1.0, 1.0);
  const double angle = std::acos(cosAngle);
  // The limb is seen at this angle from the planet's centre: an eye two radii from the centre sees
  // it at asin(0.5) = 30 degrees. The fade then rises from 0 to 1 as the sun's centre goes from
  // one sunAngle below that to one above.
  const double limb = std::asin(6378137.0 / B);
  const double sunAngle = std::atan(R / A);
  return std::clamp((angle - limb) * 0.5 / sunAngle + 0.5, 0.0, 1.0);
}

osg::ref_ptr<osg::AutoTransform> buildSun(TLV::Earth* earth, const osg::EllipsoidModel* ellipsoid,
                                          osg::Image* image) {
  osg::ref_ptr<osg::AutoTransform> t = new osg::AutoTransform;
  t->setAutoRotateMode(osg::AutoTransform::ROTATE_TO_SCREEN);
  // A sun scale of 1.5 gives a half-width of about 1.04e9 m. FlareCallback uses the same product
  // as the sun's radius, so the two must change together.
  t->setScale(static_cast<double>(earth ? earth->sunScale : 1.5f) * kSunRadius);
  osg::Vec3d position;
  // This is just a starting place above latitude 0, longitude 0; SunCallback replaces it at cull
  // time once the sun light exists. Without an ellipsoid the disc starts at the origin.
  if (ellipsoid) ellipsoid->convertLatLongHeightToXYZ(0, 0, kSunDistance, position.x(), position.y(), position.z());
  t->setPosition(position);
  t->setCullCallback(new SunCallback(earth));
  osg::ref_ptr<osg::Geode> geode = new osg::Geode;
  osg::ref_ptr<osg::Geometry> quad = unitQuad();
  osg::StateSet* qs = quad->getOrCreateStateSet();
  if (image) qs->setTextureAttributeAndModes(0, new osg::Texture2D(image), osg::StateAttribute::ON);
  qs->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
  geode->addDrawable(quad.get());
  t->addChild(geode.get());
  osg::StateSet* ss = t->getOrCreateStateSet();
  // Colours are added to what is already drawn, so black parts of the picture leave the sky
  // unchanged.
  ss->setAttributeAndModes(new osg::BlendFunc(GL_ONE, GL_ONE), osg::StateAttribute::ON);
  ss->setRenderBinDetails(10, "DepthSortedBin");
  ss->setMode(GL_NORMALIZE, osg::StateAttribute::ON);
  ss->setMode(GL_RESCALE_NORMAL, osg::StateAttribute::ON);
  // A program without shaders selects the fixed pipeline, so the disc doesn't inherit a shader
  // from further up.
  ss->setAttributeAndModes(new osg::Program, osg::StateAttribute::ON);
  return t;
}

void setUpFlareCamera(TLV::Earth* earth, osg::Camera* camera) {
  camera->setCullingActive(false);
  camera->setRenderOrder(osg::Camera::NESTED_RENDER, 2);
  // The camera ignores its parents' matrices. FlareCallback takes the eye and the screen mapping
  // from this camera's own view and projection, so the identity view set below serves only as a
  // start: both matrices must match the scene's view before a cull for the flare to line up.
  camera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
  camera->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
  camera->setViewMatrix(osg::Matrix::identity());
  // Only depth is cleared, so the flare is blended onto the picture already drawn.
  camera->setClearMask(GL_DEPTH_BUFFER_BIT);
  camera->setAllowEventFocus(false);
  camera->setCullCallback(new FlareCallback(earth));
  osg::StateSet* ss = camera->getOrCreateStateSet();
  ss->setRenderBinDetails(900, "DepthSortedBin");
  // Elements are neither hidden by depth nor write it. Whether terrain covers the sun is decided
  // for the whole flare by the ray test in FlareCallback.
  ss->setAttributeAndModes(new osg::Depth(osg::Depth::ALWAYS, 0, 1, false),
                           osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);
  ss->setAttributeAndModes(new osg::BlendFunc(GL_ONE, GL_ONE), osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);
  osg::ref_ptr<osg::Program> program = new osg::Program;
  program->setName("LensFlare");
  std::string vs = readShaderFile(sceneFile("flares/flare_vert.glsl"));
  std::string fs = readShaderFile(sceneFile("flares/flare_frag.glsl"));
  if (!vs.empty()) program->addShader(new osg::Shader(osg::Shader::VERTEX, vs));
  if (!fs.empty()) program->addShader(new osg::Shader(osg::Shader::FRAGMENT, fs));
  ss->setAttributeAndModes(program.get(), osg::StateAttribute::ON);
}

}  // namespace sky

void FlareCallback::operator()(osg::Node* node, osg::NodeVisitor* nv) {
  auto* camera = dynamic_cast<osg::Camera*>(node);
  auto* cv = dynamic_cast<osgUtil::CullVisitor*>(nv);
  if (!camera || !cv || !earth || !earth->sunLight.valid()) {
    traverse(node, nv);
    return;
  }
  // A frame for the pager is never seen; the last frame places the flares for itself.
  if (earth->pagerOnlyFrame) return;
  const osg::Vec4& lp = earth->sunLight->getLight()->getPosition();
  // Here the light position is used as a world point in metres, unlike in SunCallback, so its
  // length affects the projected place and size of the sun.
  const osg::Vec3d L(lp.x(), lp.y(), lp.z());
  const double R = static_cast<double>(earth->sunScale) * kSunRadius;
  const double d = cv->pixelSize(L, static_cast<float>(R));
  const osg::Viewport* vp = cv->getViewport();
  double intensity = 0;
  if (vp) {
    // MVPW maps the world to window pixels. Subtracting the viewport's origin gives the
    // coordinates from its corner that flareBorderFade expects.
    const osg::Vec3d w = L * (*cv->getMVPW());
    intensity = sky::flareBorderFade(w.x() - vp->x(), w.y() - vp->y(), vp->width(), vp->height(), d);
  }
  const osg::Vec3d E = osg::Matrixd::inverse(camera->getViewMatrix()).getTrans();
  if (intensity > 0) intensity *= sky::flareHorizonFade(E, L, R);
  osg::StateSet* ss = camera->getOrCreateStateSet();
  // The uniform is created on the first cull and reused afterwards. It is set before the early
  // return, which skips the traversal so that a fully faded flare draws nothing and costs no ray
  // test.
  osg::Uniform* u = ss->getUniform("intensity");
  if (!u) {
    u = new osg::Uniform("intensity", 0.0f);
    ss->addUniform(u);
  }
  u->set(static_cast<float>(intensity));
  if (intensity <= 0) return;

  // Terrain between the eye and the sun hides the flare. Past 20,000 km nothing of the planet
  // can be in the way, so the test segment ends there (and stays precise).
  if (earth->mapNode.valid()) {
    osg::Vec3d dir = L - E;
    dir.normalize();
    osg::ref_ptr<osgUtil::LineSegmentIntersector> li =
        new osgUtil::LineSegmentIntersector(E, E + dir * 2.0e7);
    osgUtil::IntersectionVisitor iv(li.get());
    iv.setTraversalMask(0xFFFFFFFF);
    earth->mapNode->accept(iv);
    osg::StateSet* ms = earth->mapNode->getOrCreateStateSet();
    osg::Uniform* specular = ms->getUniform("specIntensity");
    if (!specular) {
      specular = new osg::Uniform("specIntensity", 1.0f);
      ms->addUniform(specular);
    }
    // On a hit the water glint is switched off and the return skips the traversal, so the elements
    // aren't drawn although "intensity" is still above 0.
    if (li->containsIntersections()) {
      specular->set(0.0f);
      return;
    }
    specular->set(1.0f);
  }

  const osg::Matrixd M = camera->getViewMatrix() * camera->getProjectionMatrix();
  const osg::Matrixd Minv = osg::Matrixd::inverse(M);
  osg::Vec3d P = L * M;
  P.z() = 1.0;
  for (unsigned k = 0; k < camera->getNumChildren(); ++k) {
    auto* f = dynamic_cast<FlareTransform*>(camera->getChild(k));
    if (!f || f->getNumChildren() == 0) continue;
    // P is the sun in normalized device coordinates, with the screen centre at 0. For P = (0.6,
    // 0.2), offset -1 gives (0.6, 0.2, 0.5) and offset 0.5 gives (-0.3, -0.1, -0.25). The depth
    // differs with the offset and, for the built-in rows, stays between the near and far planes.
    const osg::Vec3d q(-f->offset * P.x(), -f->offset * P.y(), -0.5 * f->offset);
    const osg::Vec3d position = q * Minv;
    // p is the pixel size of a unit radius at this place, so the scale makes the element `size`
    // times the sun's size on screen whatever its depth. With d = 40, p = 2 and size 0.5 the scale
    // is 10, which is 20 pixels. If p isn't positive, the previous scale stays.
    const double p = cv->pixelSize(position, 1.0f);
    f->setPosition(position);
    if (p > 0) f->setScale(f->size * d / p);
  }
  // The traversal comes last so that this same cull sees the new positions and scales.
  traverse(node, nv);
}

namespace TLV {

// Returns the new element's child index in the flare camera, or -1 when there is no camera or the
// picture can't be read; nothing is added then.
int Earth::addLensFlare(const std::u16string& path, double offset, double size, float r, float g,
                        float b, float a) {
  if (!flareCamera.valid()) return -1;
  const std::string name = platform::utf16ToUtf8(path);
  osg::ref_ptr<osg::Texture2D> texture;
  // Textures are shared by file name, so the nine pearl.png rows use one. A failed read isn't
  // stored, and the next element with that name tries again.
  auto it = flareTextures.find(name);
  if (it != flareTextures.end()) {
    texture = it->second;
  } else {
    osg::ref_ptr<osg::Image> image = osgDB::readRefImageFile(sky::installationFile(name));
    if (!image.valid()) {
      sky::reportMissingOnce("Lens flare picture \"" + sky::installationFile(name) + "\" is missing.");
      return -1;
    }
    texture = new osg::Texture2D(image.get());
    flareTextures[name] = texture;
  }
  osg::ref_ptr<FlareTransform> element = new FlareTransform(offset, size);
  osg::ref_ptr<osg::Geometry> quad = unitQuad();
  osg::ref_ptr<osg::Vec4Array> colour = new osg::Vec4Array;
  colour->push_back(osg::Vec4(r, g, b, a));
  quad->setColorArray(colour.get(), osg::Array::BIND_OVERALL);
  quad->getOrCreateStateSet()->setTextureAttributeAndModes(0, texture.get(), osg::StateAttribute::ON);
  osg::ref_ptr<osg::Geode> geode = new osg::Geode;
  geode->addDrawable(quad.get());
  element->addChild(geode.get());
  flareCamera->addChild(element.get());
  return static_cast<int>(flareCamera->getNumChildren()) - 1;
}

// The flare camera must exist first, otherwise no row is added. A row whose picture is missing is
// skipped and later ones move up, so a child index need not equal the row number. A second call
// adds the elements again.
void Earth::addLensFlares() {
  for (const FlareRow& row : kFlares)
    addLensFlare(platform::utf8ToUtf16(row.file), row.offset, row.size, row.r, row.g, row.b, row.a);
}

}  // namespace TLV
