// Conversion of older project files: the staging area of the older settings layout, its field
// map into the current block, the old line looks and the migration after the load.
#pragma once

#include <cstdint>

constexpr int kLegacyStagingSize = 13232;

// The older settings layout as read from the file (staging offset s = file offset s + 8).
extern uint8_t legacyStaging[kLegacyStagingSize];

// Sets the staged old line-look table to its defaults (versions 512 and 768).
void resetLegacyStagingDefaults();

// Adjusts staged values that older versions stored differently or lacked (look sizes of 1024
// and 1280, the globe preset of 1792, the effect switches before 1792).
void applyLegacyStagingVersionDefaults(int32_t version);

// Copies the staged settings into projectSettings; allRoutes 1 for files with the current magic
// (three additional map layers), 0 for the older magic (one layer).
void convertLegacySettings(int32_t allRoutes);

// Turns the per-waypoint line looks of older files into line-style slots (route 0 only when
// allRoutes is 0).
void convertLegacyLineStyles(int32_t allRoutes);

// After the load of an older file: sun times, fade ranges, distances and stage tables.
void migrateLegacyProject();
