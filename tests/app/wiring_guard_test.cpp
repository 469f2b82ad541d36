// The program's own wiring leaves no hook at its stand-in: the start-up check, run on the real
// wiring, finds nothing to report; and it does find a hook that the wiring forgets.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "app/service_wiring.h"
#include "app/wiring_check.h"
#include "routes/route_editing.h"

namespace {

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
