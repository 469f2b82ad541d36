// The overlay models of pack folder "system" that the view draws over the film: the compass
// rose in its two letterings and the navigation globe with its pointer marks and style textures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/packgen/clw_writer.h"

namespace packtools {

// A file of the overlays, by its path under the pack folder "system".
struct OverlayModelFile {
  std::string path;
  ClwWriteModel model;
};
struct OverlayPicture {
  std::string path;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};
struct OverlayText {
  std::string path;
  std::u16string text;
};

struct SystemOverlays {
  std::vector<OverlayModelFile> models;
  std::vector<OverlayPicture> pictures;
  std::vector<OverlayText> texts;
};

// The number of style folders of the navigation globe (its styles 1 .. 15) and of its pointer
// marks (0 point, 1 arrow, 2 pin).
constexpr int navigationGlobeStyles = 15, navigationGlobeMarks = 3;

// A picture of the whole Earth (8-bit RGB, row 0 at the north edge, column 0 at longitude
// -180), such as the Blue Marble the default maps are made from.
struct WorldPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

// Every file of the compass roses ("kompassrose": N O S W, "kompassrose_eng": N E S W, each
// with its style folder "style1") and of the navigation globe ("naviearthball": the textured
// ball, "naviearthball_pointer0..2", style folders "style1" .. "style15" with the ball's
// texture "naviearthball.png": the world picture in the style's colours, or a stylised world
// when the picture is empty). The view's overlay camera shows the models as seen from above: a
// rose lies flat facing the viewer with north up the screen; the ball stands with its north
// pole up the screen and longitude 0 facing the viewer.
SystemOverlays buildSystemOverlays(const WorldPicture& world);

}  // namespace packtools
