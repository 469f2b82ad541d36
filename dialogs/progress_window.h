// The modal progress panel of long operations on the GUI thread: a bar, the percentage and an
// optional Cancel button; redrawn and read at most ten times a second.
#pragma once

#include <cstdint>

// Opens the panel (flags bit 0: with a Cancel button) centred in the area. 0 when open; -1
// when its control list cannot be made (the overlay and preview window are then as before,
// and the caller must not call updateProgress or closeProgress).
int32_t openProgress(const char16_t* title, int32_t flags, int32_t areaWidth, int32_t areaHeight);

// Reports the progress (0 to 100; values outside are drawn clamped). At most every 0.1 s it
// redraws the bar and the percentage and reads the pending input; returns 1 when Cancel was
// clicked since the last redraw, else 0.
int32_t updateProgress(float percent);

// Closes the panel; keep is passed to popOverlay (callers pass 0).
void closeProgress(int32_t keep);

// The open panel's rectangle (0 size when none is open), for layout and tests.
void progressRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height);

// Redraw interval in milliseconds (100; tests may lower it).
extern int32_t progressRedrawIntervalMs;
