// The program icon, drawn at start-up so that each edition's program carries its own colour
// without an image file of its own.
#include "app/program_icon.h"

#include <algorithm>
#include <cmath>

#include "edition/edition.h"
#include "platform/x11_window.h"

std::vector<uint32_t> drawProgramIcon() {
  const int n = programIconSize;
  const double centre = (n - 1) / 2.0, radius = n / 2.0 - 2.0;
  const uint32_t colour = currentEdition().iconColour;
  const double base[3] = {double((colour >> 16) & 0xFF), double((colour >> 8) & 0xFF),
                          double(colour & 0xFF)};
  std::vector<uint32_t> pixels(static_cast<std::size_t>(n) * n, 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double dx = (x - centre) / radius, dy = (y - centre) / radius;
      const double r = std::sqrt(dx * dx + dy * dy);
      // One pixel of soft edge, so the disc is not jagged at small sizes.
      const double coverage = std::clamp((1.0 - r) * radius + 0.5, 0.0, 1.0);
      if (coverage <= 0) continue;
      // Lit from the upper left; a graticule of one meridian ellipse and the equator.
      double light = 0.65 + 0.35 * std::clamp(1.0 - std::hypot(dx + 0.45, dy + 0.45), 0.0, 1.0);
      const double meridian = std::fabs(std::hypot(dx / 0.45, dy) - 1.0) * radius * 0.45;
      if (meridian < 0.8 || std::fabs(dy) * radius < 0.8 || std::fabs(dx) * radius < 0.8)
        light = 1.35;
      uint32_t pixel = static_cast<uint32_t>(coverage * 255.0 + 0.5) << 24;
      for (int k = 0; k < 3; ++k)
        pixel |= static_cast<uint32_t>(std::clamp(base[k] * light, 0.0, 255.0)) << (16 - 8 * k);
      pixels[static_cast<std::size_t>(y) * n + x] = pixel;
    }
  return pixels;
}

void installProgramIcon() {
  const std::vector<uint32_t> icon = drawProgramIcon();
  platform::setProgramIcon(icon.data(), programIconSize, programIconSize);
}
