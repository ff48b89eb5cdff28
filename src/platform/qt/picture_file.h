#pragma once
// Picture files (PNG and whatever else Qt's image readers know) decoded into
// pixel surfaces.
#include <optional>
#include <string>

#include "platform/bitmap.h"

namespace platform {

// The picture in path as 0xAARRGGBB pixels; nothing when the file is missing
// or does not decode.
std::optional<Bitmap> ReadPictureFile(const std::string& path);

}  // namespace platform
