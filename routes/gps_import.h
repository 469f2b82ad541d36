// GPS track import: what the rest of the program calls to read a GPS track, route or waypoint
// file of any supported kind into the list of track points, and to read a photo's position.
#pragma once

#include <string_view>

#include "routes/gps_photo_position.h"
#include "routes/gps_track_points.h"

// UI text shown when a GPS file cannot be imported ("Unkown GPS format, Data couldn't be
// imported!").
constexpr int kGpsImportFailedText = 427;

// The file dialog of the GPS import command: UI text 526 ("All GPS formats") with these
// patterns.
constexpr int kGpsFileFilterText = 526;
constexpr const char* kGpsFilePatterns =
    "*.crs;*.g7t;*.gpx;*.kml;*.kmz;*.log;*.ovl;*.tcx;*.tk;*.trk;*.txt";

// The GPS file kinds, in the order in which their extensions are tested.
enum class GpsFormat : int { Gpx, Txt, Trk, Tk, Ovl, G7t, Kml, Kmz, Tcx, Crs, Log };

// Reads the file at the wide path `path`, chosen by its extension (case-insensitive), into
// `gpsPoints` (gpsPointCount records in file order) and sets gpsStageCount. An earlier list
// is freed first. Returns 0 when the file was read (also with zero points); -1 for an unknown
// extension, a file that cannot be opened, a document of the wrong kind, a KMZ archive that
// cannot be unpacked or holds no KML, more than kMaxGpsPoints points, or a failed allocation;
// on -1 the list is empty. Shows no message.
int importGpsFile(std::u16string_view path);

// The kind that importGpsFile would pick for `path`; false when no extension matches.
bool gpsFormatOf(std::u16string_view path, GpsFormat& format);

// Shows a warning with one Ok button and the UI text of the given number. The application
// points it at the themed message box; the stand-in writes the text to stderr.
using GpsWarningHook = void (*)(int textNumber);
extern GpsWarningHook gpsWarningHook;

// importGpsFile, then the warning of UI text 427 through gpsWarningHook when it failed.
// Returns importGpsFile's result.
int importGpsFileOrWarn(std::u16string_view path);
