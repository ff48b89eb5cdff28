#include "platform/qt/picture_file.h"

#include <png.h>

#include "platform/files.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace platform {

namespace {

// What the decoding below needs besides the picture, owned outside the
// stretch that libpng may leave by a long jump, so nothing is skipped there.
struct PngRead {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<png_bytep> rows;
  std::vector<uint16_t> wide;  // the rows of a 16-bit file, before they are narrowed
};

// The bytes libpng reads from: a file's contents in memory.
struct Cursor {
  const std::string& bytes;
  size_t at = 0;
};

void ReadBytes(png_structp png, png_bytep to, png_size_t n) {
  auto* c = static_cast<Cursor*>(png_get_io_ptr(png));
  if (n > c->bytes.size() - c->at) png_error(png, "cut short");
  std::memcpy(to, c->bytes.data() + c->at, n);
  c->at += n;
}

constexpr uint64_t kMostPixelBytes = 256ull * 1024 * 1024;

// Failures are the caller's to report, as a missing picture.
void Quiet(png_structp, png_const_charp) {}
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// 16 bits to 8, rounded as Qt's image conversions round them.
uint32_t Narrow(uint16_t v) { return (v - (v >> 8) + 0x80u) >> 8; }

// Decodes f into out (0xAARRGGBB). Colour values are taken as they are, as
// Qt's PNG reader takes them: no gamma or colour profile is applied.
bool Decode(Cursor& in, PngRead& r, Bitmap& out) {
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &Fail, &Quiet);
  if (!r.png) return false;
  r.info = png_create_info_struct(r.png);
  if (!r.info) return false;
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_set_read_fn(r.png, &in, &ReadBytes);
  png_read_info(r.png, r.info);
  const int depth = png_get_bit_depth(r.png, r.info);
  const int type = png_get_color_type(r.png, r.info);
  png_set_expand(r.png);  // palettes, low-bit grey and transparent colours to full samples
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(r.png);
  png_set_add_alpha(r.png, 0xFFFF, PNG_FILLER_AFTER);  // opaque where the file has no alpha
  if (depth == 16 && std::endian::native == std::endian::little) png_set_swap(r.png);
  if (depth < 16) {
    // A pixel is 0xAARRGGBB as a 32-bit word: B, G, R, A in memory on a little-endian machine.
    if (std::endian::native == std::endian::little) png_set_bgr(r.png);
    else png_set_swap_alpha(r.png);
  }
  png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);
  const png_uint_32 w = png_get_image_width(r.png, r.info), h = png_get_image_height(r.png, r.info);
  // No larger than Qt's own reader allows (256 MB of pixels): a damaged
  // header cannot ask for gigabytes.
  if (w == 0 || h == 0 || w > 16384 || h > 16384 || uint64_t{w} * h * 4 > kMostPixelBytes) return false;
  out = Bitmap(static_cast<int>(w), static_cast<int>(h), 0);
  r.rows.resize(h);
  if (depth < 16) {
    for (png_uint_32 y = 0; y < h; ++y) r.rows[y] = reinterpret_cast<png_bytep>(&out.pixels[y * w]);
  } else {
    r.wide.resize(static_cast<size_t>(w) * h * 4);
    for (png_uint_32 y = 0; y < h; ++y) r.rows[y] = reinterpret_cast<png_bytep>(&r.wide[y * w * 4]);
  }
  png_read_image(r.png, r.rows.data());
  png_read_end(r.png, nullptr);
  if (depth == 16) {
    for (size_t i = 0; i < out.pixels.size(); ++i) {
      const uint16_t* s = &r.wide[i * 4];
      out.pixels[i] = Narrow(s[3]) << 24 | Narrow(s[0]) << 16 | Narrow(s[1]) << 8 | Narrow(s[2]);
    }
  }
  return true;
}

}  // namespace

std::optional<Bitmap> DecodePicture(const std::string& bytes) {
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) return std::nullopt;
  Cursor in{bytes};
  PngRead r;
  Bitmap b;
  bool ok = false;
  try {
    ok = Decode(in, r, b);
  } catch (const std::bad_alloc&) {  // thrown by our own allocations, never inside the library's calls
    ok = false;
  }
  png_destroy_read_struct(&r.png, &r.info, nullptr);
  if (!ok) return std::nullopt;
  return b;
}

std::optional<Bitmap> ReadPictureFile(const std::string& path) {
  const std::optional<std::string> bytes = ReadSmallFile(path, kMostPictureFileBytes);
  if (!bytes) return std::nullopt;
  return DecodePicture(*bytes);
}

}  // namespace platform
