// GPS track import: what the rest of the program calls to read a GPS track, route or waypoint
// file of any supported kind into the list of track points, and to read a photo's position.
#pragma once

#include <string_view>

#include "routes/gps_photo_position.h"
#include "routes/gps_track_points.h"

// UI text shown when a GPS file cannot be imported ("Unkown GPS format, Data couldn't be
// imported!").
constexpr int kGpsImportFailedText = 427;

// UI text shown when a GPS file holds more points than an import may have; its "%d" is the
// limit ("The GPS file is too large, ...").
constexpr int kGpsTooManyPointsText = 999;

// The result of importGpsFile for a file refused for its size: more than gpsPointLimit points.
constexpr int kGpsFileTooLarge = -2;

// The file dialog of the GPS import command: UI text 526 ("All GPS formats") with these
// patterns.
constexpr int kGpsFileFilterText = 526;
constexpr const char* kGpsFilePatterns =
    "*.crs;*.g7t;*.gpx;*.kml;*.kmz;*.log;*.ovl;*.tcx;*.tk;*.trk;*.txt";

// The GPS file kinds, in the order in which their extensions are tested.
enum class GpsFormat : int { Gpx, Txt, Trk, Tk, Ovl, G7t, Kml, Kmz, Tcx, Crs, Log };

// Reads the file at the wide path `path`, chosen by its extension (case-insensitive), into
// `gpsPoints` (gpsPointCount records in file order) and sets gpsStageCount. An earlier list
// is freed first. Returns 0 when the file was read (also with zero points); kGpsFileTooLarge
// when it holds more than gpsPointLimit points; -1 for an unknown extension, a file that
// cannot be opened, a document of the wrong kind, a KMZ archive that cannot be unpacked or
// holds no KML, or a failed allocation; on failure the list is empty. Shows no message.
int importGpsFile(std::u16string_view path);

// The kind that importGpsFile would pick for `path`; false when no extension matches.
bool gpsFormatOf(std::u16string_view path, GpsFormat& format);

// Shows a warning with one Ok button and the UI text of the given number. The application
// points it at the themed message box; the stand-in writes the text to stderr.
using GpsWarningHook = void (*)(int textNumber);
extern GpsWarningHook gpsWarningHook;

// Shows a warning with one Ok button: the UI text of the given number with `limit` put in
// for its "%d". The application points it at the themed message box; the stand-in writes to
// stderr.
using GpsLimitWarningHook = void (*)(int textNumber, int limit);
extern GpsLimitWarningHook gpsLimitWarningHook;

// importGpsFile, then the warning when it failed or read no point: UI text 999 with the point
// limit through gpsLimitWarningHook for a file over the limit, else UI text 427 through
// gpsWarningHook. Returns importGpsFile's result, or -1 (list freed) for a file without points.
int importGpsFileOrWarn(std::u16string_view path);
