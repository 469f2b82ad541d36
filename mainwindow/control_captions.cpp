// The captioned faces of the main window's controls: every text a control shows on its face
// is rendered into the control's images once per UI language, from the text tables.

#include <vector>

#include "mainwindow/mainwindow.h"
#include "model/project_settings.h"

namespace {

enum CaptionKind {
  IconCaption, SideIcon, CaptionButton, TwoCaptionToggle, ComboCells, TopBarButton, MainTabFace,
  PageTabFace, WideOption
};

struct CaptionEntry {
  int32_t id;
  CaptionKind kind;
  int32_t text;   // UI text (off text of a toggle)
  int32_t extra;  // on text of a toggle, cell count of a list
};

void add(std::vector<CaptionEntry>& t, std::initializer_list<int32_t> ids, CaptionKind kind,
         int32_t text, int32_t extra = 0) {
  for (int32_t id : ids) t.push_back({id, kind, text, extra});
}

// Which control shows which text on its face, and how it is drawn (picture button, side icon,
// centred caption, toggle with an off and an on text, list cells, bar button, tab face, wide
// option). One table, so that a change of language redraws every face from the same entries.
std::vector<CaptionEntry> makeCaptionTable() {
  std::vector<CaptionEntry> t;
  // Buttons with a picture and a caption.
  add(t, {901}, IconCaption, 185);
  add(t, {903}, IconCaption, 186);
  add(t, {902}, IconCaption, 184);
  add(t, {521, 616}, IconCaption, 180);
  add(t, {5201}, IconCaption, 937);
  add(t, {5401}, IconCaption, 959);
  add(t, {7010}, IconCaption, 77);
  // Colour buttons.
  add(t, {365, 661, 662, 2502, 2503, 4161, 4163, 4361, 4363}, SideIcon, 260);
  add(t, {5102}, SideIcon, 934);
  add(t, {5103}, SideIcon, 935);
  // Buttons with a centred caption.
  add(t, {716}, CaptionButton, 284);
  add(t, {717}, CaptionButton, 285);
  add(t, {925, 955}, CaptionButton, 194);
  add(t, {926, 956}, CaptionButton, 195);
  add(t, {927, 957}, CaptionButton, 197);
  add(t, {398}, CaptionButton, 111);
  add(t, {399}, CaptionButton, 107);
  add(t, {770}, CaptionButton, 882);
  add(t, {787}, CaptionButton, 891);
  add(t, {377}, CaptionButton, 408);
  // Toggles with an off and an on caption.
  add(t, {363, 364, 373, 518, 549, 644, 663, 667, 668, 672, 695, 696, 899, 2710, 4162, 4167, 4362,
          4367, 4525, 5617},
      TwoCaptionToggle, 83, 82);
  add(t, {232}, TwoCaptionToggle, 827, 826);
  add(t, {897}, TwoCaptionToggle, 945, 946);
  add(t, {638}, TwoCaptionToggle, 298, 298);
  add(t, {647}, TwoCaptionToggle, 943, 944);
  add(t, {761}, TwoCaptionToggle, 950, 951);
  add(t, {5010}, TwoCaptionToggle, 928, 927);
  add(t, {216, 227}, TwoCaptionToggle, 78, 79);
  add(t, {214, 225}, TwoCaptionToggle, 80, 81);
  // Top bar and tabs.
  add(t, {407}, TopBarButton, 473);
  add(t, {408}, TopBarButton, 474);
  add(t, {416}, TopBarButton, 481);
  if (expertModeAvailable()) add(t, {417}, TopBarButton, 483);
  add(t, {409}, MainTabFace, 482);
  for (int32_t i = 0; i < 6; ++i) add(t, {410 + i}, MainTabFace, 475 + i);
  // Page tabs.
  add(t, {319, 545, 583, 639, 929, 980}, PageTabFace, 171);
  add(t, {320, 546, 584, 640, 930, 981}, PageTabFace, 173);
  add(t, {547, 585, 641, 931, 982}, PageTabFace, 174);
  add(t, {519, 587, 588, 898, 3099}, PageTabFace, 175);
  add(t, {361}, PageTabFace, 406);
  add(t, {362}, PageTabFace, 407);
  add(t, {2508}, PageTabFace, 163);
  add(t, {2509}, PageTabFace, 164);
  add(t, {4159, 4359}, PageTabFace, 238);
  add(t, {4160, 4360}, PageTabFace, 239);
  add(t, {5450}, PageTabFace, 978);
  add(t, {5451}, PageTabFace, 963);
  add(t, {2604}, WideOption, 157);
  add(t, {2605}, WideOption, 158);
  // Lists: text and number of cells.
  add(t, {151, 781, 782}, ComboCells, 85, 10);
  add(t, {771}, ComboCells, 884, 2);
  add(t, {780}, ComboCells, 887, 2);
  add(t, {2500}, ComboCells, 136, 3);
  add(t, {2504}, ComboCells, 255, 5);
  add(t, {2603}, ComboCells, 147, 3);
  add(t, {2606}, ComboCells, 149, 5);
  add(t, {2607}, ComboCells, 153, 22);
  add(t, {2608}, ComboCells, 140, 33);
  add(t, {2609, 697}, ComboCells, 145, 3);
  add(t, {374}, ComboCells, 549, 2);
  add(t, {366}, ComboCells, 252, 3);
  add(t, {520}, ComboCells, 179, 3);
  add(t, {944}, ComboCells, 210, 4);
  add(t, {548, 586, 643, 945, 947}, ComboCells, 84, 3);
  add(t, {3000, 3100, 3200, 3300, 3400}, ComboCells, 896, 6);
  for (int32_t base : {3000, 3100, 3200, 3300, 3400})
    add(t, {base + 1, base + 5, base + 9, base + 20, base + 30, base + 40}, ComboCells, 460, 2);
  add(t, {3037, 3137, 3237, 3337, 3437}, ComboCells, 905, 2);
  add(t, {900, 952}, ComboCells, 187, 1);
  add(t, {950}, ComboCells, 207, 2);
  add(t, {554, 558, 800, 804, 850, 854, 932, 936, 948, 949}, ComboCells, 219, 4);
  add(t, {551, 715, 958}, ComboCells, 268, 5);
  add(t, {615}, ComboCells, 295, 5);
  add(t, {645, 5202}, ComboCells, 938, 4);
  add(t, {760}, ComboCells, 389, 4);
  add(t, {648}, ComboCells, 949, 3);
  add(t, {5204}, ComboCells, 949, 3);
  add(t, {699}, ComboCells, 358, 3);
  add(t, {682}, ComboCells, 373, 3);
  add(t, {860}, ComboCells, 380, 16);
  add(t, {861}, ComboCells, 382, 3);
  add(t, {750}, ComboCells, 386, 6);
  add(t, {751}, ComboCells, 393, 2);
  add(t, {752}, ComboCells, 395, 9);
  add(t, {659}, ComboCells, 405, 2);
  add(t, {5203}, ComboCells, 947, 7);
  add(t, {5305}, ComboCells, 955, 4);
  add(t, {5306, 5403}, ComboCells, 961, 13);
  add(t, {5402}, ComboCells, 960, 6);
  add(t, {5460}, ComboCells, 984, 9);
  add(t, {5461}, ComboCells, 985, 5);
  add(t, {5500}, ComboCells, 980, 3);
  add(t, {5616}, ComboCells, 975, 5);
  add(t, {7000}, ComboCells, 924, 1);
  add(t, {5000}, ComboCells, 924, 50);
  return t;
}

const std::vector<CaptionEntry>& captionTable() {
  static const std::vector<CaptionEntry> table = makeCaptionTable();
  return table;
}

// The picture a captioned picture button shows beside its text.
const uint8_t* const* captionPictures(int32_t id) {
  static const uint8_t* pictures[3] = {icons28[40][0], icons28[40][1], icons28[40][2]};
  (void)id;
  return pictures;
}


// Renders the face images of one entry in the current language. The waypoint page's list and
// the panel's stage list are reset first (to 1 and 50 cells) so that their cells are drawn
// anew; the stage list then shows only as many rows as the project has stages.
void buildEntry(const CaptionEntry& e) {
  switch (e.kind) {
    case IconCaption:
      buildIconCaptionButtonImages(e.id, textOf(e.text), captionPictures(e.id));
      break;
    case SideIcon:
      buildSideIconButtonImages(mainControls, e.id, textOf(e.text));
      break;
    case CaptionButton:
      buildCaptionButtonImages(mainControls, e.id, textOf(e.text));
      break;
    case TwoCaptionToggle:
      buildTwoCaptionToggleImages(mainControls, e.id, textOf(e.text), textOf(e.extra),
                                  toggleLampPictures());
      break;
    case ComboCells:
      if (e.id == 7000) {
        resetCombo(mainControls, -1, -1, -1, -1, -1, 7000, -1, 1, -1, keepSetting<uint8_t>(),
                   keepSetting<uint8_t>(), keepSetting<uint8_t>(), keepSetting<uint8_t>(),
                   keepSetting<const uint8_t* const>(), -1, keepSetting<int32_t>());
      } else if (e.id == 5000) {
        resetCombo(mainControls, -1, -1, -1, -1, -1, 5000, -1, 50, -1, keepSetting<uint8_t>(),
                   keepSetting<uint8_t>(), keepSetting<uint8_t>(), keepSetting<uint8_t>(),
                   keepSetting<const uint8_t* const>(), -1, keepSetting<int32_t>());
      }
      buildComboImages(mainControls, e.id, textOf(e.text), e.extra);
      if (e.id == 5000) {
        const int32_t stages = projectSettings.easyAssistStages.easyStageCount;
        // The list has 50 cells; a stored count outside 1..50 keeps all 50 rows.
        if (stages != -1 && stages >= 1 && stages <= 50) {
          Control* c = controlById(mainControls, ctl::EasyStageCombo);
          if (c) c->rows = stages;
        }
      }
      break;
    case TopBarButton:
      buildTopBarButtonImages(e.id, textOf(e.text));
      break;
    case MainTabFace:
      buildTabImages(e.id, textOf(e.text));
      break;
    case PageTabFace:
      buildPageTabImages(e.id, textOf(e.text));
      break;
    case WideOption:
      buildWideOptionImages(e.id, textOf(e.text));
      break;
  }
}

// The lists whose caption images wait until they are shown: the entry, the control's index in
// the list they were made for, and that list.
struct PendingList {
  const CaptionEntry* entry;
  int32_t index;
};
std::vector<PendingList> pendingLists;
const ControlList* pendingListsOf = nullptr;

// Lists whose images the pages build or resize themselves (the free object and text lists, the
// route tools' list, the Rovi Zidizo stage list): they are built at once, as the pages expect.
bool buildsAtOnce(const CaptionEntry& e) {
  return e.kind != ComboCells || e.id == 900 || e.id == 952 || e.id == 5000 || e.id == 7000;
}

}  // namespace

