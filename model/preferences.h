// The program-wide preferences that outlive a project, and their file
// "<common app data>/Qorvane/Trelvana 15/Trelvana 15.prf".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct Preferences {
  uint32_t suppressedQuestions;
  int32_t previewQuality;
  int32_t outputQuality;
  int32_t videoOutputFormat;
  int32_t windowState;
  int32_t quickHelpOn;
  char16_t videosFolder[512];
  char16_t lastProjectPath[512];
  char16_t imagesFolder[512];
  char16_t mapCacheFolder[512];
  char16_t mapsFolder[512];
  char16_t fontStylesFolder[512];
  char16_t gpsImportFolder[512];
  int32_t mainWindowRect[4];
  int32_t imageFormat;
  int32_t fullFrameImages;
  int32_t jpegQuality;
  int32_t uiLanguage;
  int16_t deinterlaceEnabled[2];
  int16_t deinterlaceThreshold;
  int16_t deinterlaceStrength;
  int16_t showVideoSafeArea;
  int16_t videoSafeAreaPercent;
  int16_t overlayBackdrop;
  int16_t stereoMode;
  int32_t eyeDistance;
  int16_t coordinateFormat;
  int16_t wmvQuality;
  int16_t movieCodec;
  int16_t movieBitRate;
  int16_t tileExtentMode;
  int16_t reserved1c56;
  int16_t cameraPreviewCalculation;
  int16_t cameraPreviewMode;
  char16_t lineStylesFolder[512];
  int32_t rotaryControlMode;
  int16_t promoIndex;
  uint8_t reserved2062[2];
  int32_t cameraPasteMask;
  int32_t startDialogChoices[2];
  int32_t gpsImportOptions[8];
  int32_t restoredWindowRect[4];
};
#define TLV_AT(field, offset) \
  static_assert(offsetof(Preferences, field) == (offset), #field " must sit at " #offset)
static_assert(sizeof(Preferences) == 8352, "Preferences is the preferences file");
TLV_AT(previewQuality, 0x4); TLV_AT(outputQuality, 0x8); TLV_AT(videoOutputFormat, 0xc);
TLV_AT(windowState, 0x10); TLV_AT(quickHelpOn, 0x14); TLV_AT(videosFolder, 0x18);
TLV_AT(lastProjectPath, 0x418); TLV_AT(imagesFolder, 0x818); TLV_AT(mapCacheFolder, 0xc18);
TLV_AT(mapsFolder, 0x1018); TLV_AT(fontStylesFolder, 0x1418); TLV_AT(gpsImportFolder, 0x1818);
TLV_AT(mainWindowRect, 0x1c18); TLV_AT(imageFormat, 0x1c28); TLV_AT(fullFrameImages, 0x1c2c);
TLV_AT(jpegQuality, 0x1c30); TLV_AT(uiLanguage, 0x1c34); TLV_AT(deinterlaceEnabled, 0x1c38);
TLV_AT(deinterlaceThreshold, 0x1c3c); TLV_AT(deinterlaceStrength, 0x1c3e);
TLV_AT(showVideoSafeArea, 0x1c40); TLV_AT(videoSafeAreaPercent, 0x1c42);
TLV_AT(overlayBackdrop, 0x1c44); TLV_AT(stereoMode, 0x1c46); TLV_AT(eyeDistance, 0x1c48);
TLV_AT(coordinateFormat, 0x1c4c); TLV_AT(wmvQuality, 0x1c4e); TLV_AT(movieCodec, 0x1c50);
TLV_AT(movieBitRate, 0x1c52); TLV_AT(tileExtentMode, 0x1c54); TLV_AT(reserved1c56, 0x1c56);
TLV_AT(cameraPreviewCalculation, 0x1c58); TLV_AT(cameraPreviewMode, 0x1c5a);
TLV_AT(lineStylesFolder, 0x1c5c); TLV_AT(rotaryControlMode, 0x205c); TLV_AT(promoIndex, 0x2060);
TLV_AT(cameraPasteMask, 0x2064); TLV_AT(startDialogChoices, 0x2068);
TLV_AT(gpsImportOptions, 0x2070); TLV_AT(restoredWindowRect, 0x2090);
#undef TLV_AT

extern Preferences preferences;

// Question bits of suppressedQuestions.
constexpr uint32_t kAskLoadProject = 0x1;
constexpr uint32_t kAskResetRoute = 0x2;
constexpr uint32_t kAskNewProject = 0x10;
constexpr uint32_t kAskRemoveFreeObject = 0x40;
constexpr uint32_t kAskRemoveFreeText = 0x80;
constexpr uint32_t kAskLinkNote = 0x1000;
constexpr uint32_t kAskCameraSettings = 0x4000;
constexpr uint32_t kAskExpertMode = 0x8000;
constexpr uint32_t kAskSmartMode = 0x10000;

// The program's folder under the common application-data folder, with a trailing '/':
// "<common app data>/Qorvane/Trelvana 15/" (created when missing); "" when unknown.
std::string programDataFolder();

// The preferences file's path.
std::string preferencesFilePath();

// Creates the program's default folders for projects, exported videos and saved images, so that
// the first file dialog of each opens in a folder that exists; false when one could not be made.
bool makeDefaultFolders();

// Stores the defaults, checks the desktop size (too small: error box, then the program ends),
// reads the preferences file over the defaults and repairs the quality values.
void loadPreferences();

// The save at exit: writes the preferences file as writePreferences does, except in a copy
// that runs beside the copy owning the program folder, which leaves the file to that one.
bool savePreferences();
// Writes the preferences file through a temporary file; false when it could not be written
// (the previous file then stays). For settings the user has just confirmed.
bool writePreferences();
