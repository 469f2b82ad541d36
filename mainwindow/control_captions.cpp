// The captioned faces of the main window's controls: every text a control shows on its face
// is rendered into the control's images once per UI language, from the text tables.

#include <vector>

#include "gui/text_names.h"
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
  add(t, {ctl::FreeObjectAddButton}, IconCaption, txt::AddNewObjekt);
  add(t, {ctl::FreeObjectChangeButton}, IconCaption, txt::ChangeObject);
  add(t, {ctl::FreeObjectDeleteButton}, IconCaption, txt::DeleteObject);
  add(t, {ctl::StopObjectSelectButton, ctl::HeadObjectSelectButton}, IconCaption, txt::SelectObject_180);
  add(t, {ctl::EasyHeadObjectSelectButton}, IconCaption, txt::SelectObject_937);
  add(t, {ctl::EasyStopObjectSelectButton}, IconCaption, txt::SelectObject_959);
  add(t, {ctl::GpsImportButton}, IconCaption, txt::ImportGPSRoute);
  // Colour buttons.
  add(t, {ctl::ProgressionColorButton, ctl::LightColorButton, ctl::AmbientLightColorButton, ctl::LineColor1Button, ctl::LineColor2Button, ctl::FreeTextStyleFontColorButton, ctl::FreeTextStyleBorderColorButton, ctl::StopTextStyleFontColorButton, ctl::StopTextStyleBorderColorButton}, SideIcon, txt::ChooseColor);
  add(t, {ctl::EasyLineColor1Button}, SideIcon, txt::Color1_934);
  add(t, {ctl::EasyLineColor2Button}, SideIcon, txt::Color2_935);
  // Buttons with a centred caption.
  add(t, {ctl::LoadFontStyleButton}, CaptionButton, txt::Load_284);
  add(t, {ctl::SaveFontStyleButton}, CaptionButton, txt::Save_285);
  add(t, {ctl::FreeObjectShowCameraButton, ctl::FreeTextShowCameraButton}, CaptionButton, txt::Show);
  add(t, {ctl::FreeObjectSetCameraButton, ctl::FreeTextSetCameraButton}, CaptionButton, txt::Set);
  add(t, {ctl::FreeObjectDeleteCameraButton, ctl::FreeTextDeleteCameraButton}, CaptionButton, txt::Delete);
  add(t, {ctl::CreateStartPoint}, CaptionButton, txt::CreateStartingPoint);
  add(t, {ctl::ConvertSupportPoint}, CaptionButton, txt::ConvertSupportingPointToStopoverPoint_107);
  add(t, {ctl::InvertRouteButton}, CaptionButton, txt::InvertRouteProcess);
  add(t, {ctl::CopyShiftStartButton}, CaptionButton, txt::StartCopyShifting);
  add(t, {ctl::SunTimeSetButton}, CaptionButton, txt::SetTime);
  // Toggles with an off and an on caption.
  add(t, {ctl::LineProgressionSwitch, ctl::LineCourseSwitch, ctl::LineStaticWidthSwitch, ctl::StopObjectAnimationSwitch, ctl::StopObjectSizeStaticSwitch, ctl::HeadObjectSizeStaticSwitch, ctl::AtmosphereSwitch, ctl::DynamicShadowSwitch, ctl::ParticlesSwitch, ctl::StaticShadowSwitch, ctl::LensFlareSwitch, ctl::WaterWavesSwitch, ctl::FreeObjectSizeStaticSwitch, ctl::MoonAndStarsSwitch, ctl::FreeTextStyleBorderSwitch, ctl::FreeTextStyleSizeStaticSwitch, ctl::StopTextStyleBorderSwitch,
          ctl::StopTextStyleSizeStaticSwitch, ctl::WaterMirroringSwitch, ctl::EasyWaterReflectionsSwitch},
      TwoCaptionToggle, txt::Off_83, 82);
  add(t, {ctl::CameraViewSwitch}, TwoCaptionToggle, txt::EditorView, 826);
  add(t, {ctl::FreeObjectAnimationSwitch}, TwoCaptionToggle, txt::AnimationOff, 946);
  add(t, {ctl::HeadObjectAutomaticDirectionSwitch}, TwoCaptionToggle, txt::AutomaticDirection, 298);
  add(t, {ctl::HeadObjectStopAtStopoverSwitch}, TwoCaptionToggle, txt::StopAtStopover, 944);
  add(t, {ctl::CameraRollMovementSwitch}, TwoCaptionToggle, txt::Off_950, 951);
  add(t, {ctl::EasyLineShapeSwitch}, TwoCaptionToggle, txt::RoundedLine, 927);
  add(t, {ctl::PointStopoverSwitch, ctl::NextPointStopoverSwitch}, TwoCaptionToggle, txt::Waypoint, 79);
  add(t, {ctl::PointLineCornerSwitch, ctl::NextPointLineCornerSwitch}, TwoCaptionToggle, txt::Angular, 81);
  // Top bar and tabs.
  add(t, {ctl::ProjectButton}, TopBarButton, txt::Project);
  add(t, {ctl::MapsButton}, TopBarButton, txt::Maps);
  add(t, {ctl::ExportButton}, TopBarButton, txt::Export);
  if (expertModeAvailable()) add(t, {ctl::ExpertModeButton}, TopBarButton, txt::ExpertMode_483);
  add(t, {ctl::EasyAssistTab}, MainTabFace, txt::RoviZidizo);
  for (int32_t i = 0; i < 6; ++i) add(t, {410 + i}, MainTabFace, 475 + i);
  // Page tabs.
  add(t, {ctl::CameraPositionSection, ctl::StopObjectPositionOption, ctl::StopTextPositionOption, ctl::HeadObjectPositionOption, ctl::FreeObjectPositionOption, ctl::FreeTextPositionOption}, PageTabFace, txt::Position_171);
  add(t, {ctl::CameraViewSection, ctl::StopObjectViewOption, ctl::StopTextViewOption, ctl::HeadObjectViewOption, ctl::FreeObjectViewOption, ctl::FreeTextViewOption}, PageTabFace, txt::View_173);
  add(t, {ctl::StopObjectFadeOption, ctl::StopTextFadeOption, ctl::HeadObjectFadeOption, ctl::FreeObjectFadeOption, ctl::FreeTextFadeOption}, PageTabFace, txt::Fade_174);
  add(t, {ctl::StopObjectEffectsOption, ctl::StopTextEffectsOption, ctl::HeadObjectEffectsOption, ctl::FreeObjectEffectsOption, ctl::FreeTextEffectsOption}, PageTabFace, txt::Effects);
  add(t, {ctl::CameraStartTimeOption}, PageTabFace, txt::StartTime);
  add(t, {ctl::CameraArrivalTimeOption}, PageTabFace, txt::ArrivalTime_407);
  add(t, {ctl::LineSmartModeOption}, PageTabFace, txt::SmartMode);
  add(t, {ctl::LineExpertModeOption}, PageTabFace, txt::ExpertMode_164);
  add(t, {ctl::FreeTextEditOption, ctl::StopTextEditOption}, PageTabFace, txt::TextInput_238);
  add(t, {ctl::FreeTextInputOption, ctl::StopTextInputOption}, PageTabFace, txt::FontSettings_239);
  add(t, {ctl::EasyCameraSettingsOption}, PageTabFace, txt::CameraSettings_978);
  add(t, {ctl::EasyGlobalSettingsOption}, PageTabFace, txt::GlobalSettings);
  add(t, {ctl::LineObject1Option}, WideOption, txt::Object1);
  add(t, {ctl::LineObject2Option}, WideOption, txt::Object2);
  // Lists: text and number of cells.
  add(t, {ctl::RouteCombo, ctl::CopySourceRouteCombo, ctl::CopyTargetRouteCombo}, ComboCells, txt::Route1Route2List, 10);
  add(t, {ctl::InvertRouteModeCombo}, ComboCells, txt::TrueToRouteMirroredList, 2);
  add(t, {ctl::CopyOrShiftCombo}, ComboCells, txt::CopyShiftList, 2);
  add(t, {ctl::LineLookCombo}, ComboCells, txt::NoChangesNewLineList, 3);
  add(t, {ctl::LinePatternCombo}, ComboCells, txt::DrawnThroughDashed1List, 5);
  add(t, {ctl::LineFormCombo}, ComboCells, txt::AsLineWithOneObjectList, 3);
  add(t, {ctl::LineBodyProfileCombo}, ComboCells, txt::FlatTriangleList, 5);
  add(t, {ctl::LineObjectCombo}, ComboCells, txt::SimpleArrow1SimpleArrow2List, 22);
  add(t, {ctl::LineBodyTextureCombo}, ComboCells, txt::MonochromeOriginalBambooList, 33);
  add(t, {ctl::LineBodyShineCombo, ctl::WaterReflectionsCombo}, ComboCells, txt::OffMiddleList, 3);
  add(t, {ctl::LineCalculationCombo}, ComboCells, txt::LoxodromeOrthodromeList, 2);
  add(t, {ctl::LineFadeOffCombo}, ComboCells, txt::OffOnStaticList, 3);
  add(t, {ctl::StopObjectKindCombo}, ComboCells, txt::Off3DObjectList_179, 3);
  add(t, {ctl::FreeObjectKindCombo}, ComboCells, txt::Text3DObjectDynamicImageObjectDynamicList, 4);
  add(t, {ctl::StopObjectOrientationCombo, ctl::StopTextOrientationCombo, ctl::HeadObjectOrientationCombo, ctl::FreeObjectOrientationCombo, ctl::FreeTextOrientationCombo}, ComboCells, txt::OffWith3AxesList, 3);
  add(t, {ctl::FreeObjectEffectCombo, ctl::FreeTextEffectCombo, ctl::StopObjectEffectCombo, ctl::StopTextEffectCombo, ctl::HeadObjectEffectCombo}, ComboCells, txt::RotateAroundXRotateAroundYList, 6);
  for (int32_t base : {3000, 3100, 3200, 3300, 3400})
    add(t, {base + 1, base + 5, base + 9, base + 20, base + 30, base + 40}, ComboCells, txt::OffOnList_460, 2);
  add(t, {ctl::FreeObjectScaleModeCombo, ctl::FreeTextScaleModeCombo, ctl::StopObjectScaleModeCombo, ctl::StopTextScaleModeCombo, ctl::HeadObjectScaleModeCombo}, ComboCells, txt::Mode1Mode2List, 2);
  add(t, {ctl::CurrentFreeObjectCombo, ctl::CurrentFreeTextCombo}, ComboCells, txt::Dashes, 1);
  add(t, {ctl::FreeTextKindCombo}, ComboCells, txt::DynamicTextStaticTextList, 2);
  add(t, {ctl::StopTextFadeInCombo, ctl::StopTextFadeOutCombo, ctl::StopObjectFadeInCombo, ctl::StopObjectFadeOutCombo, ctl::HeadObjectDepartureFadeCombo, ctl::HeadObjectArrivalFadeCombo, ctl::FreeObjectFadeInCombo, ctl::FreeObjectFadeOutCombo, ctl::FreeTextFadeInCombo, ctl::FreeTextFadeOutCombo}, ComboCells, txt::OffSmoothFadeList_219, 4);
  add(t, {ctl::StopTextStyleCombo, ctl::SelectedFontStyleCombo, ctl::FreeTextStyleCombo}, ComboCells, txt::Font1Font2List_268, 5);
  add(t, {ctl::HeadObjectKindCombo}, ComboCells, txt::Current3DObjectList, 5);
  add(t, {ctl::HeadObjectCalmMovementCombo, ctl::EasyCalmMovementCombo}, ComboCells, txt::CalmMovementOffCalmMovementLowList_938, 4);
  add(t, {ctl::CameraCalmMovementCombo}, ComboCells, txt::CalmMovementOffCalmMovementLowList_389, 4);
  add(t, {ctl::HeadObjectMotionModeCombo}, ComboCells, txt::OffFlightModeList, 3);
  add(t, {ctl::EasyMotionModeCombo}, ComboCells, txt::OffFlightModeList, 3);
  add(t, {ctl::CloudKindCombo}, ComboCells, txt::LightlyCloudyHeavyCloudsList, 3);
  add(t, {ctl::CompassRoseCombo}, ComboCells, txt::OffOnNOSWList, 3);
  add(t, {ctl::NavigationGlobeTextureCombo}, ComboCells, txt::OffClassicSatList, 16);
  add(t, {ctl::NavigationGlobeMarkerCombo}, ComboCells, txt::PointArrowList, 3);
  add(t, {ctl::CameraModeCombo}, ComboCells, txt::AutomaticCameraManualCameraList, 6);
  add(t, {ctl::CameraFollowsCombo}, ComboCells, txt::CameraPathRouteLineList, 2);
  add(t, {ctl::CameraPerspectiveCombo}, ComboCells, txt::FromTopSideglance30List, 9);
  add(t, {ctl::SunTimeZoneCombo}, ComboCells, txt::LocalTimeGMTTimeList, 2);
  add(t, {ctl::EasyStageTransitionCombo}, ComboCells, txt::NoFadeFadeInOutList_947, 7);
  add(t, {ctl::EasyTextEffectCombo}, ComboCells, txt::NoEffectScaleList, 4);
  add(t, {ctl::EasyTextTransitionCombo, ctl::EasyObjectTransitionCombo}, ComboCells, txt::NoFadeFadeInOutList_961, 13);
  add(t, {ctl::EasyObjectEffectCombo}, ComboCells, txt::NoEffectRotateLeftList, 6);
  add(t, {ctl::EasyCompassRoseCombo}, ComboCells, txt::CompassRoseOffCompassRoseNOSWList, 9);
  add(t, {ctl::EasyNavigationGlobeCombo}, ComboCells, txt::ViewpointOffViewpointLowerLeftList, 5);
  add(t, {ctl::EasyCameraCombo}, ComboCells, txt::AutomaticStaticList, 3);
  add(t, {ctl::EasyStopTimeCombo}, ComboCells, txt::NoStopTime1SecondList, 5);
  add(t, {ctl::StageCombo}, ComboCells, txt::Stage1Stage2List, 1);
  add(t, {ctl::EasyStageCombo}, ComboCells, txt::Stage1Stage2List, 50);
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
      if (e.id == ctl::StageCombo) {
        resetCombo(mainControls, -1, -1, -1, -1, -1, ctl::StageCombo, -1, 1, -1, keepSetting<uint8_t>(),
                   keepSetting<uint8_t>(), keepSetting<uint8_t>(), keepSetting<uint8_t>(),
                   keepSetting<const uint8_t* const>(), -1, keepSetting<int32_t>());
      } else if (e.id == ctl::EasyStageCombo) {
        resetCombo(mainControls, -1, -1, -1, -1, -1, ctl::EasyStageCombo, -1, 50, -1, keepSetting<uint8_t>(),
                   keepSetting<uint8_t>(), keepSetting<uint8_t>(), keepSetting<uint8_t>(),
                   keepSetting<const uint8_t* const>(), -1, keepSetting<int32_t>());
      }
      buildComboImages(mainControls, e.id, textOf(e.text), e.extra);
      if (e.id == ctl::EasyStageCombo) {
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
  return e.kind != ComboCells || e.id == ctl::CurrentFreeObjectCombo || e.id == ctl::CurrentFreeTextCombo || e.id == ctl::EasyStageCombo || e.id == ctl::StageCombo;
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
        if (e.id == ctl::EasyStageCombo)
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
