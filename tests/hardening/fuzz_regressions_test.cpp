// What the fuzzers found, kept: every input under fixtures/hardening/fuzz/<target>/
// runs again through the same harness the fuzz target uses, with its checks.
// Plain tests beside them show each fault in a readable form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness/loader_harness.h"
#include "harness/media_harness.h"
#include "harness/profile_harness.h"
#include "harness/user_files_harness.h"
#include "level/session.h"
#include "platform/audio/audio_engine.h"
#include "platform/bitmap.h"
#include "support/temp_folder.h"

namespace {

std::vector<std::filesystem::path> Inputs(const std::string& target) {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path dir = std::filesystem::path(VARNOK_TEST_FIXTURES) / "hardening" / "fuzz" / target;
  if (std::filesystem::is_directory(dir))
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Bytes(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream o;
  o << f.rdbuf();
  return o.str();
}

template <typename Run>
void ReplayAll(const std::string& target, Run run) {
  const auto files = Inputs(target);
  ASSERT_FALSE(files.empty()) << "no fixtures for " << target;
  for (const auto& f : files) {
    TempFolder tmp;
    const std::string data = Bytes(f);
    try {
      run(reinterpret_cast<const uint8_t*>(data.data()), data.size(), tmp.Path());
    } catch (const fuzz::Broken& e) {
      ADD_FAILURE() << f.filename() << ": " << e.what();
    }
  }
}

TEST(FuzzRegressions, ProfileInputs) { ReplayAll("profile", fuzz::RunProfileInput); }

TEST(FuzzRegressions, UserFileInputs) { ReplayAll("user_files", fuzz::RunUserFileInput); }

TEST(FuzzRegressions, LoaderInputs) { ReplayAll("loader", fuzz::RunLoaderInput); }

TEST(FuzzRegressions, MediaInputs) { ReplayAll("media", fuzz::RunMediaInput); }

// Found by the media target: a wave with no sample, or with less than one frame
// of sound after conversion or without it, is no effect at all; the mixer goes
// on in silence.
TEST(FuzzRegressions, WavesShorterThanOneFramePlayNothing) {
  for (const char* name : {"wave_rate_2665540_cut.bin", "wave_one_byte.bin", "wave_mono_cut_before_data.bin",
                           "wave_mono_no_samples.bin"}) {
    SCOPED_TRACE(name);
    const std::string bytes = Bytes(std::filesystem::path(VARNOK_TEST_FIXTURES) / "hardening" / "fuzz" / "media" / name);
    TempFolder tmp;
    tmp.Write("cut.wav", bytes.substr(1));
    platform::audio::EngineOptions options;
    options.OpenDevice = false;
    options.SoundFont.clear();
    platform::audio::AudioEngine engine(options);
    engine.PlayWave("cut", tmp.File("cut.wav"));
    EXPECT_FALSE(engine.EffectIsPlaying());
    std::vector<int16_t> out(2 * 256, 1);
    engine.Render(out.data(), 256);
    EXPECT_EQ(out, std::vector<int16_t>(2 * 256, 0));
  }
}

// Found by the loader target: a level narrower than one of its colour
// rectangles drew that rectangle past the end of the image.
TEST(FuzzRegressions, BoxesOutsideTheImageDrawNothing) {
  const struct {
    long long x1, y1, x2, y2;
  } outside[] = {
      {20, 0, 79, 10},           // wholly right of a 4-pixel-wide image
      {0, 200, 3, 260},          // wholly below it
      {-50, -50, -1, -1},        // above and left
      {79, 10, 20, 0},           // corners given the other way round
      {-100000, 5, -90000, 6},   // far off
  };
  for (const auto& b : outside) {
    platform::Bitmap img(4, 123, 0xFF000000u);
    const auto pixels = img.pixels;
    platform::FillBox(img, b.x1, b.y1, b.x2, b.y2, 0xFFFF0000u);
    EXPECT_EQ(img.pixels, pixels) << b.x1 << "," << b.y1 << " " << b.x2 << "," << b.y2;
  }
  platform::Bitmap img(4, 123, 0xFF000000u);
  platform::FillBox(img, 2, 120, 40, 400, 0xFFFF0000u);  // partly inside: clipped
  EXPECT_EQ(img.At(3, 122), 0xFFFF0000u);
  EXPECT_EQ(img.At(1, 122), 0xFF000000u);
  EXPECT_EQ(img.At(3, 119), 0xFF000000u);
}

}  // namespace
