/*
 * Writes the state of a game after one frame as a JSON object on a single line. StateJson puts
 * down the scalar fields first and then the arrays, each helper appending to the same stream.
 * Strings that come from levels or the host pass through JsonString, whose escapes also keep line
 * breaks out of the output. Nothing in the game is changed.
 */
#include "state_json.h"

#include <cstdio>
#include <sstream>

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  // Unsigned matters: as a signed char, byte 0xE9 would be negative and print as ffffffe9 instead
  // of 00e9.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c >= 0x80) {
          // Level texts are Windows-1252 bytes; 0x80..0xFF are written as that code page's Latin-1 range.
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  return out + "\"";
}

namespace {

const char* B(VBool v) { return v ? "true" : "false"; }

void Sprite(std::ostringstream& o, const LevelSprite& s) {
  o << "{\"Type\":" << s.Type << ",\"Left\":" << s.Left << ",\"Top\":" << s.Top << ",\"LimitLeft\":" << s.LimitLeft
    << ",\"LimitRight\":" << s.LimitRight << ",\"LimitTop\":" << s.LimitTop << ",\"LimitBottom\":" << s.LimitBottom
    << ",\"SpeedX\":" << s.SpeedX << ",\"SpeedY\":" << s.SpeedY << ",\"HideFrames\":" << s.HideFrames
    << ",\"ShowFrames\":" << s.ShowFrames << ",\"ShowHide\":" << B(s.ShowHide) << ",\"FrameCount\":" << s.FrameCount
    << ",\"Active\":" << B(s.Active) << ",\"HP\":" << s.HP << ",\"DirX\":" << s.DirX << ",\"DirY\":" << s.DirY
    << ",\"Hidden\":" << B(s.Hidden) << ",\"Width\":" << s.Width << ",\"Height\":" << s.Height
    << ",\"Facing\":" << s.Facing << "}";
}

template <typename A>
void SpriteArray(std::ostringstream& o, const char* name, const A& arr) {
  // Starts with a comma, so a member must already stand before it in the object.
  o << ",\"" << name << "\":[";
  // These arrays count from 1, so element 1 lands at JSON index 0. An empty array gives [].
  for (size_t i = 1; i <= arr.size(); ++i) {
    if (i > 1) o << ",";
    Sprite(o, arr(i));
  }
  o << "]";
}

void Strings(std::ostringstream& o, const char* name, const std::vector<std::string>& v) {
  o << ",\"" << name << "\":[";
  for (size_t i = 0; i < v.size(); ++i) o << (i ? "," : "") << JsonString(v[i]);
  o << "]";
}

}  // namespace

std::string StateJson(int frame, const LevelPlay& game, const HeadlessHost& host, const std::vector<std::string>& sounds,
                      const std::vector<std::string>& events, const std::string& nextLevel) {
  const LevelState& S = game.S;
  std::ostringstream o;
  // Opens the object without a comma, which is why this block has to precede the helpers. The
  // nextLevel argument comes out under the key CurrentLevelFile.
  o << "{\"frame\":" << frame << ",\"Running\":" << B(S.Running) << ",\"PlayerHP\":" << S.PlayerHP
    << ",\"ShakeCount\":" << S.ShakeCount << ",\"Delay\":" << S.Delay << ",\"FPS\":" << S.FPS
    << ",\"HoleIndex\":" << S.HoleIndex << ",\"SplatIndex\":" << S.SplatIndex
    << ",\"CurrentLevelFile\":" << JsonString(nextLevel) << ",\"MusicFile\":" << JsonString(S.MusicFile)
    << ",\"Caption\":" << JsonString(host.Caption) << ",\"ClientWidth\":" << host.ClientWidth
    << ",\"ClientHeight\":" << host.ClientHeight << ",\"WindowLeft\":" << host.Left << ",\"WindowTop\":" << host.Top;
  Strings(o, "Sounds", sounds);
  Strings(o, "Events", events);
  SpriteArray(o, "Sprites", S.Sprites);
  SpriteArray(o, "BGs", S.BGs);
  SpriteArray(o, "Holes", S.Holes);
  SpriteArray(o, "Splats", S.Splats);
  o << ",\"Colors\":[";
  for (size_t i = 1; i <= S.Colors.size(); ++i) {
    const ColorBlock& c = S.Colors(i);
    o << (i > 1 ? "," : "") << "{\"Color\":" << JsonString(c.Color) << ",\"Left\":" << c.Left << ",\"Top\":" << c.Top
      << ",\"Width\":" << c.Width << ",\"Height\":" << c.Height << ",\"Visible\":" << B(c.Visible) << "}";
  }
  o << "]";
  // What the rules reported in this frame, for the window's feedback effects.
  o << ",\"Feedback\":[";
  // A flag rather than an index decides the comma, since skipped events would otherwise leave a
  // stray one at the front.
  bool first = true;
  for (const PlayEvent& e : game.Feedback.Recent()) {
    // Recent can also hold events of other frames; leaving them out keeps an event from being
    // repeated in later dumps.
    if (e.Frame != game.Feedback.Frame()) continue;
    // The kind's name is written unescaped, so PlayEventName must return text without quotes or
    // backslashes.
    o << (first ? "" : ",") << "{\"Kind\":\"" << PlayEventName(e.Kind) << "\",\"Slot\":" << e.Slot
      << ",\"X\":" << e.X << ",\"Y\":" << e.Y << ",\"HPLeft\":" << e.HPLeft << "}";
    first = false;
  }
  // Closes the array and the object with no newline; the caller adds its own.
  o << "]}";
  return o.str();
}
