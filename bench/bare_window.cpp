// The floor the game's level window is measured against: a bare Qt Widgets
// window of the level's size that shows a picture of that size, repainted
// from a 36 ms precise timer, as the least any Qt game window can cost.
//   bare_window [WIDTH HEIGHT]
// Built a second time as bare_window_music, which also plays a MIDI file
// over and over, as the least that window can cost with the game's music:
// the file through the synthesiser library with the game's soundfont and
// synthesiser settings, resampled to the game's output rate as the game
// does, into an SDL device opened as the game opens its own (on the same
// driver), rendered as it is heard. The silent one links none of that.
//   bare_window_music MIDIFILE [WIDTH HEIGHT]
#ifdef VARNOK_BARE_MUSIC
#include <SDL.h>
#include <fluidsynth.h>
#include <soxr.h>
#endif

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifdef VARNOK_BARE_MUSIC
#include "platform/audio/audio_engine.h"
#include "platform/audio/synth_settings.h"
#endif

namespace {

class BareWindow : public QWidget {
 public:
  BareWindow(int w, int h) : picture_(w, h, QImage::Format_RGB32) {
    picture_.fill(QColor(0, 0x80, 0));
    setFixedSize(w, h);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle("bare window");
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(36);
    connect(&timer_, &QTimer::timeout, this, [this] { update(); });
    timer_.start();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, picture_);
  }

 private:
  QImage picture_;
  QTimer timer_;
};

#ifdef VARNOK_BARE_MUSIC
namespace audio = platform::audio;

// The synthesiser at the game's settings playing one file in a loop, heard
// through SDL at the game's output format.
class MusicPlayer {
 public:
  bool Start(const std::string& midi) {
    const audio::EngineOptions o;  // the game's own settings
    if (o.SoundFont.empty()) return Fail("no soundfont");
    settings_ = audio::NewSynthSettings(o);
    if (!settings_) return Fail("no synthesiser settings");
    const int rate = audio::SynthesiserRate(o);
    synth_ = new_fluid_synth(settings_);
    if (!synth_ || fluid_synth_sfload(synth_, o.SoundFont.c_str(), 1) == FLUID_FAILED) return Fail("no synthesiser");
    fluid_synth_set_interp_method(synth_, -1, o.Interpolation);
    player_ = new_fluid_player(synth_);
    if (!player_ || fluid_player_add(player_, midi.c_str()) != FLUID_OK) return Fail("the piece does not open");
    fluid_player_set_loop(player_, -1);
    if (fluid_player_play(player_) != FLUID_OK) return Fail("the piece does not play");
    if (rate != audio::kMixRate) {
      const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
      const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
      const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
      soxr_error_t error = nullptr;
      resampler_ = soxr_create(rate, audio::kMixRate, audio::kMixChannels, &error, &io, &quality, &runtime);
      if (error || !resampler_ || soxr_set_input_fn(resampler_, &MusicPlayer::SynthInput, this, kStepMax))
        return Fail("no resampler");
    }
    synthBlock_.assign(static_cast<size_t>(kStepMax) * audio::kMixChannels, 0.0f);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail("no audio");
    SDL_AudioSpec want{}, have{};
    want.freq = audio::kMixRate;
    want.format = AUDIO_S16SYS;
    want.channels = audio::kMixChannels;
    // The buffer the game asks for on this driver (a longer one on the dummy driver).
    const char* driver = SDL_GetCurrentAudioDriver();
    want.samples = static_cast<Uint16>(driver && std::strcmp(driver, "dummy") == 0 ? 1024 : o.BufferFrames);
    want.callback = &MusicPlayer::Callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return Fail("the audio device does not open");
    mix_.assign(static_cast<size_t>(have.samples) * audio::kMixChannels, 0.0f);
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  ~MusicPlayer() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (resampler_) soxr_delete(resampler_);
    if (player_) delete_fluid_player(player_);
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
  }

 private:
  static constexpr int kStepMax = 1024;

  bool Fail(const char* why) {
    std::fprintf(stderr, "bare_window: %s\n", why);
    return false;
  }

  static size_t SynthInput(void* self, soxr_in_t* frames, size_t wanted) {
    auto& m = *static_cast<MusicPlayer*>(self);
    const int step = static_cast<int>(std::clamp<size_t>(wanted, 1, kStepMax));
    float* in = m.synthBlock_.data();
    fluid_synth_write_float(m.synth_, step, in, 0, audio::kMixChannels, in, 1, audio::kMixChannels);
    *frames = in;
    return static_cast<size_t>(step);
  }

  static void Callback(void* self, Uint8* stream, int len) {
    auto& m = *static_cast<MusicPlayer*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const size_t frames = static_cast<size_t>(len) / (sizeof(int16_t) * audio::kMixChannels);
    if (m.mix_.size() < frames * audio::kMixChannels) m.mix_.resize(frames * audio::kMixChannels);
    float* mix = m.mix_.data();
    if (m.resampler_) {
      for (size_t done = 0; done < frames;) {
        const size_t got = soxr_output(m.resampler_, mix + done * audio::kMixChannels, frames - done);
        if (got == 0) {
          std::fill(mix + done * audio::kMixChannels, mix + frames * audio::kMixChannels, 0.0f);
          break;
        }
        done += got;
      }
    } else {
      fluid_synth_write_float(m.synth_, static_cast<int>(frames), mix, 0, audio::kMixChannels, mix, 1,
                              audio::kMixChannels);
    }
    for (size_t i = 0; i < frames * audio::kMixChannels; ++i)
      out[i] = static_cast<int16_t>(std::lrint(std::clamp(mix[i] * 32767.0f, -32768.0f, 32767.0f)));
  }

  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_player_t* player_ = nullptr;
  soxr_t resampler_ = nullptr;
  SDL_AudioDeviceID device_ = 0;
  std::vector<float> synthBlock_, mix_;
};
#endif

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int first = 1;
#ifdef VARNOK_BARE_MUSIC
  if (argc < 2) {
    std::fprintf(stderr, "usage: bare_window_music MIDIFILE [WIDTH HEIGHT]\n");
    return 2;
  }
  MusicPlayer player;
  if (!player.Start(argv[1])) return 1;
  first = 2;
#endif
  const bool sized = argc == first + 2;
  const int w = sized ? std::atoi(argv[first]) : 0, h = sized ? std::atoi(argv[first + 1]) : 0;
  BareWindow window(w > 0 ? w : 494, h > 0 ? h : 396);
  window.show();
  return app.exec();
}
