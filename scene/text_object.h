// A line or block of text in the scene, on the globe or fixed to the screen, with an outline,
// screen facing, the reflection pass and the highlight colours.
#pragma once

#include <osg/Vec4f>
#include <osgText/Text>

#include <string>

#include "scene/scene_object.h"

namespace TLV {

// The text drawable and the operations on its content, size and font.
class TextBase {
 public:
  // Sets the drawable's text; nothing without a drawable.
  void setText(const std::u16string& content);
  // Character size `size` x 100, so a text of size s and object scale k is s x k units high.
  void setCharacterSize(float size);

  osgText::Text* text = nullptr;
  osg::Vec4f backdropColor{0.0f, 0.0f, 0.0f, 0.5f};
};

class Text : public Object, public TextBase {
 public:
  explicit Text(Earth* globe);
  ~Text() override;

  void setCastsShadow(bool on) override;
  bool castsShadow() override;
  void setReceivesShadow(bool on) override;
  bool receivesShadow() override;
  void update() override;
  bool build() override;

  // Gives the drawable a font file (resolution 256 x 256). A font that cannot be loaded falls
  // back to Liberation Sans, reported once per name on stderr.
  void setFont(std::string fontFile);
};

// The font file used for "fonts/arial.ttf" and for fonts that cannot be loaded.
std::string defaultFontFile();

}  // namespace TLV
