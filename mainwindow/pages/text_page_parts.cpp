// Value conversions and the free-text chooser list of the Texts tab's pages.
#include "mainwindow/pages/text_page_parts.h"

#include <algorithm>
#include <cmath>

#include "gui/text_names.h"
#include "gui/toolkit.h"
#include "mainwindow/mainwindow.h"
#include "model/free_objects.h"

int32_t knobValueOfDouble(double value) {
  if (!std::isfinite(value)) return 0;
  // The clamp has to come before the cast, because converting a double outside the int32_t range
  // is undefined. 1e12 becomes 2147483647 and -2.7 becomes -2.
  return int32_t(std::trunc(std::clamp(value, -2147483647.0, 2147483647.0)));
}

double finiteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

const FontStyle& styleOfIndex(int32_t index) {
  if (index < 0 || index >= 10) index = 0;
  return projectSettings.fontStyles[index];
}

std::u16string freeTextChooserList(int32_t count) {
  std::u16string list;
  if (count <= 0) return textOf(txt::Dashes);
  for (int32_t i = 0; i < count && i < kMaxFreeTexts; ++i) {
    if (i) list += u'|';
    const FreeText& t = freeTexts[i];
    const char16_t* line = nullptr;
    for (const auto& l : t.lines)
      if (l[0] != 0) {
        line = l;
        break;
      }
    if (!line) {
      // The formatted text comes back in the shared labelText, so it is appended before the next
      // round can overwrite it.
      formatLabelInt(txt::TextnumberFormat, i + 1);
      list += labelText;
      continue;
    }
    for (int32_t k = 0; k < 20 && k < 41 && line[k]; ++k) list += line[k] == u'|' ? u'/' : line[k];
  }
  return list;
}

void clampToFlatMap(double& horizontal, double& vertical) {
  const ProjectSettings& p = projectSettings;
  // A NaN coordinate fails both of its comparisons and so leaves here unchanged.
  if (horizontal < p.flatMapMinX) horizontal = p.flatMapMinX;
  if (horizontal > p.flatMapMaxX) horizontal = p.flatMapMaxX;
  if (vertical < p.flatMapMinY) vertical = p.flatMapMinY;
  if (vertical > p.flatMapMaxY) vertical = p.flatMapMaxY;
}

double percentOfBound(double position, double bound) {
  if (bound == 0 || !std::isfinite(bound)) return 0.0;
  // A position of 45 with a bound of 180 gives 25. The outer check turns a NaN position or an
  // overflowing product into 0.
  return finiteOrZero(position * 100.0 / bound);
}
