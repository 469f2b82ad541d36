// The object selection dialog over the generated starter pack, under Xvfb with a real globe
// view: the strip of thumbnails, the turning preview shown in the dialog's frame, a thumbnail
// click, "add favourite" with its keyed picture, and Ok and Cancel with the last-used list.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "catalogues/catalogue_queries.h"
#include "catalogues/object_packs.h"
#include "catalogues/pack_object_preview.h"
#include "catalogues/pack_objects.h"
#include "dialogs/dialogs.h"
#include "dialogs/object_selection_dialog.h"
#include "dialogs/object_selection_preview.h"
#include "gui/control_access.h"
#include "gui/gui_window.h"
#include "gui/pixel_drawing.h"
#include "gui/selection_list_dialog.h"
#include "platform/text.h"
#include "platform/x11_window.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/dialogs/object_selection_scene.h"
#include "tests/gui/dialog_hooks.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> steps;
bool sceneReady = false;
int previewFrames = 0;

// Shows the view inside the dialog's preview frame, as the 3D window placed there would.
void renderIntoDialog() {
  std::vector<uint8_t> frame;
  selection_test::render(frame);
  if (frame.size() < size_t(512) * 352 * 3) return;
  int32_t x, y;
  objectSelectionOrigin(1024, 720, x, y);
  blitImage(mainWindow, frame.data(), x + 14, y + 45, 512, 352, BlitBgr, nullptr);
  ++previewFrames;
}

int32_t snapshotFromView(uint8_t* buffer) {
  std::vector<uint8_t> frame;
  selection_test::render(frame);
  if (frame.size() < size_t(512) * 352 * 3) return 0;
  for (int row = 0; row < snapshotHeight; ++row)
    std::memcpy(buffer + size_t(row) * snapshotWidth * 3, frame.data() + size_t(row) * 512 * 3,
                size_t(snapshotWidth) * 3);
  return 1;
}

void onShown(ControlList* list) { runStepsWhenShown(list, steps); }

std::vector<unsigned char> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

class ObjectSelection : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fs::path generated = fs::path(TLV_BINARY_DIR) / "data" / "3vozer";
    if (!fs::exists(generated / "info") || !platform::windowSystemAvailable()) return;
    folder = fs::temp_directory_path() / ("tlv_selection_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "xdg");
    fs::copy(generated, folder / "3vozer", fs::copy_options::recursive);
    setenv("XDG_DATA_HOME", (folder / "xdg").c_str(), 1);
    loadObjectCatalogue(folder.string());
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer)) startFolder = buffer;
    sceneReady = selection_test::makeScene();
  }
  static void TearDownTestSuite() {
    if (folder.empty()) return;
    selection_test::destroyScene();
    sceneReady = false;
    if (!startFolder.empty() && chdir(startFolder.c_str()) != 0) ADD_FAILURE();
    fs::remove_all(folder);
  }
  void SetUp() override {
    if (!sceneReady || travelPack() < 0)
      GTEST_SKIP() << "no starter pack, display or GL context";
    // The dialog opens on the travel pack, whatever the order of the installed packs.
    currentPackIndex = travelPack();
    test = openDialogMainWindow();
    ASSERT_NE(test->window, nullptr);
    dialogHooks().onDialog(DialogKind::ObjectSelection, onShown);
    renderObjectPreview = renderIntoDialog;
    renderObjectSnapshot = snapshotFromView;
  }
  void TearDown() override {
    finishCommands();
    dialogHooks().onDialog(DialogKind::ObjectSelection, nullptr);
  }
  // The index of the starter travel pack among the installed packs, -1 when it is missing.
  static int32_t travelPack() {
    for (int32_t p = 0; p < objectPackCount; ++p)
      if (platform::u16FromArray(objectPacks[p].path) == u"Travel") return p;
    return -1;
  }
  int32_t run(PoolObjectRef& ref, std::vector<std::string> s) {
    steps = std::move(s);
    return runDialogWithin(30000,
                           [&] { return objectSelectionDialog(&ref, 1, 1024, 720, 11.5, 48.1); });
  }
  std::unique_ptr<TestWindow> test;
  static fs::path folder;
  static std::string startFolder;
};
fs::path ObjectSelection::folder;
std::string ObjectSelection::startFolder;

