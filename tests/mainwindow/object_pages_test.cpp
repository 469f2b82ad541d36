// The Objects tab's four pages drawn into a main window in memory: greying, values and labels,
// the repairs a build makes to the project, the sorted free-object list (also with 5,000
// objects, under AddressSanitizer), and a picture of every page for review.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "catalogues/object_page_panel.h"
#include "gui/control_access.h"
#include "mainwindow/control_ids.h"
#include "mainwindow/pages/object_page_parts.h"
#include "mainwindow/pages/pages.h"
#include "model/free_objects.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "platform/text.h"
#include "tests/mainwindow/panel_fixture.h"

namespace {

// Fills the global project tables through addStopover and addFreeObject, then lets show() rebuild
// the window. The tests read the result from the controls, and also from the project records,
// because building a page may repair them.
class ObjectPages : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    registerObjectPages();
    // Cleared last, so that a 1 seen by a test comes from its own page builds and not from the
    // set-up.
    projectModified = 0;
  }
  void TearDown() override {
    // The points are released before the count is zeroed: addStopover raises that count as it
    // appends, and this loop takes its bound from slotPointCount.
    for (int32_t i = 0; i < slotPointCount(0); ++i) {
      releaseWaypoint(waypoints[0][i]);
      waypoints[0][i] = nullptr;
    }
    keyTracks[0].tracks[0].count = 0;
    for (int32_t i = 0; i < projectSettings.freeObjectCount; ++i) freeObjects[i] = FreeObject{};
    projectSettings.freeObjectCount = 0;
    projectSettings.currentFreeObject = -1;
    // Page registrations are global too, so a null page takes the place of each of the four.
    for (int32_t page = 0; page < 4; ++page) registerSidePanelPage(TabObjects, page, nullptr);
    MainWindowFixture::TearDown();
  }

  // Appends a stopover to slot 0 and makes it the current point, so after two calls point 1 is
  // current. A test about the first point has to set currentPoint back to 0.
  Waypoint& addStopover() {
    const int32_t n = slotPointCount(0);
    waypoints[0][n] = allocateWaypoint();
    waypoints[0][n]->stopover = 1;
    keyTracks[0].tracks[0].count = n + 1;
    projectSettings.currentSlot = 0;
    projectSettings.currentPoint[0] = n;
    projectSettings.routeExists[0] = 1;
    return *waypoints[0][n];
  }

  // Appends a record and makes it current. With the defaults it is a model on the globe; a nonzero
  // picture makes it a picture and a nonzero screen fixes it to the screen. The index is not
  // checked, so callers must stay within kMaxFreeObjects.
  FreeObject& addFreeObject(const std::u16string& name, int16_t picture = 0, int16_t screen = 0) {
    const int32_t n = projectSettings.freeObjectCount;
    FreeObject& o = freeObjects[n];
    // Wipes whatever the slot held, then -1 marks the object as linked to no waypoint.
    o = FreeObject{};
    o.kind = uint8_t(picture);
    o.screenFixed = screen;
    o.size = 100;
    o.linkedPointId = -1;
    o.panelState = -1;
    platform::u16ToArray(o.object.displayName, name);
    projectSettings.freeObjectCount = int16_t(n + 1);
    projectSettings.currentFreeObject = int16_t(n);
    return o;
  }

  // Each of the three sectioned pages remembers its own section. All are set alike, so one
  // argument works whichever page is shown.
  void show(int32_t page, int16_t section = 0) {
    projectSettings.easyAssistMode = 0;
    projectSettings.mainTab = TabObjects;
    projectSettings.objectsPage = int16_t(page);
    projectSettings.headObjectSection = projectSettings.stopoverObjectSection =
        projectSettings.freeObjectSection = section;
    repaint();
  }

  bool greyed(ControlId id) const { return (control(id).flags & Disabled) != 0; }
};

const char* const sectionNames[4] = {"position", "view", "fade", "effects"};

TEST_F(ObjectPages, EveryPageAndSectionIsDrawnForReview) {
  Waypoint& p = addStopover();
  p.headObjectKind = 1;
  p.stopoverObjectKind = 1;
  keyTracks[0].tracks[8].keys[0].value = 80.9;
  addFreeObject(u"Tower");
  addFreeObject(u"Picture", 1, 1);
  // Writes 16 pictures, four sections for each of four pages. The drag-and-drop page is built
  // last, so it is the one the two checks after the loop look at.
  for (int32_t page = 0; page < 4; ++page) {
    const char* pageNames[4] = {"head_object", "stopover_object", "free_objects", "drag_and_drop"};
    for (int16_t section = 0; section < 4; ++section) {
      show(page, section);
      savePng(std::string("objects_") + pageNames[page] + "_" + sectionNames[section]);
    }
  }
  EXPECT_TRUE(shown(ctl::DragDropObjectPackCombo));
  EXPECT_TRUE(shown(ctl::DragDropGallery));
}

