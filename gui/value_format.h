// Formatting of frame numbers, coordinates and days for value labels, the parsers of typed
// coordinates, and the main window's title; every format comes from the UI text tables.
#pragma once

#include <cstddef>
#include <cstdint>

// Where the formatters read project data and preferences, and where the title goes. The
// project data model and the main window set these at start-up; the stand-ins give a frame
// rate of 25, the degrees-minutes-seconds format, no project, and drop the title.
extern double (*frameRateSource)();
extern int (*coordinateFormatSource)();
extern const char16_t* (*lastProjectPathSource)();
extern bool (*projectModifiedSource)();
extern void (*setMainWindowTitle)(const char16_t* title);

// Capacities of the buffers below, in code units including the terminating zero.
constexpr size_t dayOfYearTextCapacity = 64;
constexpr size_t projectTitleNameCapacity = 512;
constexpr size_t windowTitleCapacity = 256;

// Written by formatDayOfYear.
extern char16_t dayOfYearText[dayOfYearTextCapacity];
// The project's file name without folder and extension, as last composed by updateWindowTitle.
extern char16_t projectTitleName[projectTitleNameCapacity];
// The title last composed by updateWindowTitle.
extern char16_t windowTitleText[windowTitleCapacity];

// Writes the time code "MMM:SS.FF" (three frame digits above 100 frames per second) of a frame
// at the project's frame rate; out holds at least 11 code units. Never fails.
void formatTimecode(int32_t frame, char16_t* out);
// formatTimecode at a given frame rate.
void formatTimecodeAt(int32_t frame, double frameRate, char16_t* out);

// Writes a longitude or latitude in degrees in the preferred coordinate format (0 degrees,
// minutes, seconds; 1 degrees and decimal minutes; 2 decimal degrees); out holds at least 64
// code units. Never fails.
void formatLongitude(char16_t* out, double longitude);
void formatLatitude(char16_t* out, double latitude);
// The same with an explicit coordinate format.
void formatLongitudeAs(char16_t* out, double longitude, int format);
void formatLatitudeAs(char16_t* out, double latitude, int format);

// Writes "day. month" (counted from 0, no leap years) into dayOfYearText.
void formatDayOfYear(int day);

// Reads a latitude or longitude typed as up to three numbers (degrees, minutes, seconds) with
// '-' or a hemisphere letter for south or west; looks at the first 16 characters only. Never
// fails: text without digits gives 0; the result is clamped to -90..90 or -180..180.
double parseLatitude(const char16_t* text);
double parseLongitude(const char16_t* text);

// Composes the main window's title (product, project name, unsaved mark) into windowTitleText
// and hands it to setMainWindowTitle. Called on every timer tick of the main window.
void updateWindowTitle();
