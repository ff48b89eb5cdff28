/*
 * Builds small MIDI files in memory, byte by byte, and checks what ParseMidi reads from them:
 * their length in ticks and seconds, and whether it takes or refuses them. B turns numbers into
 * bytes, Track wraps events in a chunk with a matching length, and MidiBytes joins the chunks into
 * a file. The later tests pass the parsed result on to TooCostlyToPlay, first for generated floods
 * of notes and then for the pieces in the assets folder, so a file has to parse before its cost
 * can be judged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/audio/midi_file.h"
#include "platform/audio_test_util.h"

namespace {

using platform::audio::ParseMidi;
using namespace audiotest;

// The length is taken from the events given, so a damaged case built with it has its damage inside
// the events and not in the chunk's frame.
std::string Track(const std::string& events) {
  std::string c = "MTrk";
  PutBe(c, uint32_t(events.size()), 4);
  return c + events;
}
// Takes ints so that values over 0x7F can be listed without a cast, and keeps zero bytes, which
// would end a C string.
std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(char(b));
  return s;
}
// Its delta is zero, so adding it never lengthens a track.
const std::string kEot = B({0x00, 0xFF, 0x2F, 0x00});

// The delta 0x83 0x60 is 3 * 128 + 96 = 480 ticks. The tempos 0x07A120 and 0x03D090 are 500000 and
// 250000 microseconds a quarter. The conductor ends at tick 480, so the expected 960 has to come
// from the note track.
TEST(ParseMidi, LengthInTicksAndSecondsFollowsTheTempoMap) {
  // 480 ticks at 120 a minute, then 480 at 240 a minute: 0.5 s + 0.25 s.
  const std::string conductor = Track(B({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x83, 0x60, 0xFF, 0x51, 0x03, 0x03,
                                         0xD0, 0x90}) + kEot);
  const std::string notes = TrackChunk({{0, 900, 60}}, 960, 0, 500000, 1);
  auto info = ParseMidi(MidiBytes({conductor, notes}));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Format, 1);
  EXPECT_EQ(info->Tracks, 2);
  EXPECT_EQ(info->Division, 480);
  EXPECT_EQ(info->TotalTicks, 960);
  // The note track repeats 500000 at tick 0 only; the conductor's change still applies to it.
  EXPECT_NEAR(info->Seconds, 0.75, 1e-9);
}

TEST(ParseMidi, WithoutATempoEventAQuarterLastsHalfASecond) {
  // The delta 0x8F 0x00 is 15 * 128 = 1920 ticks, two quarters at this division of 960, hence one
  // second.
  auto info = ParseMidi(MidiBytes({Track(B({0x00, 0x90, 0x3C, 0x40, 0x8F, 0x00, 0x80, 0x3C, 0x00}) + kEot)}, 960));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->TotalTicks, 1920);
  EXPECT_NEAR(info->Seconds, 1.0, 1e-9);
}

TEST(ParseMidi, AcceptsWhatWellFormedFilesContain) {
  // After the first message the status byte is left out and 0x90 still holds; a note-on with
  // velocity 0 ends its note.
  const std::string running = B({0x00, 0x90, 0x3C, 0x40, 0x10, 0x3E, 0x40, 0x10, 0x3C, 0x00, 0x10, 0x3E, 0x00});
  const std::string sysex = B({0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
  const std::string text = B({0x00, 0xFF, 0x03, 0x04, 'F', 'a', 'r', 'm'});
  // 0xC5 and 0xD5 take one data byte, 0xE5 takes two. A reader that took two for each would
  // swallow the next delta and lose its place.
  const std::string programAndPressure = B({0x00, 0xC5, 0x10, 0x00, 0xD5, 0x40, 0x00, 0xE5, 0x00, 0x40});
  struct Case {
    const char* name;
    std::string file;
  };
  const Case cases[] = {
      {"running status", MidiBytes({Track(running + kEot)})},
      {"sysex", MidiBytes({Track(sysex + kEot)})},
      {"text meta", MidiBytes({Track(text + kEot)})},
      {"one-byte messages", MidiBytes({Track(programAndPressure + kEot)})},
      {"no end-of-track", MidiBytes({Track(running)})},
      {"padding after end-of-track", MidiBytes({Track(kEot + B({0, 0, 0}))})},
      {"unknown chunk skipped", MidiBytes({"XFIH" + std::string("\0\0\0\2ab", 6), Track(running + kEot)})},
      {"longer header", [] {
         std::string f = MidiBytes({Track(kEot)});
         // Byte 7 is the low byte of the header's length. At 8 the header covers the two bytes put
         // in at offset 14, and the tracks start after them.
         f[7] = 8;
         return f.substr(0, 14) + "zz" + f.substr(14);
       }()},
  };
  for (const Case& c : cases) EXPECT_TRUE(ParseMidi(c.file)) << c.name;
}

TEST(ParseMidi, RefusesDamagedFiles) {
  const std::string good = MidiBytes({Track(B({0x00, 0x90, 0x3C, 0x40, 0x10, 0x80, 0x3C, 0x00}) + kEot)});
  // Changes one byte of the good file. Bytes 4 to 7 hold the header's length, 8 and 9 the format,
  // 10 and 11 the track count, 12 and 13 the division.
  auto header = [&](int at, int value) {
    std::string f = good;
    f[size_t(at)] = char(value);
    return f;
  };
  struct Case {
    const char* name;
    std::string file;
  };
  // "note cut off" and "delta cut off" leave out kEot, since its first byte, a zero, would be read
  // as the missing velocity or as the end of the delta.
  const Case cases[] = {
      {"empty", ""},
      {"other header", "RIFF" + good.substr(4)},
      {"header shorter than 6", header(7, 5)},
      {"header longer than the file", header(4, 0x7F)},
      {"format 3", header(9, 3)},
      {"no tracks declared", header(11, 0)},
      {"division 0", [&] { std::string f = header(12, 0); f[13] = 0; return f; }()},
      {"time-code division", header(12, 0xE2)},
      {"no track chunk", good.substr(0, 14)},
      {"track longer than the file", good.substr(0, good.size() - 1)},
      {"data byte without status", MidiBytes({Track(B({0x00, 0x3C, 0x40}) + kEot)})},
      {"note cut off", MidiBytes({Track(B({0x00, 0x90, 0x3C}))})},
      {"data byte with its top bit", MidiBytes({Track(B({0x00, 0x90, 0x3C, 0x90}) + kEot)})},
      {"delta of five bytes", MidiBytes({Track(B({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x3C, 0x40}) + kEot)})},
      {"delta cut off", MidiBytes({Track(B({0x81}))})},
      {"meta longer than the track", MidiBytes({Track(B({0x00, 0xFF, 0x01, 0x20, 'a'}))})},
      {"tempo of two bytes", MidiBytes({Track(B({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}) + kEot)})},
      {"tempo of zero", MidiBytes({Track(B({0x00, 0xFF, 0x51, 0x03, 0, 0, 0}) + kEot)})},
      {"sysex longer than the track", MidiBytes({Track(B({0x00, 0xF0, 0x10, 0x01}))})},
      {"real-time byte as status", MidiBytes({Track(B({0x00, 0xF8}) + kEot)})},
  };
  for (const Case& c : cases) EXPECT_FALSE(ParseMidi(c.file)) << c.name;
}

}  // namespace

namespace {

// A track of n note-ons on one key, `gap` ticks apart, then end-of-track
// `tail` ticks after the last.
std::string NoteFlood(int n, int gap, int tail) {
  std::string events;
  for (int i = 0; i < n; ++i) {
    if (i == 0 || gap == 0) events.push_back(0);
    else {
      // gap < 128 ticks: one byte of delta time.
      events.push_back(char(gap));
    }
    events += i == 0 ? B({0x90, 0x3C, 0x40}) : B({0x3C, 0x40});  // running status after the first
  }
  // Only seven bits are kept, so `tail` must stay below 128 as `gap` must: 128 would put the end
  // at the last note.
  events.push_back(char(tail & 0x7F));
  events += B({0xFF, 0x2F, 0x00});
  return MidiBytes({Track(events)});
}

TEST(MidiCost, AFloodOfEventsOrAPieceThatWouldRestartAtOnceIsTooCostlyToPlay) {
  using platform::audio::TooCostlyToPlay;
  struct Case {
    const char* what;
    std::string file;
    bool tooCostly;
  };
  // At 480 ticks a quarter and 120 a minute a tick is 1/960 s.
  const Case cases[] = {
      {"200,000 note-ons at tick 0 and nothing after", NoteFlood(200000, 0, 0), true},
      {"200,000 note-ons at tick 0, the end a tick later", NoteFlood(200000, 0, 1), true},
      {"5,000 note-ons at tick 0, the end 100 ticks later", NoteFlood(5000, 0, 100), true},
      {"a note every 96 ticks (10 a second) for 500 s", NoteFlood(5000, 96, 0), false},
      {"a note every tick for 4 s: 960 a second", NoteFlood(3840, 1, 0), false},
      {"the end at tick 0", NoteFlood(1, 0, 0), true},
      {"a short tune", ShortTune(), false},
  };
  for (const Case& c : cases) {
    const auto info = ParseMidi(c.file);
    // The floods are well-formed files: being too costly is judged apart from being damaged.
    ASSERT_TRUE(info) << c.what;
    EXPECT_EQ(TooCostlyToPlay(*info), c.tooCostly) << c.what << ": " << info->Events << " events in " << info->Seconds << " s";
  }
}

TEST(MidiCost, EveryPieceOfTheGameIsPlayable) {
  int pieces = 0;
  for (const auto& e : std::filesystem::directory_iterator(VARNOK_ASSETS_DIR)) {
    if (e.path().extension() != ".mid") continue;
    std::ifstream in(e.path(), std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto info = ParseMidi(bytes);
    ASSERT_TRUE(info) << e.path();
    EXPECT_FALSE(platform::audio::TooCostlyToPlay(*info)) << e.path() << ": " << info->Events << " events in "
                                                           << info->Seconds << " s";
    ++pieces;
  }
  // Without this count an empty folder would pass, as the loop would check nothing.
  EXPECT_GE(pieces, 10);
}

}  // namespace
