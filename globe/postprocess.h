// The depth-of-field values handed to the post-processing passes and the screen-fixed layer's
// shadow offset, computed from the project's integer settings in double precision.
#pragma once

#include <osg/Program>
#include <osg/ref_ptr>

#include <cstdint>

namespace TLV {

// Distance of sharp focus: `dofFocus` / 50 times the eye-to-focus distance (50 = the focus point).
double dofFocalLength(int16_t dofFocus, double eyeToFocusDistance);

// Blur strength of the depth of field: `dofStrength` / 200.
double dofBlurStrength(int16_t dofStrength);

// Offset of the screen-fixed pictures' drop shadow in pixels of the preview: the shadow
// distance scaled from the 2880-pixel reference width to the preview's width.
double staticShadowOffset(int32_t previewWidth, double staticShadowDistance);

// The composite pass's program: the scene colour ("colorTex", unit 0) passed through
// unchanged while "dofOn" is 0, else blurred by its distance from "focalLength" read from the
// scene depth ("depthTex", unit 1, against "nearfar"), with "depthOfField" as the strength.
// Both passes smooth the outline against the sky (where "depthTex" holds the far plane) first.
osg::ref_ptr<osg::Program> depthOfFieldProgram();

// The window's program: the picture on unit 0 ("colorTex") as it is, or, while
// "smoothOutlineOn" is set (the window shows the scene's own target, no composite pass ran),
// with the outline against the sky smoothed as the composite pass does it.
osg::ref_ptr<osg::Program> outlineProgram();

}  // namespace TLV
