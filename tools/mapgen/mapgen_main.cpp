// Writes the default map packages of the program from Marble's public-domain world images:
//   tlv_mapgen <marble earth map folder> <output maps folder> [<countries TopoJSON>]
// With the TopoJSON file the city-lights layer carries the country borders, and their outline
// at preview size is written as boundary_mask.raw beside the packages.
#include <FreeImage.h>

#include <cstdio>
#include <string>

#include "tools/mapgen/country_borders.h"
#include "tools/mapgen/map_packages.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr,
                 "usage: %s <marble earth map folder> <output maps folder> [<countries TopoJSON>]\n",
                 argv[0]);
    return 2;
  }
  std::string marble = argv[1], output = argv[2];
  std::string borders = argc == 4 ? argv[3] : "";
  FreeImage_Initialise(FALSE);
  bool ok = mapgen::buildBlueMarble(marble, output) && mapgen::buildCityLayer(marble, output, borders) &&
            mapgen::buildLandHeight(marble, output) && mapgen::buildFlatWorldMap(marble, output) &&
            mapgen::writeBaseMapDescriptions(output);
  if (ok && !borders.empty())
    ok = mapgen::writeBoundaryMask(output + "/boundary_mask.raw", borders);
  FreeImage_DeInitialise();
  if (!ok) {
    std::fprintf(stderr, "mapgen: the default maps could not be written\n");
    return 1;
  }
  return 0;
}