TEST_F(ObjectPages, HeadObjectKindGreysByTheTableAndSizeIsTruncated) {
  Waypoint& p = addStopover();
  keyTracks[0].tracks[8].keys[0].value = 80.9;
  keyTracks[0].tracks[12].keys[0].value = -45.5;
  p.motionMode = 2;
  p.flightAltitude = 300;
  p.headObjectKind = 3;  // change adjustments
  show(PageHeadObject, 1);
  // Fractions are cut towards zero: 80.9 shows as 80, and -45.5 as -45, where rounding down would
  // give -46.
  EXPECT_EQ(knobValueOf(mainControls, ctl::HeadObjectSizeKnob), 80);
  EXPECT_EQ(knobValueOf(mainControls, ctl::HeadObjectRotationXKnob), -45);
  EXPECT_EQ(knobValueOf(mainControls, ctl::HeadObjectFlightAltitudeKnob), 300);
  EXPECT_TRUE(shown(ctl::HeadObjectKindCombo));
  EXPECT_TRUE(shown(ctl::HeadObjectRotationXKnob));
  struct Case {
    int16_t kind;
    bool selectGreyed, sizeGreyed;
  } cases[] = {{0, true, true}, {1, false, false}, {2, false, false}, {3, true, false}, {4, true, true}};
  // Kinds 0 and 4 grey both groups, 1 and 2 grey neither, and 3 greys only the selection (616,
  // 644) while the size controls (617, 629) stay usable. Control 615 is never greyed by the kind.
  for (const Case& c : cases) {
    p.headObjectKind = c.kind;
    show(PageHeadObject, 1);
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(greyed(616), c.selectGreyed);
    EXPECT_EQ(greyed(644), c.selectGreyed);
    EXPECT_EQ(greyed(617), c.sizeGreyed);
    EXPECT_EQ(greyed(629), c.sizeGreyed);
    EXPECT_FALSE(greyed(615));
    // The flight altitude knob also follows the motion mode: greyed outside flight mode.
    EXPECT_TRUE(greyed(649));
  }
  // Kind 1 was already tried in the loop with motion mode 2 and left 649 greyed, so the change to
  // mode 1 is what frees the knob here.
  p.headObjectKind = 1;
  p.motionMode = 1;
  show(PageHeadObject, 1);
  EXPECT_FALSE(greyed(649));
}

// Building the fade section writes to the project: the first waypoint loses its arrival effect and
// the last its departure effect, while the opposite effect of each is kept. Both points start with
// both effects set, so a repair of the wrong side would show.
TEST_F(ObjectPages, HeadFadeSectionNormalisesTheFirstAndLastWaypoint) {
  Waypoint& first = addStopover();
  Waypoint& last = addStopover();
  first.arrivalEffect = 2;
  first.departureEffect = 1;
  last.departureEffect = 3;
  last.arrivalEffect = 1;
  projectSettings.currentPoint[0] = 0;
  show(PageHeadObject, 2);
  EXPECT_EQ(first.arrivalEffect, 0);    // +2170 on the first waypoint
  EXPECT_EQ(first.departureEffect, 1);
  EXPECT_EQ(projectModified, 1) << "the normalised effect is saved with the project";
  projectSettings.currentPoint[0] = 1;
  show(PageHeadObject, 2);
  EXPECT_EQ(last.departureEffect, 0);   // +2168 on the last waypoint
  EXPECT_EQ(last.arrivalEffect, 1);
  // Shown again with nothing left to normalise, the project stays unmodified.
  projectModified = 0;
  show(PageHeadObject, 2);
  projectSettings.currentPoint[0] = 0;
  show(PageHeadObject, 2);
  EXPECT_EQ(projectModified, 0);
}

