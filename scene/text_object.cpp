// Texts: the osgText drawable under a (screen-facing) transform, its outline, font loading with
// a fallback font, placement and the highlight colours.
#include "scene/text_object.h"
#include "globe/sorted_object_bin.h"

#include <osg/Geode>
#include <osgDB/FileUtils>
#include <osgText/Font>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include "platform/text.h"

namespace TLV {

namespace {

std::string lowerAscii(std::string s) {
  // The cast to unsigned char matters because std::tolower has undefined behaviour for negative
  // values, which a plain char holds for bytes above 127.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Font files the program names by their Windows names, on this system.
std::string resolveFontFile(const std::string& file) {
  // A file that exists under the given name wins, so the mappings below apply just to names that
  // lead nowhere. The tail is compared in lower case, so "C:/Fonts/TAHOMA.TTF" still matches
  // "tahoma.ttf". An unmatched name is returned in its original spelling and then fails in
  // cachedFont().
  if (osgDB::fileExists(file)) return file;
  std::string lower = lowerAscii(file);
  if (endsWith(lower, "tahoma.ttf") && osgDB::fileExists("/usr/share/wine/fonts/tahoma.ttf"))
    return "/usr/share/wine/fonts/tahoma.ttf";
  if (endsWith(lower, "tahomabd.ttf") && osgDB::fileExists("/usr/share/wine/fonts/tahomabd.ttf"))
    return "/usr/share/wine/fonts/tahomabd.ttf";
  if (endsWith(lower, "arial.ttf")) return defaultFontFile();
  return file;
}

// Fonts by file, loaded once: every text of a font shares its glyph textures.
osg::ref_ptr<osgText::Font> cachedFont(const std::string& path) {
  static std::mutex lock;
  static std::map<std::string, osg::ref_ptr<osgText::Font>> fonts;
  // The lock is held through the load as well, so two threads asking for the same file cannot both
  // read it.
  std::lock_guard<std::mutex> g(lock);
  auto it = fonts.find(path);
  if (it != fonts.end()) return it->second;
  osg::ref_ptr<osgText::Font> font;
  if (!path.empty() && osgDB::fileExists(path)) font = osgText::readRefFontFile(path);
  // A failed load is stored too, as a null entry. Later requests for that path return null at
  // once, even if the file has appeared since.
  fonts[path] = font;
  return font;
}

// Two steps: the resolved file first, then the default font. The result is still null when neither
// default file exists, which is why callers test valid(). The lock here guards just the set of
// reported names; cachedFont() takes its own.
osg::ref_ptr<osgText::Font> loadFont(const std::string& file) {
  static std::mutex lock;
  static std::set<std::string> reported;
  osg::ref_ptr<osgText::Font> font = cachedFont(resolveFontFile(file));
  if (font.valid()) return font;
  {
    std::lock_guard<std::mutex> g(lock);
    if (reported.insert(file).second)
      std::fprintf(stderr, "Font \"%s\" cannot be loaded; Liberation Sans is used instead.\n",
                   file.c_str());
  }
  return cachedFont(defaultFontFile());
}

}  // namespace

// Returns the first of the two paths that exists, or an empty string, which cachedFont() turns
// into a null font without touching the disk.
std::string defaultFontFile() {
  for (const char* p : {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"})
    if (osgDB::fileExists(p)) return p;
  return "";
}

void TextBase::setText(const std::u16string& content) {
  if (!text) return;
  std::string utf8 = platform::utf16ToUtf8(platform::shownText(content));
  // The encoding has to be named because the string is UTF-8; without it osgText would not decode
  // multi-byte characters as single letters.
  text->setText(utf8, osgText::String::ENCODING_UTF8);
}

void TextBase::setCharacterSize(float size) {
  // update() places the object with scale * 0.01, which cancels this factor. Size 12 is stored as
  // 1200; at object scale 2 the placement factor is 0.02, giving 24 units.
  if (text) text->setCharacterSize(static_cast<float>(double(size) * 100.0));
}

// Builds the chain transform, geode, drawable. update() walks the same chain through child 0 and
// drawable 0, so a node put in front of them would stop the colours from being refreshed.
Text::Text(Earth* g) : Object(g) {
  red = green = blue = 1.0;
  osg::ref_ptr<osg::MatrixTransform> t;
  if (g) t = new AutoRotateMatrixTransform(nullptr);
  else t = new osg::MatrixTransform;
  osg::StateSet* ss = t->getOrCreateStateSet();
  ss->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
  ss->setRenderBinDetails(kSortedObjectBinNumber, sortedObjectBinName());
  osg::ref_ptr<osg::Geode> geode = new osg::Geode;
  osg::ref_ptr<osgText::Text> drawable = new osgText::Text;
  // DYNAMIC tells OSG that the drawable changes while the viewer runs, so a threaded draw finishes
  // with it before the next update.
  drawable->setDataVariance(osg::Object::DYNAMIC);
  drawable->setText(std::string());
  osg::ref_ptr<osgText::Font> font = loadFont("fonts/arial.ttf");
  if (font.valid()) drawable->setFont(font.get());
  drawable->setBackdropType(osgText::Text::OUTLINE);
  drawable->setBackdropOffset(0.1f, 0.1f);
  drawable->setCharacterSize(1000);
  if (g) drawable->setCharacterSizeMode(osgText::Text::OBJECT_COORDS);
  drawable->setColor(osg::Vec4(float(red), float(green), float(blue), float(alpha)));
  drawable->setBackdropColor(backdropColor);
  geode->addDrawable(drawable.get());
  t->addChild(geode.get());
  // A plain pointer, valid while the geode under root holds the drawable. The destructor therefore
  // clears it and deletes nothing.
  text = drawable.get();
  root = t;
}

Text::~Text() { text = nullptr; }

void Text::setCastsShadow(bool on) { setNodeMaskBits(node_mask::castText, on); }
bool Text::castsShadow() { return hasNodeMaskBits(node_mask::castText); }
// Two mask bits move in opposite directions and must be changed together; receivesShadow() reads
// just the first.
void Text::setReceivesShadow(bool on) {
  setNodeMaskBits(node_mask::receiveText, on);
  setNodeMaskBits(node_mask::noShadowReceive, !on);
}
bool Text::receivesShadow() { return hasNodeMaskBits(node_mask::receiveText); }

bool Text::build() {
  if (!Object::build()) return false;
  if (root.valid()) {
    root->getOrCreateStateSet()->setMode(
        GL_DEPTH_TEST, globe ? osg::StateAttribute::OFF : osg::StateAttribute::ON);
    root->addCullCallback(new ObjectReflectionCallback(this));
  }
  return true;
}

void Text::setFont(std::string fontFile) {
  if (!text) return;
  osg::ref_ptr<osgText::Font> font = loadFont(fontFile);
  // With a null font the drawable keeps the font it had, while the resolution below is set either
  // way.
  if (font.valid()) text->setFont(font.get());
  text->setFontResolution(256, 256);
}

void Text::update() {
  if (!root.valid()) return;
  if (dynamic_cast<osg::MatrixTransform*>(root.get()) && !bounds.valid())
    placeOnGlobeOrScreen(scale * 0.01, false, true);
  osg::Group* group = root->asGroup();
  if (!group || group->getNumChildren() == 0) return;
  osg::Geode* geode = group->getChild(0)->asGeode();
  if (!geode || geode->getNumDrawables() == 0) return;
  auto* drawable = dynamic_cast<osgText::Text*>(geode->getDrawable(0));
  if (!drawable) return;
  // A highlight paints letters and outline in one colour. The stored colours are left alone, so
  // the first update() after the highlight ends brings them back; a change to red, green or blue
  // likewise shows after the next update().
  if (highlightState != HighlightNone) {
    osg::Vec4 c(0, 0, 0, 1);
    highlightColour(c.r(), c.g(), c.b());
    drawable->setColor(c);
    drawable->setBackdropColor(c);
  } else {
    drawable->setColor(osg::Vec4(float(red), float(green), float(blue), float(alpha)));
    drawable->setBackdropColor(backdropColor);
  }
}

}  // namespace TLV
