// Turning an imported GPS track into route points: thinning the track to the wanted number of
// points, and appending it stage by stage to the current route with its stopover texts.
#pragma once

#include <cstdint>
#include <string>

#include "routes/gps_track_points.h"

// The text of the import dialog's "Optimize to" field (up to 5 characters).
extern std::u16string gpsOptimiseText;

// Thins gpsPoints to the larger of `target`, gpsStageCount and 2 points, always keeping the
// first and the last point of the file and every stage start. Among the remaining points the one
// whose larger angle to its neighbours is smallest goes first (the later one on a tie). 0 after
// thinning; -1 when the list already has that many points or fewer (nothing changes).
int32_t thinImportedPoints(int32_t target);

// Turns points[0 .. count-1] into points of the current route: appendToRoute 0 starts a new
// route (replacing the slot's route), 1 appends. lastCall runs the closing steps (timing and
// highlight). With no points, starts a new route of one point at (longitude, latitude).
void importRoutePoints(const GpsTrackPoint* points, int32_t count, double longitude,
                       double latitude, int32_t appendToRoute, bool lastCall);

// The import run after the dialog closed with Ok: thins to gpsOptimiseText, clamps to an own map,
// imports every stage, empties the undo history and frees the list. 0 when every stage was
// imported, 1 when the stage limit or a too short stage stopped it (messages 453, 452).
int32_t runGpsImport();
// The import dialog ("Waypoints optimise"): 0 Ok, 1 Cancel, -1 quit or failure. The program sets
// it to its dialog window; the stand-in answers Ok with the options as they are.
extern int32_t (*gpsImportDialogHook)(int32_t areaWidth, int32_t areaHeight);

// The GPS import command of the route panel: the checks before a file is chosen (messages 446,
// 451, 450, 453, 452), the file dialog, reading the file (427 when it cannot be read), the import
// dialog and the import run. 0 imported, 1 stopped by the stage limits, -1 when nothing was
// imported (the route and the undo history then stay as they were, except for a stage added on
// the user's request before the file was chosen).
int32_t gpsImportCommand(int32_t areaWidth, int32_t areaHeight);

// The import run after the dialog was cancelled: frees the list and changes nothing else.
void cancelGpsImport();
