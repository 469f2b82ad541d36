// The turning 3D preview of the object selection dialog: a lit backdrop plate and the preview
// object posed 100 km above the object's place, the camera and sun set to suit the object, and
// the still snapshot that becomes a list entry's keyed 112 x 84 picture.
#pragma once

#include <cstdint>

namespace TLV {
class Image;
}

extern TLV::Image* previewBackdrop;
extern uint8_t* previewBackdropPixels;

// Renders the turning preview into the 3D window (renderViewFrame without a buffer); tests
// replace it to show the frame inside the dialog.
extern void (*renderObjectPreview)();
// Renders the stage into a 469 x 352 blue-green-red buffer, top row first; 1 when rendered.
extern int32_t (*renderObjectSnapshot)(uint8_t* buffer);

// Builds the backdrop at the preview place and adds it to the globe scene.
void createPreviewBackdrop();
// Removes the backdrop from the scene and frees it with its pixels; harmless without one.
void removePreviewBackdrop();
// Refill the backdrop texture (grey gradient or flat grey 83) and rebuild the plate.
void fillBackdropGradient();
void fillBackdropFlat();
// Advances the angle, poses the preview object, places camera and sun; renders the view
// unless still is 1.
void posePreview(int32_t still);
// Renders the stage and writes the keyed, scaled 112 x 84 picture (blue, green, red); the
// picture stays unchanged when nothing could be rendered.
void snapshotPreview(uint8_t* picture);
// Turns a 469 x 352 blue-green-red snapshot into a list picture: every pixel equal to the
// top-left one (the flat backdrop) becomes grey 58, then the whole is super-sampled to
// 112 x 84. The snapshot is changed in place.
void keySnapshotToPicture(uint8_t* snapshot, uint8_t* picture);

// The camera latitude offset and pitch argument posePreview uses for a height factor.
void previewCameraFor(double heightFactor, double& latitudeOffset, double& pitchArgument);
