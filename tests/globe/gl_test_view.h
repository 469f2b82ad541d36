// Small OpenGL set-ups shared by the GL tests: a window with its own context and a viewer that
// draws into it, and a draw callback that reads textures back with all their mipmap levels.
#pragma once

#include <osg/Camera>
#include <osg/GL>
#include <osg/GraphicsContext>
#include <osg/Image>
#include <osg/Texture2D>
#include <osgViewer/Viewer>

#include <string>
#include <vector>

#include "platform/gl_window.h"

// A size x size window with its own context and a single-threaded viewer drawing into it, with
// no camera manipulator. open() is false, with the reason in `missing`, without a display or a
// context. The viewer goes first, then the window, when the object goes.
struct SmallGlView {
  platform::NativeWindow window = 0;
  osg::ref_ptr<osg::GraphicsContext> gc;
  osg::ref_ptr<osgViewer::Viewer> viewer;
  std::string missing;

  bool open(int size) {
    window = platform::createGlChildWindow(0, 0, 0, size, size, true);
    if (!window) {
      missing = "no display";
      return false;
    }
    gc = platform::createWindowGraphicsContext(window, 0);
    if (!gc.valid()) {
      missing = "no OpenGL context";
      return false;
    }
    viewer = new osgViewer::Viewer;
    viewer->setThreadingModel(osgViewer::ViewerBase::SingleThreaded);
    viewer->getCamera()->setGraphicsContext(gc.get());
    viewer->getCamera()->setViewport(0, 0, size, size);
    viewer->setCameraManipulator(nullptr);
    return true;
  }
  ~SmallGlView() {
    viewer = nullptr;
    gc = nullptr;
    if (window) platform::destroyGlWindow(window);
  }
};

// Reads textures back, with all their mipmap levels, from a camera's draw callback: each
// texture is applied (so it is uploaded), everything finishes, then each is read in `type`.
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
