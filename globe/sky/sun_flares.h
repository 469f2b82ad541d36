// The visible sun (a screen-facing textured disc far out in the sun light's direction) and
// its lens flare: 23 tinted elements along the line from the sun through the screen centre,
// faded at the screen border and at the planet's limb, hidden when terrain covers the sun.
#pragma once

#include <osg/AutoTransform>
#include <osg/Camera>
#include <osg/CoordinateSystemNode>
#include <osg/Image>
#include <osg/NodeCallback>

namespace TLV {
class Earth;
}

// One flare element: `offset` places it on the flare line (-1 the sun, 0 the screen centre,
// 1 mirrored through it), `size` scales it relative to the sun's apparent size.
class FlareTransform : public osg::AutoTransform {
 public:
  FlareTransform(double offset, double size) : offset(offset), size(size) {
    setAutoRotateMode(osg::AutoTransform::ROTATE_TO_SCREEN);
  }
  double offset;
  double size;

 protected:
  ~FlareTransform() override = default;
};

// Moves the sun disc along the sun light's direction, every cull.
class SunCallback : public osg::NodeCallback {
 public:
  explicit SunCallback(TLV::Earth* e) : earth(e) {}
  void operator()(osg::Node* node, osg::NodeVisitor* nv) override;
  TLV::Earth* earth;
};

// Fades and places the flare elements, and switches the terrain's water glint, every cull of
// the flare camera.
class FlareCallback : public osg::NodeCallback {
 public:
  explicit FlareCallback(TLV::Earth* e) : earth(e) {}
  void operator()(osg::Node* node, osg::NodeVisitor* nv) override;
  TLV::Earth* earth;
};

namespace sky {

// The sun disc transform: rotated to the screen, scaled by the globe's sun scale, at 1.46e11 m.
osg::ref_ptr<osg::AutoTransform> buildSun(TLV::Earth* earth, const osg::EllipsoidModel* ellipsoid,
                                          osg::Image* image);
// Gives the flare camera its state, program and callback (the elements come separately).
void setUpFlareCamera(TLV::Earth* earth, osg::Camera* camera);

// Border fade: 1 inside, 0.5 with the sun's centre on the viewport edge, 0 one apparent size
// (`d` pixels) outside it.
double flareBorderFade(double x, double y, double width, double height, double d);
// Horizon fade of the flare for eye E and sun L (world) and the sun radius R: 0.5 with the
// sun's centre on the limb, 0 one angular radius below, 1 when the eye is inside the sphere.
double flareHorizonFade(const osg::Vec3d& eye, const osg::Vec3d& sun, double R);

}  // namespace sky
