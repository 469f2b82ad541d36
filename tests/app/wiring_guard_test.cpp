// The program's own wiring leaves no hook at its stand-in: the start-up check, run on the real
// wiring, finds nothing to report; it does find a hook that the wiring forgets; and it watches
// every hook the lower layers' headers declare.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/service_wiring.h"
#include "app/wiring_check.h"
#include "routes/route_editing.h"

namespace {

// The declarations of a header without comments and preprocessor lines, one per entry: split
// at ';', each entry starting after the last brace before it, runs of blanks made one space.
std::vector<std::string> declarationsOf(const std::filesystem::path& header) {
  std::ifstream in(header);
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string text = whole.str();
  std::vector<std::string> declarations;
  std::string one;
  bool lineStart = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      i = std::min(text.find('\n', i), text.size()) - 1;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      i = std::min(text.find("*/", i + 2), text.size() - 2) + 1;
      one += ' ';
    } else if (c == '#' && lineStart) {
      // To the end of the line, and of each line a backslash continues.
      size_t end = text.find('\n', i);
      while (end != std::string::npos && end > 0 && text[end - 1] == '\\')
        end = text.find('\n', end + 1);
      i = std::min(end, text.size()) - 1;
    } else if (c == ';') {
      declarations.push_back(one);
      one.clear();
    } else if (c == '{' || c == '}') {
      one.clear();
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      if (!one.empty() && one.back() != ' ') one += ' ';
    } else {
      one += c;
    }
    if (c == '\n') lineStart = true;
    else if (!std::isspace(static_cast<unsigned char>(c))) lineStart = false;
  }
  return declarations;
}

// The name of a hook-typed global an `extern` declaration declares, or "": a function pointer,
// a pointer named ...Source, a table of hooks, links, callbacks, services or an observer, or a
// std::function.
std::string hookDeclaredBy(const std::string& declaration) {
  static const std::regex functionPointer(R"(^ ?extern [^"(]*\( ?\* ?(\w+) ?\) ?\(.*)");
  static const std::regex sourcePointer(R"(^ ?extern [\w: ]*\* ?(\w+Source) ?$)");
  static const std::regex table(
      R"(^ ?extern (?:const )?[\w:]*(?:Hooks|Hook|Links|Callbacks|Services|Observer) (\w+) ?$)");
  static const std::regex function(R"(^ ?extern std::function<.*> (\w+) ?$)");
  std::smatch m;
  for (const std::regex* form : {&functionPointer, &sourcePointer, &table, &function})
    if (std::regex_match(declaration, m, *form)) return m[1];
  return "";
}

TEST(ProgramWiring, WatchesEveryHookTheLowerLayersDeclare) {
  // Every folder of the program but app/, which sets the hooks rather than declaring them.
  const std::filesystem::path source = TLV_SOURCE_DIR;
  const char* const layers[] = {"platform", "edition", "imaging", "gui",    "model",
                                "maps",     "globe",   "scene",   "animation", "routes",
                                "catalogues", "video", "dialogs", "mainwindow"};
  std::set<std::string> declared;
  for (const char* layer : layers)
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source / layer))
      if (entry.path().extension() == ".h")
        for (const std::string& declaration : declarationsOf(entry.path()))
          if (std::string name = hookDeclaredBy(declaration); !name.empty())
            declared.insert(entry.path().lexically_relative(source).string() + " " + name);
  ASSERT_GT(declared.size(), 40u) << "the scan found too few hooks to be looking at the headers";

  std::set<std::string> watched;
  for (const HookTable& table : hookTables()) {
    const std::string name = table.name;
    watched.insert(name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1));
  }
  std::vector<std::string> unwatched;
  for (const std::string& hook : declared)
    if (!watched.count(hook.substr(hook.rfind(' ') + 1))) unwatched.push_back(hook);
  std::string list;
  for (const std::string& hook : unwatched) list += "\n  " + hook;
  EXPECT_TRUE(unwatched.empty()) << unwatched.size() << " hooks the start-up check does not watch:"
                                 << list;
}

TEST(ProgramWiring, ListsEachHookOnceSortedByName) {
  const std::vector<HookTable> tables = hookTables();
  for (size_t i = 1; i < tables.size(); ++i)
    EXPECT_LT(std::string(tables[i - 1].name), std::string(tables[i].name));
}

// The declarations the scan takes for hooks, and ones it must leave alone.
TEST(ProgramWiring, TellsHookDeclarationsFromOtherGlobals) {
  const struct {
    const char* declaration;
    const char* hook;
  } cases[] = {
      {"extern void (*mapsRenderView)()", "mapsRenderView"},
      {"extern int32_t (*gpsImportDialogHook)(int32_t areaWidth, int32_t areaHeight)",
       "gpsImportDialogHook"},
      {" extern const int32_t* tabRowYSource", "tabRowYSource"},
      {"extern ModelHooks modelHooks", "modelHooks"},
      {"extern ExportMessageHook showExportMessage", "showExportMessage"},
      {"extern ControlTextObserver controlTextObserver", "controlTextObserver"},
      {"extern std::function<void(int)> progressShown", "progressShown"},
      {"extern ControlList* mainControls", ""},
      {"extern int32_t activeLanguage", ""},
      {"extern uint8_t iconBase36[4][36 * 33 * 4]", ""},
      {"extern \"C\" void (*entry)()", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(hookDeclaredBy(c.declaration), c.hook) << c.declaration;
}

TEST(ProgramWiring, LeavesNoHookAtItsStandIn) {
  const WiringSnapshot before = takeWiringSnapshot();
  wireServices();
  const std::vector<std::string> unset = hooksLeftUnset(before);
  EXPECT_TRUE(unset.empty()) << unset.size() << " hooks at their stand-in, first " << unset.front();
}

TEST(ProgramWiring, TheCheckNamesAHookTheWiringForgets) {
  resetRouteEditingHooks();
  const WiringSnapshot before = takeWiringSnapshot();
  wireServices();
  // Forgetting one hook: it holds its stand-in again after the wiring.
  const RouteEditingHooks wired = routeEditingHooks;
  resetRouteEditingHooks();
  routeEditingHooks.refillStageList = wired.refillStageList;
  routeEditingHooks.selectStageListEntry = wired.selectStageListEntry;
  routeEditingHooks.refreshSidePanel = wired.refreshSidePanel;
  // Only this table was at its stand-ins before the wiring (the others were wired by the test
  // before), so only its entries tell.
  std::vector<std::string> unset;
  for (const std::string& hook : hooksLeftUnset(before))
    if (hook.rfind("routeEditingHooks ", 0) == 0) unset.push_back(hook);
  ASSERT_EQ(unset.size(), 1u);
  EXPECT_EQ(unset[0], "routeEditingHooks +" + std::to_string(offsetof(RouteEditingHooks, redrawTimeBar)));
  routeEditingHooks = wired;
}

}  // namespace
