// The panel groups: fixed lists of control identifiers that the side panel shows and hides
// together. A group is keyed by its lowest identifier (3700 and 2510 by the lowest one only
// they hold). The table is written as inclusive ranges; members are expanded once.

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "mainwindow/mainwindow.h"

namespace {

struct GroupRanges {
  int32_t key;
  std::vector<std::pair<int32_t, int32_t>> ranges;
};

// The members of every panel group, keyed by the group's lowest id, as inclusive ranges of ids
// (a page's controls with the captions and value labels that go with them). Written as ranges
// because the groups are the pages' id blocks; the table below expands them once.
std::vector<GroupRanges> groupRanges() {
  std::vector<GroupRanges> groups = {
      {250, {{250, 258}}},
      {319, {{319, 320}}},
      {321, {{321, 329}}},
      {330, {{330, 338}}},
      {339, {{339, 347}, {1514, 1514}, {1516, 1516}, {1518, 1518}}},
      {348, {{348, 353}, {1981, 1982}, {1984, 1985}}},
      {354, {{354, 359}}},
      {363, {{363, 369}, {373, 374}}},
      {505, {{505, 507}, {509, 511}, {513, 515}, {1504, 1504}, {1992, 1992}, {1995, 1995}}},
      {518, {{518, 524}, {545, 547}, {549, 549}, {1523, 1523}}},
      {526, {{526, 534}, {1527, 1527}, {1530, 1530}, {1532, 1532}}},
      {536, {{536, 544}, {548, 548}, {1535, 1535}, {1537, 1537}, {1539, 1539}}},
      {550, {{550, 551}, {583, 585}, {587, 587}, {4350, 4367}}},
      {554, {{554, 564}, {1556, 1556}, {1558, 1558}, {1561, 1561}}},
      {565, {{565, 573}, {1568, 1570}}},
      {574, {{574, 582}, {586, 586}, {1571, 1573}}},
      {588, {{588, 588}, {615, 619}, {638, 641}, {644, 645}, {647, 651}}},
      {620, {{620, 628}}},
      {629, {{629, 637}, {643, 643}}},
      {659, {{659, 659}}},
      {661, {{661, 663}, {667, 667}, {669, 681}}},
      {668, {{668, 668}, {695, 695}, {2700, 2706}, {2710, 2710}, {4522, 4524}}},
      {682, {{682, 694}, {860, 870}}},
      {696, {{696, 697}, {4516, 4521}, {4525, 4525}}},
      {698, {{698, 699}, {4500, 4510}, {4512, 4515}}},
      {715, {{715, 717}}},
      {770, {{770, 771}}},
      {780, {{780, 785}, {787, 787}}},
      {800, {{800, 810}, {1802, 1802}, {1805, 1805}, {1807, 1807}}},
      {850, {{850, 857}, {1852, 1852}, {1855, 1855}}},
      {897, {{897, 906}, {925, 927}, {929, 931}, {943, 944}, {1904, 1904}}},
      {907, {{907, 915}, {1907, 1907}, {1909, 1909}, {1911, 1911}}},
      {916, {{916, 924}, {945, 945}, {1914, 1914}, {1916, 1916}, {1918, 1918}, {1945, 1945}}},
      {932, {{932, 942}}},
      {946, {{946, 946}, {950, 950}, {952, 958}, {980, 982}, {3099, 3099}, {4150, 4167}}},
      {947, {{947, 947}, {983, 991}}},
      {948, {{948, 949}, {971, 979}}},
      {961, {{961, 969}}},
      {2500, {{2500, 2500}, {2502, 2509}, {2603, 2603}}},
      {2510, {{2500, 2500}, {2502, 2503}, {2508, 2513}}},
      {2604, {{2604, 2609}, {2611, 2616}}},
      {3700,
       {{897, 900}, {904, 906}, {925, 927}, {929, 931}, {943, 943}, {1904, 1904}, {3700, 3707},
        {3710, 3714}}},
      {5000,
       {{5000, 5011}, {5100, 5103}, {5200, 5207}, {5300, 5306}, {5400, 5403}, {5615, 5615}}},
      {7000, {{7000, 7010}, {7100, 7103}}},
  };
  // The five effect sections share one shape around their base.
  for (int32_t base : {3000, 3100, 3200, 3300, 3400}) {
    groups.push_back({base, {{base, base}}});
    groups.push_back({base + 1, {{base + 1, base + 4}}});
    groups.push_back({base + 5, {{base + 5, base + 8}}});
    groups.push_back({base + 9, {{base + 9, base + 12}}});
    groups.push_back({base + 20, {{base + 20, base + 26}}});
    groups.push_back({base + 30, {{base + 30, base + 37}}});
    groups.push_back({base + 40, {{base + 40, base + 46}}});
  }
  return groups;
}

struct GroupTable {
  std::vector<int32_t> keys;
  std::map<int32_t, std::vector<int32_t>> members;
  GroupTable() {
    for (const GroupRanges& group : groupRanges()) {
      keys.push_back(group.key);
      std::vector<int32_t>& list = members[group.key];
      for (const auto& range : group.ranges)
        for (int32_t id = range.first; id <= range.second; ++id) list.push_back(id);
    }
    std::sort(keys.begin(), keys.end());
  }
};

const GroupTable& groupTable() {
  static const GroupTable table;
  return table;
}

}  // namespace

const int32_t* panelGroupKeys(int32_t& count) {
  const GroupTable& t = groupTable();
  count = static_cast<int32_t>(t.keys.size());
  return t.keys.data();
}

const int32_t* panelGroupMembers(int32_t key, int32_t& count) {
  const GroupTable& t = groupTable();
  auto it = t.members.find(key);
  if (it == t.members.end()) {
    count = 0;
    return nullptr;
  }
  count = static_cast<int32_t>(it->second.size());
  return it->second.data();
}

void showPanelGroup(int32_t key, int32_t shown) {
  int32_t count = 0;
  const int32_t* ids = panelGroupMembers(key, count);
  if (!mainControls) return;
  for (int32_t i = 0; i < count; ++i) {
    Control* c = controlById(mainControls, ids[i]);
    if (c) c->shown = shown;
  }
}
