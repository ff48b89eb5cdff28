#pragma once
// Loudness of the game's sounds as the game plays them: each effect and each
// piece rendered through the audio engine, measured by EBU R 128.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio_engine.h"

namespace loudness {

struct Measure {
  double Seconds = 0;
  double Integrated = -70;    // LUFS over the whole sound
  double LoudestMoment = -70;  // LUFS, the loudest 400 ms
  double TruePeak = -70;       // dBTP
  // How much of the loudest 400 ms is lost through a 300 Hz high-pass (12 dB
  // an octave), as on small speakers; LU. Measured for effects only.
  double HighPassLoss = 0;
};

// Measures interleaved stereo at the mixer's rate.
Measure MeasureStereo(const std::vector<int16_t>& samples);

// An effect played to its end at its own pitch; a piece played once to its
// end and its release; nullopt when it cannot be played.
std::optional<std::vector<int16_t>> RenderEffect(const std::string& path);
std::optional<std::vector<int16_t>> RenderPiece(const std::string& path, const platform::audio::EngineOptions& options);

struct Row {
  std::string Name;
  Measure M;
};

struct Table {
  std::vector<Row> Effects;   // the sounds of play, each heard on its own
  std::vector<Row> Stingers;  // a level's end, won or lost
  Row Intro;                  // the title screen's jingle, heard as music
  Row Title;                  // the quiet piece under the title after the jingle
  std::vector<Row> Pieces;   // the levels' music
  std::string SoundFont;
};

// The game's sounds in assetsDir (a missing one is left out).
Table MeasureGame(const std::string& assetsDir, const platform::audio::EngineOptions& options = {});

// What the game's mix asks of them, by measure.
inline constexpr double kEffectTarget = -10, kEffectTolerance = 1;  // loudest 400 ms, LUFS
inline constexpr double kMaxTruePeak = -1;                          // dBTP
inline constexpr double kPieceSpread = 1.5;    // LU either side of the pieces' middle
inline constexpr double kIntroSpread = 3;      // LU from the pieces' middle
inline constexpr double kEffectsOverMusicMin = 6, kEffectsOverMusicMax = 10;  // LU
inline constexpr double kMostAnimalHighPassLoss = 2;  // LU, a farm animal's cry on small speakers
inline constexpr double kStingerOverMusicMin = 1, kStingerOverMusicMax = 5;  // LU, integrated
inline constexpr double kTitleUnderMusicMin = 3, kTitleUnderMusicMax = 9;    // LU, integrated

// The sounds of play, the stingers, and the farm animals among the effects.
inline constexpr const char* kEffectNames[] = {"gundead", "howl", "pig",  "cow",  "sheep", "dog",
                                               "horn",    "hit",  "kill", "miss", "wrong", "attacked"};
inline constexpr const char* kStingerNames[] = {"levelwon", "gameover"};
bool IsAnimalCry(const std::string& name);

// The loudest 400 ms lost through a 300 Hz high-pass; LU.
double HighPassLoss(const std::vector<int16_t>& samples);
// The middle of the pieces' integrated loudness (half-way between the
// quietest and the loudest).
double PiecesMiddle(const Table& t);
// Each way the table misses what the mix asks, one line each; empty when none.
std::vector<std::string> Faults(const Table& t);

// A piece's tune against its backing: the tracks named "Tune: ..." rendered
// alone, and all the others alone (the first, the tempo's, in both).
inline constexpr double kTuneOverRest = 3;       // LU, the tune over its backing, at least
inline constexpr double kTuneWindowsOver = 0.9;   // of the 3 s windows where the tune sounds
inline constexpr double kThemeWithinSeconds = 8;  // the tune is heard by then
inline constexpr double kLeastAir = 0.03;         // of the music's energy above 5 kHz
// The tune sounds where it is within this many LU of its own integrated
// loudness: the relative gate of R 128's integrated measure.
inline constexpr double kTuneSounds = 10;
struct TuneBalance {
  std::string Name;
  double Tune = -70, Rest = -70;  // integrated LUFS
  // Of the 3 s windows (a second apart) where the tune sounds, the share
  // where it is kTuneOverRest over the rest.
  double WindowsOver = 0;
  double ThemeAt = -1;  // seconds: the first 400 ms where the tune sounds; -1 never
  double Air = 0;       // the whole piece's energy above 5 kHz, as a share
};
// The share of the energy of interleaved stereo that lies above 5 kHz.
double AirShare(const std::vector<int16_t>& samples);
// The two halves of a MIDI file's bytes; nullopt when it is not one or has no tune.
std::optional<std::pair<std::string, std::string>> SplitTune(const std::string& midi);
// Each way a piece's tune misses its marks, one line each.
std::vector<std::string> TuneFaults(const TuneBalance& b);
std::vector<TuneBalance> MeasureTunes(const std::string& assetsDir, const platform::audio::EngineOptions& options = {});

// Rapid fire over a piece: five shots a second for ten seconds (hits, misses
// and kills across the field) from 20 s into it, as the game's mixer plays them.
inline constexpr double kMostRapidFireOverMusic = 8;  // LU, the mix over the music alone
inline constexpr double kMostDuckReturnSeconds = 1;   // the music back within 1 dB
struct RapidFire {
  std::string Name;
  double Over = 0;          // LU: the mix's integrated loudness over the ten seconds, over the piece's
  double TruePeak = -70;    // dBTP of the mix
  double DeepestDuck = 0;   // dB the music gave way at most
  double BackAfter = -1;    // s from the last shot to the music within 1 dB; -1 never
};
// musicLufs: the piece's integrated loudness, which the mix is measured against.
std::optional<RapidFire> MeasureRapidFire(const std::string& assetsDir, const std::string& piece, double musicLufs,
                                          const platform::audio::EngineOptions& options = {});
std::vector<std::string> RapidFireFaults(const RapidFire& r);

// The README's table (Markdown).
std::string Format(const Table& t);

}  // namespace loudness
