// Mipmaps made on the CPU. The software OpenGL driver makes a texture's mipmaps by drawing each
// level, and the first time it does so it compiles the programs that draw them: about a tenth
// of a second at start-up, then several milliseconds for every map tile and picture uploaded.
// A picture that brings its levels along is only copied.
#pragma once

#include <osg/Image>
#include <osg/Node>
#include <osg/ref_ptr>

namespace geo {

// An RGB or RGBA picture of unsigned bytes with power-of-two sides, with its whole chain of
// mipmaps down to 1x1 (rows packed without gaps): each texel of a level is the rounded mean of
// the 2x2 texels above it. Null for any other kind of picture.
osg::ref_ptr<osg::Image> withMipmapChain(const osg::Image& picture);

// Gives every 2D texture under `root` that filters with mipmaps and whose picture qualifies for
// withMipmapChain the picture with its chain, made here. Pictures that something besides their
// texture holds, dynamic textures and pictures that already have mipmaps are left as they are:
// a later change of the original picture must still reach its texture.
void giveTexturesMipmapChains(osg::Node& root);

}  // namespace geo
