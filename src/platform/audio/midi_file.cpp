/*
 * Checks a MIDI file from front to back and works out its length in seconds. ParseMidi reads the
 * header, then hands each track chunk to ReadTrack, which adds its tempo changes and event count
 * to totals shared by all tracks. Only when every track is read are the tempos sorted and the
 * longest track timed through them.
 */
#include "platform/audio/midi_file.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::audio {
namespace {

// The caller checks that four bytes are there. Each goes through uint8_t first, since a signed
// char of 0x80 or more would spread its sign over the higher bits.
uint32_t Be32(std::string_view b, size_t at) {
  return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
         (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}
uint16_t Be16(std::string_view b, size_t at) {
  return static_cast<uint16_t>((uint8_t(b[at]) << 8) | uint8_t(b[at + 1]));
}

// A variable-length quantity of at most four bytes.
bool ReadVlq(std::string_view t, size_t& at, uint32_t& value) {
  value = 0;
  // Seven bits a byte, high bit set on all but the last: 0x81 0x48 gives 1 * 128 + 72 = 200. A
  // fourth byte that still continues is refused.
  for (int i = 0; i < 4; ++i) {
    if (at >= t.size()) return false;
    const uint8_t c = uint8_t(t[at++]);
    value = (value << 7) | (c & 0x7Fu);
    if (!(c & 0x80u)) return true;
  }
  return false;
}

struct Tempo {
  int64_t Tick;
  uint32_t MicrosPerQuarter;
};

// Walks one track's events; false when an event is cut off or malformed.
bool ReadTrack(std::string_view t, int64_t& ticks, std::vector<Tempo>& tempos, int64_t& events) {
  size_t at = 0;
  uint8_t status = 0;  // running status; 0 = none yet
  ticks = 0;
  while (at < t.size()) {
    uint32_t delta;
    if (!ReadVlq(t, at, delta)) return false;
    ticks += delta;
    ++events;
    if (at >= t.size()) return false;
    uint8_t b = uint8_t(t[at]);
    if (b == 0xFF) {  // meta event
      if (at + 2 > t.size()) return false;
      const uint8_t type = uint8_t(t[at + 1]);
      at += 2;
      uint32_t len;
      // Comparing with what is left, rather than adding len to at, cannot overflow.
      if (!ReadVlq(t, at, len) || len > t.size() - at) return false;
      if (type == 0x51) {
        if (len != 3) return false;
        // Three bytes, highest first: 07 A1 20 is 500000 microseconds, or 120 beats a minute.
        const uint32_t us = (uint32_t(uint8_t(t[at])) << 16) | (uint32_t(uint8_t(t[at + 1])) << 8) |
                            uint32_t(uint8_t(t[at + 2]));
        if (us == 0) return false;
        tempos.push_back({ticks, us});
      }
      at += len;
      status = 0;
      if (type == 0x2F) return true;  // end of track; what follows is padding
      continue;
    }
    if (b == 0xF0 || b == 0xF7) {  // sysex or escape
      ++at;
      uint32_t len;
      if (!ReadVlq(t, at, len) || len > t.size() - at) return false;
      at += len;
      status = 0;
      continue;
    }
    // A data byte here is left unread: it is the first data byte of an event that reuses the last
    // status.
    if (b & 0x80u) {
      if (b >= 0xF0) return false;  // system common/real-time bytes do not belong in a file
      status = b;
      ++at;
    } else if (status == 0) {
      return false;  // data byte without a status to run on
    }
    const uint8_t kind = status & 0xF0u;
    const size_t need = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
    if (need > t.size() - at) return false;
    for (size_t i = 0; i < need; ++i)
      if (uint8_t(t[at + i]) & 0x80u) return false;
    at += need;
  }
  return true;  // no end-of-track event: tolerated, the track ends with its data
}

}  // namespace

std::optional<MidiInfo> ParseMidi(std::string_view bytes) {
  // 14 bytes are the chunk's 8-byte head and 6 of content, so the reads and the subtraction below
  // stay in range.
  if (bytes.size() < 14 || bytes.substr(0, 4) != "MThd") return std::nullopt;
  const uint32_t headerLen = Be32(bytes, 4);
  if (headerLen < 6 || headerLen > bytes.size() - 8) return std::nullopt;
  MidiInfo info;
  info.Format = Be16(bytes, 8);
  const int declaredTracks = Be16(bytes, 10);
  const uint16_t division = Be16(bytes, 12);
  if (info.Format > 2 || declaredTracks == 0) return std::nullopt;
  if (division == 0 || (division & 0x8000u)) return std::nullopt;  // time-code division: not supported
  info.Division = division;

  std::vector<Tempo> tempos;
  // Starts after the stated header length, so a header longer than 6 bytes is skipped whole.
  size_t at = 8 + headerLen;
  while (at + 8 <= bytes.size()) {
    const std::string_view id = bytes.substr(at, 4);
    const uint32_t len = Be32(bytes, at + 4);
    at += 8;
    if (len > bytes.size() - at) return std::nullopt;
    if (id == "MTrk") {
      int64_t ticks = 0;
      if (!ReadTrack(bytes.substr(at, len), ticks, tempos, info.Events)) return std::nullopt;
      info.TotalTicks = std::max(info.TotalTicks, ticks);
      ++info.Tracks;
    }
    at += len;
  }
  if (info.Tracks == 0) return std::nullopt;

  // Seconds through the tempo map; 120 beats a minute until the first change.
  std::stable_sort(tempos.begin(), tempos.end(), [](const Tempo& a, const Tempo& b) { return a.Tick < b.Tick; });
  // At 480 ticks a quarter, 960 ticks at 500000 last 1 second, and 960 more at 250000 add 0.5. Of
  // two changes on one tick the later read holds, as the span between them is zero.
  double seconds = 0;
  int64_t lastTick = 0;
  double us = 500000;
  for (const Tempo& t : tempos) {
    if (t.Tick >= info.TotalTicks) break;
    seconds += double(t.Tick - lastTick) * us / 1e6 / info.Division;
    lastTick = t.Tick;
    us = t.MicrosPerQuarter;
  }
  seconds += double(info.TotalTicks - lastTick) * us / 1e6 / info.Division;
  info.Seconds = seconds;
  return info;
}

// A piece of 2 seconds may have 8000 events; 8001 are too many.
bool TooCostlyToPlay(const MidiInfo& info) {
  return info.Seconds < kShortestMidiSeconds || double(info.Events) > double(kMaxMidiEventsPerSecond) * info.Seconds;
}

}  // namespace platform::audio
