// Reads textures back, with all their mipmap levels, from a camera's draw callback: each
// texture is applied (so it is uploaded), everything finishes, then each is read in `type`.
#pragma once

#include <osg/Camera>
#include <osg/GL>
#include <osg/Image>
#include <osg/Texture2D>

#include <vector>

struct TextureReadBack : osg::Camera::DrawCallback {
  explicit TextureReadBack(GLenum readType) : type(readType) {}
  GLenum type;
  std::vector<osg::ref_ptr<osg::Texture2D>> textures;
  mutable std::vector<osg::ref_ptr<osg::Image>> images;
  void operator()(osg::RenderInfo& info) const override {
    images.clear();
    // Uploads (and mipmap builds) first, all finished before anything is read back.
    for (auto& t : textures) t->apply(*info.getState());
    glFinish();
    for (auto& t : textures) {
      t->apply(*info.getState());
      osg::ref_ptr<osg::Image> image = new osg::Image;
      image->readImageFromCurrentTexture(info.getContextID(), true, type);
      images.push_back(image);
    }
  }
};
