// Large XML tracks, whose long lists are parsed batch by batch: they read exactly as small
// ones do, and a fault anywhere in a batch fails the import as it would in a small file.
#include <string>

#include <gtest/gtest.h>

#include "routes/gps_import.h"
#include "routes/gps_xml_document.h"
#include "tests/routes/gps_test_support.h"

namespace {

using GpsLargeFileTest = GpsScratchTest;

// Enough points that a list is several batches long.
constexpr int kManyPoints = 6000;

// Point i gets latitude 10 + i * 0.001 and its own index as altitude, so a test can tell from the
// altitude alone whether points were lost or reordered. At index brokenAt the extensions element
// is closed by "</hx>", which makes the XML ill-formed; the default -1 matches no index and leaves
// every point sound.
std::string trackPoints(int count, int brokenAt = -1) {
  std::string points;
  for (int i = 0; i < count; ++i) {
    points += "<trkpt lat=\"" + std::to_string(10 + i * 0.001) + "\" lon=\"" +
              std::to_string(20 + i * 0.001) + "\">\n  <ele>" + std::to_string(i) +
              "</ele>\n  <time>2020-01-02T03:04:05Z</time>\n  <extensions><hr>90</hr>" +
              (i == brokenAt ? "</hx>" : "</extensions>") + "\n</trkpt>\n";
  }
  return points;
}

// The first segment holds kManyPoints points and the second 3, so a full read gives 6003 points in
// two stages. Only the first segment can carry the fault. segmentAttribute is pasted straight
// after "<trkseg", so it must bring its own leading space.
std::string largeGpx(int brokenAt = -1, const std::string& segmentAttribute = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\"><trk>"
         "<trkseg" + segmentAttribute + ">\n" + trackPoints(kManyPoints, brokenAt) +
         "</trkseg><trkseg>" + trackPoints(3) + "</trkseg></trk></gpx>\n";
}

TEST_F(GpsLargeFileTest, LargeTrackReadsAsASmallOneWould) {
  std::string text = largeGpx();
  // Guards the test itself: a text shorter than several batches would pass without trying the
  // reading across batch borders.
  ASSERT_GT(text.size(), 3 * kXmlBatchBytes);
  ASSERT_EQ(importText("large.gpx", text), 0);
  ASSERT_EQ(gpsPointCount, kManyPoints + 3);
  EXPECT_EQ(gpsStageCount, 2);
  EXPECT_NEAR(gpsPoints[0].latitude, 10.0, 1e-9);
  EXPECT_EQ(gpsPoints[0].stageStart, 1);
  EXPECT_EQ(gpsPoints[1].stageStart, 0);
  // Index 5999, the last point of the first segment: latitude 15.999, altitude 5999.
  const GpsTrackPoint& last = gpsPoints[kManyPoints - 1];
  EXPECT_NEAR(last.latitude, 10 + (kManyPoints - 1) * 0.001, 1e-9);
  EXPECT_EQ(last.altitude, kManyPoints - 1);
  EXPECT_EQ(last.timeOfDay, 3 * 3600 + 4 * 60 + 5);
  // Index 6000 is the first point of the second segment, so it opens a stage although it follows a
  // long run of points with mark 0.
  EXPECT_EQ(gpsPoints[kManyPoints].stageStart, 1);
  // Altitudes were written as the indices, so altitude i at place i proves the order over all
  // batches. ASSERT stops at the first misplaced point instead of reporting thousands.
  for (int i = 1; i < kManyPoints; ++i) {
    ASSERT_EQ(gpsPoints[i].altitude, i) << "points out of order at " << i;
  }
}

TEST_F(GpsLargeFileTest, FaultInAnyBatchFailsTheImport) {
  // Indices 0, 3000 and 5999 put the fault at the start, in the middle and at the end of the long
  // list.
  for (int brokenAt : {0, kManyPoints / 2, kManyPoints - 1}) {
    EXPECT_EQ(importText("broken.gpx", largeGpx(brokenAt)), -1) << brokenAt;
    EXPECT_EQ(gpsPoints, nullptr);
  }
}

TEST_F(GpsLargeFileTest, FileCarryingTheBatchMarkIsReadWhole) {
  // The file itself uses the attribute name tlv-gps-batch on its long segment; all 6003 points
  // must still arrive.
  ASSERT_EQ(importText("marked.gpx", largeGpx(-1, " tlv-gps-batch=\"0\"")), 0);
  EXPECT_EQ(gpsPointCount, kManyPoints + 3);
  // Here both segments carry the attribute, with values 7 and 0, and both must be read: 6000 + 2
  // points.
  std::string twice = "<gpx><trk><trkseg tlv-gps-batch=\"7\">" + trackPoints(kManyPoints) +
                      "</trkseg><trkseg tlv-gps-batch=\"0\">" + trackPoints(2) +
                      "</trkseg></trk></gpx>";
  EXPECT_EQ(importText("twice.gpx", twice), 0);
  EXPECT_EQ(gpsPointCount, kManyPoints + 2);
}

TEST_F(GpsLargeFileTest, ListWithManyKindsOfChildrenIsCountedByWalking) {
  std::string children;
  // Writes <kind0/> to <kind99/>, a hundred different element names ahead of the points. None of
  // them is a track point, so the count stays at kManyPoints.
  for (int i = 0; i < 100; ++i) children += "<kind" + std::to_string(i) + "/>";
  std::string text = "<gpx><trk><trkseg>" + children + trackPoints(kManyPoints) +
                     "</trkseg></trk></gpx>";
  ASSERT_EQ(importText("kinds.gpx", text), 0);
  EXPECT_EQ(gpsPointCount, kManyPoints);
}

TEST_F(GpsLargeFileTest, LargeTrainingTracksAndKmlTracksRead) {
  std::string trackpoints;
  for (int i = 0; i < kManyPoints; ++i) {
    trackpoints += "<Trackpoint><Time>2013-07-14T06:12:40Z</Time><Position><LatitudeDegrees>" +
                   std::to_string(48 + i * 1e-4) + "</LatitudeDegrees><LongitudeDegrees>11.5" +
                   "</LongitudeDegrees></Position><DistanceMeters>" + std::to_string(i) +
                   "</DistanceMeters><HeartRateBpm><Value>98</Value></HeartRateBpm></Trackpoint>";
    // One extra point with a time but no position, placed after index 10 in the midst of sound
    // ones.
    if (i == 10) trackpoints += "<Trackpoint><Time>2013-07-14T06:12:41Z</Time></Trackpoint>";
  }
  ASSERT_EQ(importText("large.tcx", "<TrainingCenterDatabase><Activities><Activity><Lap><Track>" +
                                        trackpoints +
                                        "</Track></Lap></Activity></Activities>"
                                        "</TrainingCenterDatabase>"),
            0);
  ASSERT_EQ(gpsPointCount, kManyPoints);  // the point without a position is left out
  // The last distance is still 5999, so leaving out the extra point neither dropped nor shifted a
  // neighbour.
  EXPECT_EQ(gpsPoints[kManyPoints - 1].distance, kManyPoints - 1);

  std::string coords;
  for (int i = 0; i < kManyPoints; ++i) {
    // gx:coord separates its values by spaces and puts longitude first: "8.000000 47 0" is
    // longitude 8, latitude 47, altitude 0.
    coords += "<when>2010-05-28T02:02:09Z</when><gx:coord>" + std::to_string(8 + i * 1e-4) +
              " 47 " + std::to_string(i) + "</gx:coord>\n";
  }
  std::string kml = "<kml><Document><Placemark><name>Long</name><gx:Track>" + coords +
                    "</gx:Track></Placemark></Document></kml>";
  ASSERT_EQ(importText("large.kml", kml), 0);
  ASSERT_EQ(gpsPointCount, kManyPoints);
  EXPECT_EQ(std::u16string(gpsPoints[0].name), u"Long");
  EXPECT_EQ(gpsPoints[kManyPoints - 1].altitude, kManyPoints - 1);

  // A track passed over for its distance is not walked, yet a fault in it still counts.
  std::string skipped = "<kml><Document><Placemark><ExtendedData><Data name=\"distance\">"
                        "<value>0</value></Data></ExtendedData><gx:Track>" +
                        coords + "<gx:coord>1 2 3</gx:cord></gx:Track></Placemark></Document></kml>";
  // The misspelt end tag "</gx:cord>" comes after 6000 sound coordinates, so a check of only the
  // beginning of the track would miss it.
  EXPECT_EQ(importText("skipped.kml", skipped), -1);
}

}  // namespace
