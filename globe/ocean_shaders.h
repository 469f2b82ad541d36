// The built-in program texts of the ocean's wave passes.
#pragma once

#include <string>

namespace TLV {
namespace ocean_glsl {

const char* renderPassVertex();
const char* initFragment();
const std::string& fftxFragment();
const std::string& fftyFragment();
const char* variancesFragment();

}  // namespace ocean_glsl
}  // namespace TLV
