#pragma once
// PNG picture files decoded into pixel surfaces, by libpng: safe on any
// thread, and before the application object exists, so the pictures can
// decode while the window system starts.
#include <optional>
#include <string>

#include "platform/bitmap.h"

namespace platform {

// The picture in path as 0xAARRGGBB pixels; nothing when the file is missing
// or does not decode.
std::optional<Bitmap> ReadPictureFile(const std::string& path);

}  // namespace platform
