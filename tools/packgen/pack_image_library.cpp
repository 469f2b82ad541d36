// Image library of an object pack: DLLApplyEffect(0x10000 + thumbnail index) answers a writable
// 112 x 84 RGBA thumbnail held in the library's own data; any other index answers null.
//
// The pictures come from the file named by PACK_THUMBNAIL_FILE, which defines
// `packThumbnails[count][112 * 84 * 4]`.
#include <cstdint>

#include PACK_THUMBNAIL_FILE

namespace {
constexpr int32_t thumbnailBase = 0x10000;
constexpr int32_t thumbnailCount =
    static_cast<int32_t>(sizeof(packThumbnails) / sizeof(packThumbnails[0]));
static_assert(sizeof(packThumbnails[0]) == 112 * 84 * 4, "thumbnails are 112 x 84 RGBA");
}  // namespace

extern "C" __attribute__((visibility("default"))) void* DLLApplyEffect(int32_t index) {
  if (index < thumbnailBase || index - thumbnailBase >= thumbnailCount) return nullptr;
  return packThumbnails[index - thumbnailBase];
}