TEST_F(ObjectSelection, ChoosingAThumbnailAddingItToFavouritesAndOkRecordItInBothLists) {
  PoolObjectRef ref{};
  previewFrames = 0;
  const int32_t angleBefore = previewAngle;
  // The second thumbnail, then "add favourite", then Ok.
  const int32_t result =
      run(ref, {"sync WIN", "at 206 174 40", "sync WIN", "click 211", "sync WIN", "click 100"});
  saveMainWindow("object_selection.png");
  EXPECT_EQ(result & (SelectionAccepted | ObjectChanged), SelectionAccepted | ObjectChanged);
  // The preview is drawn on the dialog's timer; on a loaded machine the ticks come folded into
  // few events, so a couple of frames in the two seconds is what is sure.
  EXPECT_GE(previewFrames, 2);
  EXPECT_NE(previewAngle, angleBefore);
  EXPECT_NE(ref.objectName[0], 0);
  EXPECT_EQ(platform::u16FromArray(ref.packName), u"Travel");
  EXPECT_EQ(categoryPositionOf(ref), 1);

  // Both lists were written at closing, the chosen object first in each.
  const std::vector<unsigned char> lastUsed = bytesOf(lastUsedListPath());
  ASSERT_EQ(lastUsed.size(), 569284u);
  EXPECT_EQ(lastUsed[0], 1);
  EXPECT_EQ(std::memcmp(lastUsed.data() + 4, &ref, sizeof ref), 0);
  const std::vector<unsigned char> favourites = bytesOf(favoritesListPath());
  ASSERT_EQ(favourites.size(), 1423204u);
  ASSERT_EQ(favourites[0], 1);
  // The favourite's picture: backdrop keyed to 58, 58, 58 in the corner, the model inside.
  const unsigned char* picture = favourites.data() + 4 + 240;
  EXPECT_EQ(picture[0], 58);
  EXPECT_EQ(picture[1], 58);
  EXPECT_EQ(picture[2], 58);
  int modelPixels = 0;
  for (int i = 0; i < 112 * 84; ++i)
    if (picture[3 * i] != 58 || picture[3 * i + 1] != 58 || picture[3 * i + 2] != 58) ++modelPixels;
  EXPECT_GT(modelPixels, 20);
  {
    std::vector<uint8_t> rgba(112 * 84 * 4);
    listPictureToRgba(picture, rgba.data());
    std::vector<uint8_t> bgr(112 * 84 * 3);
    for (int i = 0; i < 112 * 84; ++i)
      for (int k = 0; k < 3; ++k) bgr[3 * i + k] = picture[3 * i + k];
    selection_test::writePng("favourite_picture.png", bgr, 112, 84);
  }

  // The same object again: Ok keeps the last-used list as it was; Cancel restores the reference.
  PoolObjectRef again = ref;
  EXPECT_EQ(run(again, {"sync WIN", "click 100"}) & SelectionAccepted, SelectionAccepted);
  EXPECT_EQ(bytesOf(lastUsedListPath())[0], 1);
  PoolObjectRef kept = ref;
  EXPECT_EQ(run(kept, {"sync WIN", "at 206 50 40", "sync WIN", "click 101"}), 0);
  EXPECT_EQ(std::memcmp(&kept, &ref, sizeof ref), 0);
}

TEST(ObjectSelectionPictures, TheSnapshotBackdropIsKeyedToGrey58AndScaledDown) {
  std::vector<uint8_t> snapshot(size_t(snapshotWidth) * snapshotHeight * 3, 0x53);
  // A red block (blue, green, red bytes) in the middle half of the picture.
  for (int y = snapshotHeight / 4; y < snapshotHeight * 3 / 4; ++y)
    for (int x = snapshotWidth / 4; x < snapshotWidth * 3 / 4; ++x) {
      uint8_t* p = &snapshot[(size_t(y) * snapshotWidth + x) * 3];
      p[0] = 0; p[1] = 0; p[2] = 200;
    }
  uint8_t picture[favoritePictureBytes];
  std::memset(picture, 1, sizeof picture);
  keySnapshotToPicture(snapshot.data(), picture);
  const uint8_t* corner = picture;
  EXPECT_EQ(corner[0], 58); EXPECT_EQ(corner[1], 58); EXPECT_EQ(corner[2], 58);
  const uint8_t* last = picture + favoritePictureBytes - 3;
  EXPECT_EQ(last[0], 58); EXPECT_EQ(last[2], 58);
  const uint8_t* centre = picture + (42 * 112 + 56) * 3;
  EXPECT_EQ(centre[0], 0); EXPECT_EQ(centre[1], 0); EXPECT_EQ(centre[2], 200);

  // The strip shows 57..59 in all three bytes as transparent.
  uint8_t rgba[112 * 84 * 4];
  listPictureToRgba(picture, rgba);
  EXPECT_EQ(rgba[3], 0);
  EXPECT_EQ(rgba[(42 * 112 + 56) * 4 + 0], 200);   // red first
  EXPECT_EQ(rgba[(42 * 112 + 56) * 4 + 3], 255);
}

