// The places of the stored fields that the side panel and the band read: the project settings,
// the waypoint, free object and free text records and the camera-point preview. A layout that
// drifted would show (and let the knobs write) the wrong bytes.

#include <gtest/gtest.h>

#include <cstddef>

#include "model/free_objects.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/route_slots.h"

namespace {

// The stage names are the last field of the settings block.
static_assert(offsetof(ProjectSettings, routeStages) + offsetof(RouteStages, stageName) == 0x5d80,
              "stage names start at 0x5d80");
static_assert(0x5d80 + 10 * 12800 == 151936, "ten routes of stage names end the block");
static_assert(sizeof(ProjectSettings) == 151936, "settings block size");
// Ten font styles from +0x208 up to the dynamic-shadow switch; style 0's size at +0x2c0.
static_assert(offsetof(ProjectSettings, fontStyles) == 0x208, "");
static_assert(offsetof(ProjectSettings, fontStyles) + 10 * sizeof(FontStyle) == 0x960, "");
static_assert(offsetof(ProjectSettings, dynamicShadowOn) == 0x960, "");
static_assert(offsetof(ProjectSettings, fontStyles) + offsetof(FontStyle, fontSize) == 0x2c0, "");
// The line-style arrays are contiguous from +0x3376, the camera-view switch between the second
// object's profiles and the first colours.
static_assert(offsetof(ProjectSettings, lineStyleEditedObject) == 0x3376, "");
static_assert(offsetof(ProjectSettings, lineStyleObject2) + sizeof(ProjectSettings::lineStyleObject2) ==
                  offsetof(ProjectSettings, cameraViewOn), "");
static_assert(offsetof(ProjectSettings, cameraViewOn) == 0x3b46, "");
static_assert(offsetof(ProjectSettings, lineStyleColor1) == 0x3b48, "");
// The band's fields.
static_assert(offsetof(ProjectSettings, mainTab) == 0x94, "");
static_assert(offsetof(ProjectSettings, easyAssistMode) == 0xe26, "");
static_assert(offsetof(ProjectSettings, easyAssistCameraPage) == 0xbe8, "");
static_assert(offsetof(ProjectSettings, objectsFollowTimeline) == 0xe58, "");
static_assert(offsetof(ProjectSettings, zoomCorrection) == 0xe5a, "");
static_assert(offsetof(ProjectSettings, savedViewDistance) == 0xef0, "");
static_assert(offsetof(ProjectSettings, routeMarkerSizeEditor) == 0xf08, "");
static_assert(offsetof(ProjectSettings, displayToggles) == 0x96c, "");
static_assert(offsetof(ProjectSettings, rollMovementOn) == 0xbbc, "");
// The waypoint's five text lines end at 2094; the free object's effects end the record; the
// free text's link to its route sits at 476.
static_assert(offsetof(Waypoint, stopoverText) + sizeof(Waypoint::stopoverText) == 2094, "");
static_assert(offsetof(FreeObject, effects) + sizeof(FreeObject::effects) == 904, "");
static_assert(offsetof(FreeText, panelState) == 476, "the linked route of a free text");
static_assert(kPreviewBytes == 57600, "a camera-point preview");
// The preferences' window size and dimming switch.
static_assert(offsetof(Preferences, mainWindowRect) + 8 == 0x1c20, "");
static_assert(offsetof(Preferences, overlayBackdrop) == 0x1c44, "");

TEST(RecordLayout, SizesTheSidePanelReliesOn) {
  EXPECT_EQ(sizeof(ProjectSettings), 151936u);
  EXPECT_EQ(sizeof(Waypoint), 2304u);
  EXPECT_EQ(sizeof(Preferences), 8352u);
}

}  // namespace
