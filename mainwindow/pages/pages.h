// The side panel's pages, one file per family: each registers its page builders with
// registerSidePanelPage. The Effects section is shared by the five item pages.
#pragma once

#include <cstdint>

void registerRouteToolsPages();    // route_tools_pages.cpp: the Route and Tools tabs
void registerObjectPages();        // object_pages.cpp: the Objects tab
void registerTextPages();          // text_pages.cpp: the Texts tab
void registerCameraFxPages();      // camera_fx_pages.cpp: the Camera and Optical FX tabs
void registerEasyAssistPanel();    // easy_assist_panel.cpp: the Rovi Zidizo panel

// The stage list after a stage edit, without a rebuild of the page: refills it with `count`
// rows (the current route's stage names on the Route tab; the Rovi Zidizo list in that mode)
// and selects `selected`; or only selects a row (route_tools_pages.cpp).
void refillStageList(int32_t count, int32_t selected);
void selectStageListEntry(int32_t selected);

// Fills the Effects section of one item page: base is the group's first control id (3400 head
// object, 3200 stopover object, 3300 stopover text, 3000 free object, 3100 free text), shown the
// page's effect selector, effects the item's sixteen values in their record order, greyed the
// page's rule for a section that cannot be edited. Changes no data (effect_group_section.cpp).
void fillEffectGroup(int32_t base, int32_t shown, const int16_t effects[16], bool greyed);

// Data a page repairs while it shows an item (a link to a deleted waypoint, a position off the
// flat map) is saved with the project, so the project counts as modified (all_pages.cpp).
void markPageRepair();