TEST(ObjectPreviewCamera, TallModelsLookFromFurtherSouthAndHigher) {
  const struct { double l, offset, pitch; } cases[] = {{0, 0, 45}, {1.95, -6.825, 53.775}};
  for (auto c : cases) {
    double offset, pitch;
    previewCameraFor(c.l, offset, pitch);
    EXPECT_NEAR(offset, c.offset, 1e-12);
    EXPECT_NEAR(pitch, c.pitch, 1e-12);
  }
  int32_t x, y;
  objectSelectionOrigin(1024, 720, x, y);
  EXPECT_EQ(x, 71);
  EXPECT_EQ(y, 67);
}

// The pack, category and style lists open the toolkit's selection dialog when their items do
// not fit the window; it sits beside the combo, kept inside the area.
TEST(ObjectSelectionLists, LongComboListsOpenTheSelectionDialogBesideTheCombo) {
  Control combo{};
  combo.x = 900;
  combo.y = 600;
  combo.width = 215;
  combo.height = 24;
  combo.kind = Combo;
  combo.rows = 30;
  combo.columns = 1;
  int32_t x, y, width, height;
  selectionDialogRect(combo, 1280, 720, x, y, width, height);
  EXPECT_EQ(width, 283);
  EXPECT_EQ(height, 370);
  EXPECT_EQ(x, 866);
  EXPECT_EQ(y, 350);
}

}  // namespace

namespace {

// The still picture of the favourites and last-used lists for one object of the travel pack:
// the stage built as the dialog builds it, posed still and keyed; its pixels that are not the key
// grey. -1 when the object is not in the pack.
int stillPicturePixels(int32_t pack, const std::u16string& folder, const std::string& shot) {
  int32_t index = -1;
  for (int32_t k = 0; k < packObjectCapacity; ++k)
    if (platform::u16FromArray(packObjects[pack][k].folderName) == folder) {
      index = k;
      break;
    }
  if (index < 0) return -1;
  static PoolObjectRef ref;
  ref = PoolObjectRef{};
  ref.itemIndex = index;
  ref.flags = packObjects[pack][index].flags;
  platform::u16ToArray(ref.packName, objectPacks[pack].path);
  platform::u16ToArray(ref.objectName, folder);
  selectedObjectRef = &ref;
  currentPackIndex = pack;
  previewLongitude = 11.5;
  previewLatitude = 48.1;
  if (buildPackObjectPreview(1, previewLongitude, previewLatitude) != 0) return -1;
  createPreviewBackdrop();
  fillBackdropFlat();
  std::vector<uint8_t> picture(size_t(listPictureWidth) * listPictureHeight * 3, 0);
  posePreview(1);
  snapshotPreview(picture.data());
  fillBackdropGradient();
  removePreviewBackdrop();
  selection_test::writePng(shot, picture, listPictureWidth, listPictureHeight);
  int pixels = 0;
  for (size_t i = 0; i < picture.size(); i += 3)
    if (picture[i] != 58 || picture[i + 1] != 58 || picture[i + 2] != 58) ++pixels;
  return pixels;
}

}  // namespace

// An aeroplane and a ship show whole in their list pictures: not a tail or a deck above a plate
// that hides the rest. The car, a compact model, is the measure of a whole object's picture.
TEST_F(ObjectSelection, ListPicturesShowTheWholeObject) {
  renderObjectSnapshot = snapshotFromView;
  const int car = stillPicturePixels(travelPack(), u"car", "list_picture_car.png");
  ASSERT_GT(car, 0) << "no car in the travel pack";
  // The share of the car's picture each shows at the least: the aeroplane, seen from above, is
  // mostly thin wings (about a quarter of the car when whole, a few tail pixels when cut); the
  // ship's hull is most of its picture.
  const struct {
    const char16_t* name;
    int divisor;
  } objects[] = {{u"plane", 6}, {u"ship", 3}};
  for (const auto& o : objects) {
    const std::string shot = "list_picture_" + platform::utf16ToUtf8(o.name) + ".png";
    const int pixels = stillPicturePixels(travelPack(), o.name, shot);
    ASSERT_GE(pixels, 0) << shot;
    EXPECT_GT(pixels, car / o.divisor) << shot << ": " << pixels << " object pixels, the car has " << car;
  }
}