TEST_F(ObjectPages, StopoverKnobsShowTruncatedValues) {
  Waypoint& p = addStopover();
  p.stopoverObjectKind = 2;
  p.stopoverObjectOrbit = 359.9;
  p.stopoverObjectDistance = 1250;
  p.stopoverObjectRotX = -12.7;
  show(PageStopoverObject, 0);
  // 359.9 must show as 359; rounding would give 360, a full turn.
  EXPECT_EQ(knobValueOf(mainControls, ctl::StopObjectRotationAroundPointKnob), 359);
  EXPECT_EQ(knobValueOf(mainControls, ctl::StopObjectDistanceKnob), 1250);
  // The rotation knob is read from section 1, while orbit and distance are read from section 0, so
  // the page is built a second time.
  show(PageStopoverObject, 1);
  EXPECT_EQ(knobValueOf(mainControls, ctl::StopObjectRotationXKnob), -12);
}

TEST_F(ObjectPages, ValueLabelsUseTheirFormats) {
  struct Case {
    int text;
    double value;
    const char16_t* expected;
  } cases[] = {{463, 80, u"80%"}, {464, 359, u"359°"}, {464, -12, u"-12°"}, {465, 250, u"2.50%"}};
  for (const Case& c : cases) {
    // Text 465 takes hundredths, so 250 reads 2.50%. The other two take whole numbers. Every call
    // writes the shared labelText, which has to be compared before the next call.
    if (c.text == 465)
      object_pages::hundredthsLabel(1904, c.value);
    else
      object_pages::intLabel(1904, c.text, int32_t(c.value));
    EXPECT_EQ(std::u16string(labelText), std::u16string(c.expected));
  }
  object_pages::hundredthsLabel(1904, 2500);
  EXPECT_EQ(std::u16string(labelText), u"25.00%");
}

// The order ignores case: a plain character sort would put "bridge" after "Tower". Each row's
// value is the object's index in the project table, so row 0, "Arch", carries 2, and sorting never
// changes which object a row stands for.
TEST_F(ObjectPages, FreeObjectListIsSortedAndItsValuesAreRecordIndexes) {
  addFreeObject(u"Tower");
  addFreeObject(u"bridge");
  addFreeObject(u"Arch");
  projectSettings.currentFreeObject = 1;
  show(PageFreeObjects);
  const Control& list = control(ctl::CurrentFreeObjectCombo);
  ASSERT_EQ(list.rows, 3);
  ASSERT_NE(list.valueTable, nullptr);
  // Arch, bridge, Tower.
  EXPECT_EQ(list.valueTable[0], 2);
  EXPECT_EQ(list.valueTable[1], 1);
  EXPECT_EQ(list.valueTable[2], 0);
  EXPECT_EQ(selectedValueOf(mainControls, ctl::CurrentFreeObjectCombo), 1);
}

TEST_F(ObjectPages, ListWithoutObjectsShowsThePlaceholderAndGreysTheCommands) {
  show(PageFreeObjects);
  // The single row is the placeholder, not an object. Commands that need a current object are
  // greyed, while the second group of ids stays usable with an empty list.
  EXPECT_EQ(control(ctl::CurrentFreeObjectCombo).rows, 1);
  EXPECT_EQ(knobValueOf(mainControls, ctl::FreeObjectSizeKnob), 0);
  for (ControlId id : {943, 903, 902, 925, 926, 927, 897, 899, 904}) EXPECT_TRUE(greyed(id)) << id;
  for (ControlId id : {944, 900, 901, 929}) EXPECT_FALSE(greyed(id)) << id;
  savePng("objects_free_objects_empty");
}

TEST_F(ObjectPages, DragAndDropListHoldsOnlyTheGlobeModels) {
  addFreeObject(u"picture", 1, 0);
  addFreeObject(u"model one");
  addFreeObject(u"screen model", 0, 1);
  addFreeObject(u"model two");
  projectSettings.currentFreeObject = 3;
  show(PageDragAndDrop);
  const Control& list = control(ctl::CurrentFreeObjectCombo);
  ASSERT_EQ(list.rows, 2);
  // On this page the expected value is the row in the filtered list and not the record index:
  // record 3, "model two", is row 1 behind record 1, "model one".
  EXPECT_EQ(selectedValueOf(mainControls, ctl::CurrentFreeObjectCombo), 1);
  projectSettings.currentFreeObject = 0;
  show(PageDragAndDrop);
  // Record 0 is a picture and so not in this list; the expected value is then 0.
  EXPECT_EQ(selectedValueOf(mainControls, ctl::CurrentFreeObjectCombo), 0);
}

