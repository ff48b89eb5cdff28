#pragma once
// Qt's own reading of a picture file, to set the program's decoder beside.
#include <optional>
#include <string>

#include "platform/bitmap.h"

// The picture in path as Qt's image reader gives it, as 0xAARRGGBB pixels;
// nothing when Qt cannot read it.
std::optional<platform::Bitmap> ReadPictureWithQt(const std::string& path);
// The same from a file's bytes.
std::optional<platform::Bitmap> DecodePictureWithQt(const std::string& bytes);
