// Each quotient is taken in double: in integer arithmetic 840 / 2880 or 50 / 200 is 0 and the
// effect would vanish.
#include "globe/postprocess.h"

namespace TLV {

double dofFocalLength(int16_t dofFocus, double eyeToFocusDistance) {
  return static_cast<double>(dofFocus) / 50.0 * eyeToFocusDistance;
}

double dofBlurStrength(int16_t dofStrength) { return static_cast<double>(dofStrength) / 200.0; }

double staticShadowOffset(int32_t previewWidth, double staticShadowDistance) {
  return static_cast<double>(previewWidth) / 2880.0 * staticShadowDistance;
}

}  // namespace TLV
