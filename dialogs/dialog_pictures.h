// Small pictures the dialogs draw in code: the six states of the "Do not show again" check box.
#pragma once

#include <cstdint>

// Six 28 x 32 RGBA pictures: off normal, off hover, off pressed, on normal, on hover, on
// pressed (the picture-toggle state order); made on first use.
const uint8_t* const* checkBoxPictures();

// The four pictures of the mode choice, 116 x 116 RGB.
enum ModePicture : int32_t { PictureGuided = 0, PictureExpert = 1, PictureGlobe = 2, PictureFlatMap = 3 };

// Fills the six state images (116 x 116 RGB each; off normal, hover, pressed, on normal,
// hover, pressed) of a mode-choice option: the picture on a dark ground, lighter when
// hovered, framed in the highlight colour when chosen.
void drawModePictureStates(int32_t picture, uint8_t* const images[6]);

// The start screen's close button: normal, hover and pressed, 23 x 20 RGB each, a cross on
// the theme colour (read when first used, after the skin is loaded).
uint8_t* const* closeButtonPictures();
