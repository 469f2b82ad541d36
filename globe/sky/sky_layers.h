// Three pieces of the main view built with the sky: the two cloud shells around the globe
// (the top seen from above, the underside from below), the Milky Way sphere behind
// everything, and the screen-fixed layer that draws the drop shadow of screen-fixed objects.
#pragma once

#include <osg/Image>
#include <osg/MatrixTransform>
#include <osg/NodeCallback>
#include <osg/Projection>
#include <osg/ShapeDrawable>
#include <osg/Texture2D>

namespace TLV {
class Earth;
}

namespace sky {

osg::ref_ptr<osg::MatrixTransform> buildInnerCloudLayer(TLV::Earth* earth, osg::Image* image);
// Gives a cloud shell's state the atmosphere's current uniforms (eye, sun, radii, planet-centre
// offset and the model's constants) for its scattering functions.
void giveCloudShellAtmosphere(TLV::Earth* earth, osg::StateSet* ss);
// The same for both shells of the globe, after a map change has rebuilt the atmosphere (whose
// radius and offset uniforms are then new objects: only those are updated every frame).
void refreshCloudShellAtmosphere(TLV::Earth* earth);
osg::ref_ptr<osg::MatrixTransform> buildOuterCloudLayer(TLV::Earth* earth, osg::Image* image);
// Whether a picture has pixels that are neither fully opaque nor fully transparent.
bool hasTranslucentPixels(const osg::Image* image);
osg::ref_ptr<osg::MatrixTransform> buildMilkyWay();
// The Milky Way's sphere as buildMilkyWay uses it, before its colour and state are set.
osg::ref_ptr<osg::ShapeDrawable> makeMilkyWaySphere();
// The screen-fixed shadow layer (`staticGroup`); its texture goes to `earth->staticTexture`.
osg::ref_ptr<osg::Group> buildStaticLayer(TLV::Earth* earth);
// A full-screen quad (0..1 x 0..1) of one colour under an orthographic projection node.
osg::ref_ptr<osg::Projection> buildScreenQuad(const osg::Vec4& colour);

// Keeps "step_w" and "step_h" at the reciprocal size of the quad's texture.
class StaticCallback : public osg::NodeCallback {
 public:
  void operator()(osg::Node* node, osg::NodeVisitor* nv) override;
};

}  // namespace sky
