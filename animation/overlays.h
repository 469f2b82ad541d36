// The three objects fixed on the screen in front of the globe: the video safe-area frame, the
// navigation globe with its mark, and the compass rose.
#pragma once

#include <cstdint>

namespace TLV {
class Image;
class Object3D;
}  // namespace TLV

extern TLV::Image* letterboxOverlay;
extern uint8_t* letterboxPixels;
extern int32_t letterboxWidth, letterboxHeight;
extern TLV::Object3D* navigationGlobeOverlay;
extern TLV::Object3D* navigationGlobePointer;
extern TLV::Object3D* compassRoseOverlay;
extern int32_t lastCompassRoseMode;

// Each update builds its object when it is wanted and missing, removes it when it is not
// wanted, and places it for the current view size. Failures leave the object absent.
void updateLetterboxOverlay();
void updateNavigationGlobeOverlay();
void updateCompassRoseOverlay();
void releaseLetterbox();
void releaseNavigationGlobe();
void releaseCompassRose();
// Shows or hides the compass rose and the navigation globe with its mark, each only when the
// project shows it (a dialog's preview renders without them).
void showSceneOverlays(bool shown);
// Write the overlay fields of the simple mode's compass and globe choices.
void applyCompassRosePreset();
void applyNavigationGlobePreset();

// Fills a width x height RGBA frame: a band of `percent` of each side, black at half opacity,
// transparent inside. The buffer must hold width x height x 4 bytes.
void fillLetterboxPixels(uint8_t* pixels, int32_t width, int32_t height, int32_t percent);

// Screen position of an overlay at (px, py) percent of the view: x from the left, y counted up
// from the bottom edge, divided by the pixel aspect factor in output from the camera track.
void overlayScreenPosition(double px, double py, double& x, double& y);
// The navigation globe's turn for a view position: pitch of the globe and heading of the mark
// (degrees), with flat-map positions turned into geographic ones first.
void navigationGlobeAngles(double viewLongitude, double viewLatitude, double& globePitch,
                           double& markHeading);
// The compass rose's attitude for a view heading and pitch + 90 (degrees).
void compassRoseAttitude(double viewHeading, double viewPitchPlus90, double& heading,
                         double& pitch, double& roll);