int32_t captionedControlCount() { return static_cast<int32_t>(captionTable().size()); }

void setControlCaptions() {
  pendingLists.clear();
  pendingListsOf = mainControls;
  if (!mainControls) return;
  for (const CaptionEntry& e : captionTable()) {
    const int32_t index = findControl(mainControls, e.id);
    if (buildsAtOnce(e) || index < 0 || mainControls->items[index].shown) buildEntry(e);
    else pendingLists.push_back({&e, index});
  }
}

int32_t buildShownListCaptions(bool drawBuilt) {
  if (pendingLists.empty()) return 0;
  if (!mainControls || pendingListsOf != mainControls) {
    // The list they were made for is gone; a new list gets its captions from scratch.
    pendingLists.clear();
    return 0;
  }
  int32_t built = 0;
  for (size_t i = 0; i < pendingLists.size();) {
    const PendingList& p = pendingLists[i];
    const bool same = p.index < mainControls->count && mainControls->items[p.index].id == p.entry->id;
    const int32_t index = same ? p.index : findControl(mainControls, p.entry->id);
    if (index >= 0 && !mainControls->items[index].shown) {
      ++i;
      continue;
    }
    if (index >= 0) {
      buildEntry(*p.entry);
      ++built;
      if (drawBuilt && mainWindow) drawControl(mainWindow, mainControls->items, index);
    }
    pendingLists.erase(pendingLists.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return built;
}

void freeControlCaptions() {
  pendingLists.clear();
  if (!mainControls) return;
  for (const CaptionEntry& e : captionTable()) {
    switch (e.kind) {
      case IconCaption:
      case SideIcon:
      case CaptionButton:
      case TopBarButton:
        freeButtonImages(mainControls, e.id);
        break;
      case ComboCells:
        if (e.id == 5000)
          freeControlImages(mainControls, e.id);
        else
          freeToggleImages(mainControls, e.id);
        break;
      default:
        freeToggleImages(mainControls, e.id);
        break;
    }
  }
}