TEST_F(ObjectPages, LinkToADeletedWaypointIsDroppedByTheBuild) {
  FreeObject& o = addFreeObject(u"linked");
  // The project has no waypoints here, so this id matches nothing. The build must set both link
  // fields back to -1, mark the project modified and grey 925 and 927 as for an unlinked object.
  o.linkedPointId = 12345;
  o.panelState = 0;
  show(PageFreeObjects);
  EXPECT_TRUE(greyed(925));
  EXPECT_TRUE(greyed(927));
  EXPECT_FALSE(greyed(926));
  EXPECT_EQ(o.linkedPointId, -1);
  EXPECT_EQ(o.panelState, -1);
  EXPECT_EQ(projectModified, 1);
}

TEST_F(ObjectPages, FlatMapPositionIsClampedIntoTheMapBounds) {
  projectSettings.flatMapMode = 1;
  projectSettings.flatMapMinX = 0;
  projectSettings.flatMapMaxX = 2;
  projectSettings.flatMapMinY = 0;
  projectSettings.flatMapMaxY = 1;
  FreeObject& o = addFreeObject(u"flat");
  o.longitude = 2.5;
  o.latitude = 0.5;
  show(PageFreeObjects, 0);
  // 2.5 lies beyond the maximum of 2 and is pulled back in the record itself, not just on the
  // knob. The latitude of 0.5 is within 0 to 1 and stays.
  EXPECT_EQ(o.longitude, 2.0);
  // On a flat map the knobs count 3600 steps a unit: 2.0 gives 7200 and 0.5 gives 1800.
  EXPECT_EQ(knobValueOf(mainControls, ctl::FreeObjectLongitudeKnob), 7200);
  EXPECT_EQ(knobValueOf(mainControls, ctl::FreeObjectLatitudeKnob), 1800);
  // These settings are global, so the map mode and its upper bounds are put back by hand.
  projectSettings.flatMapMode = 0;
  projectSettings.flatMapMaxX = projectSettings.flatMapMaxY = 0;
}

TEST_F(ObjectPages, PositionKnobsFollowWhereTheObjectLies) {
  FreeObject& screen = addFreeObject(u"screen", 0, 1);
  screen.longitude = 25.5;
  screen.latitude = 75;
  show(PageFreeObjects, 0);
  // A screen-fixed object's position is shown in hundredths, 25.5 as 2550, and it has no altitude
  // knob.
  EXPECT_EQ(knobValueOf(mainControls, ctl::FreeObjectLongitudeKnob), 2550);
  EXPECT_EQ(knobValueOf(mainControls, ctl::FreeObjectLatitudeKnob), 7500);
  EXPECT_FALSE(shown(ctl::FreeObjectAltitudeKnob));
  FreeObject& globe = addFreeObject(u"globe");
  globe.longitude = 10.5;
  globe.latitude = -33.25;
  globe.altitude = 1234;
  show(PageFreeObjects, 0);
  // On the globe the knobs count 60 steps a degree: 10.5 gives 630 and -33.25 gives -1995. The
  // altitude is shown unscaled.
  EXPECT_EQ(knobValueOf(mainControls, ctl::FreeObjectLongitudeKnob), 630);
  EXPECT_EQ(knobValueOf(mainControls, ctl::FreeObjectLatitudeKnob), -1995);
  EXPECT_EQ(knobValueOf(mainControls, ctl::FreeObjectAltitudeKnob), 1234);
  EXPECT_TRUE(shown(ctl::FreeObjectAltitudeKnob));
}

TEST_F(ObjectPages, FiveThousandLongNamesListWithoutOverrun) {
  std::u16string name(28, u'x');
  // The two leading letters give only 26 * 26 = 676 different names, so records 0 and 676 share
  // one. Object 4321 can therefore be found again only by its record index, not by its name.
  for (int32_t i = 0; i < kMaxFreeObjects; ++i) {
    name[0] = char16_t(u'a' + i % 26);
    name[1] = char16_t(u'a' + (i / 26) % 26);
    name[2] = u'|';  // a separator inside a name stays one row
    addFreeObject(name);
  }
  projectSettings.currentFreeObject = 4321;
  show(PageFreeObjects);
  const Control& list = control(ctl::CurrentFreeObjectCombo);
  EXPECT_EQ(list.rows, kMaxFreeObjects);
  EXPECT_EQ(selectedValueOf(mainControls, ctl::CurrentFreeObjectCombo), 4321);
  // Rebuilding with the same objects keeps the built list.
  const uint8_t* images = list.normalOff;
  repaint();
  EXPECT_EQ(control(ctl::CurrentFreeObjectCombo).normalOff, images);
}

}  // namespace
