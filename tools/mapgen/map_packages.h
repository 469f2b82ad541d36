// Builders of the three default map packages: the "BlueMarble" base map, the "CBLM" layer of
// city lights, boundaries and places, and the "LandHeight" elevation data set.
#pragma once

#include <string>

namespace mapgen {

// Each builder writes its package folder <outputFolder>/<name>/ and returns false (after a
// message on stderr) when a source cannot be read or a file cannot be written.
bool buildBlueMarble(const std::string& marbleMaps, const std::string& outputFolder);
// With `bordersFile` (a TopoJSON world of countries) the green channel holds the borders.
bool buildCityLayer(const std::string& marbleMaps, const std::string& outputFolder,
                    const std::string& bordersFile = "");
bool buildLandHeight(const std::string& marbleMaps, const std::string& outputFolder);

// The "QDR_WorldMap" own map of flat-map mode: the Blue Marble picture in Mercator, made by the
// program's own-map import into <outputFolder>/QDR_WorldMap/ with its description in
// <outputFolder>/BaseMaps/.
bool buildFlatWorldMap(const std::string& marbleMaps, const std::string& outputFolder);

// Writes the map descriptions of the installed packages into <outputFolder>/BaseMaps/.
bool writeBaseMapDescriptions(const std::string& outputFolder);

}  // namespace mapgen
