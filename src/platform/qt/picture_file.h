#pragma once
// PNG picture files decoded into pixel surfaces, by libpng: safe on any
// thread, and before the application object exists, so the pictures can
// decode while the window system starts.
#include <optional>
#include <string>

#include "platform/bitmap.h"

namespace platform {

// The largest picture file read: far past any picture of the game.
inline constexpr long long kMostPictureFileBytes = 16LL * 1024 * 1024;

// A picture file's bytes as 0xAARRGGBB pixels; nothing when they do not decode.
std::optional<Bitmap> DecodePicture(const std::string& bytes);

// The picture in path as 0xAARRGGBB pixels; nothing when the file is missing,
// larger than kMostPictureFileBytes or does not decode.
std::optional<Bitmap> ReadPictureFile(const std::string& path);

}  // namespace platform
