// A picture shown as a flat textured quad on the globe or fixed to the screen, from an image
// file (shared through a process-wide texture cache) or from a caller's pixel buffer.
#pragma once

#include <osg/Geometry>
#include <osg/Image>
#include <osg/Texture2D>

#include <map>
#include <string>

#include "scene/scene_object.h"

namespace TLV {

class Image : public Object {
 public:
  Image(Earth* globe, const std::u16string& file);
  ~Image() override;

  void setCastsShadow(bool on) override;
  bool castsShadow() override;
  void setReceivesShadow(bool on) override;
  bool receivesShadow() override;
  void update() override;
  bool build() override;

  // Shows the caller's RGBA pixels (not copied, not owned) and resizes the quad to them.
  void setPixels(unsigned char* pixels, int width, int height);
  int getPixelWidth();
  int getPixelHeight();
  int getPixelFormat();
  unsigned char* getPixelData();

  std::string fileName;
  osg::ref_ptr<osg::Image> image;
  osg::ref_ptr<osg::Geometry> quad;
  uint8_t kind = 1;  // 1 plain picture, 0 drawn through the object shaders
};

// One texture per picture file name, shared by every picture of that file.
extern std::map<std::string, osg::ref_ptr<osg::Texture2D>> imageCache;
void clearImageCache();

// Pictures larger than this on either side are scaled down when read, so a damaged or absurd
// file cannot take the program's memory.
constexpr int maxPictureSide = 8192;

}  // namespace TLV
