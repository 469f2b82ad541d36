// Putting the data model into a known state: the defaults of a new project, clearing the
// scene objects, freeing the waypoints, zeroing the free objects and texts, the cloud texture.
#pragma once

#include <string>

// The defaults of a new project (keeps frameRate and easyAssistMode). Never fails.
void resetProjectDefaults();

// Removes and deletes every scene object of the project and nulls its entry.
void clearProjectScene();

// Forgets the waypoint scene objects (without deleting them) and zeroes every free object and
// free text record.
void clearFreeObjectsAndTexts();

// Frees every Waypoint of all 11 slots and nulls the table; key-track counts stay.
void freeAllWaypoints();

// Frees every camera-point preview and nulls its entry.
void freeAllCameraPointPreviews();

// Loads the cloud texture chosen by cloudKind into the globe's cloud layer.
void applyWeatherClouds();

// The program's data folder (with its trailing '/'), read from the settings file at start-up;
// the cloud textures live under it.
extern std::u16string databaseDir;
