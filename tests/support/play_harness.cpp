/*
 * Builds level files as text and plays them through a game on a clock the test moves. A LevelFile
 * gathers sections in call order and Text turns them into the file's contents, which Harness::Load
 * writes into its folder and activates by path. After that each call to Frame makes one pass of
 * the game loop. RunOnScreen stands apart: it runs a check in a child process under a described
 * screen.
 */
#include "support/play_harness.h"
#include "support/child_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace playtest {

// The application must exist before this is called, since qApp is null until then and is
// dereferenced here.
QApplication& App() { return *qApp; }

LevelFile::LevelFile() {
  Section("GEN", {{"WIDTH", "7410"}, {"HEIGHT", "5940"}, {"NAME", "Test Field"}, {"MIDI", ""}, {"NEXT", "level2.ini"}});
}

LevelFile& LevelFile::Gen(const std::string& key, const std::string& value) {
  // The constructor adds GEN before any other section, so the front one is the one to change.
  auto& gen = sections_.front().second;
  for (auto& kv : gen)
    if (kv.first == key) {
      kv.second = value;
      return *this;
    }
  // A key not yet in GEN goes at its end; a known one was replaced in place above, so no key is
  // written twice.
  gen.emplace_back(key, value);
  return *this;
}

LevelFile& LevelFile::Section(const std::string& name,
                              std::initializer_list<std::pair<const char*, std::string>> keys) {
  std::vector<std::pair<std::string, std::string>> kv;
  for (const auto& k : keys) kv.emplace_back(k.first, k.second);
  // Names are not compared, so using the same slot twice writes two sections of that name.
  sections_.emplace_back(name, std::move(kv));
  return *this;
}

LevelFile& LevelFile::Sprite(int slot, int kind, int left, int top,
                             std::initializer_list<std::pair<const char*, std::string>> more) {
  std::vector<std::pair<std::string, std::string>> kv = {
      {"TYPE", std::to_string(kind)}, {"LEFT", std::to_string(left)}, {"TOP", std::to_string(top)},
      {"HP", "1"},                    {"LIMITLEFT", "-30000"},          {"LIMITRIGHT", "30000"},
      {"LIMITTOP", "-30000"},         {"LIMITBOTTOM", "30000"},         {"SPEEDX", "0"},
      {"SPEEDY", "0"},                {"SHOWHIDE", "FALSE"},            {"SHOW", "N"},
      {"HIDE", "N"},                  {"HIDDEN", "FALSE"}};
  // Extra keys override the defaults: {"HP", "3"} turns HP=1 into HP=3 where it stands, and a key
  // without a default is added at the end.
  for (const auto& m : more) {
    auto it = std::find_if(kv.begin(), kv.end(), [&](const auto& p) { return p.first == m.first; });
    if (it != kv.end()) it->second = m.second;
    else kv.emplace_back(m.first, m.second);
  }
  sections_.emplace_back("SPRITE" + std::to_string(slot), std::move(kv));
  return *this;
}

LevelFile& LevelFile::BG(int slot, int kind, int left, int top, bool fore) {
  return Section("BG" + std::to_string(slot), {{"TYPE", std::to_string(kind)},
                                               {"LEFT", std::to_string(left)},
                                               {"TOP", std::to_string(top)},
                                               {"FORE", fore ? "T" : "F"}});
}

LevelFile& LevelFile::Colour(int slot, const std::string& color, int left, int top, int width, int height) {
  return Section("COL" + std::to_string(slot), {{"COLOR", color},
                                                {"LEFT", std::to_string(left)},
                                                {"TOP", std::to_string(top)},
                                                {"WIDTH", std::to_string(width)},
                                                {"HEIGHT", std::to_string(height)},
                                                {"VISIBLE", "T"}});
}

std::string LevelFile::Text() const {
  std::string out;
  for (const auto& [name, keys] : sections_) {
    out += "[" + name + "]\r\n";
    // Lines end in CR LF, so a BG in slot 2 starts "[BG2]\r\nTYPE=".
    for (const auto& [k, v] : keys) out += k + "=" + v + "\r\n";
  }
  return out;
}

// The game is given the member, not p, which has been moved from by then.
Harness::Harness(Catalogue p) : pictures(std::move(p)), game(pictures, host) {}

void Harness::Load(const LevelFile& level, const std::string& name) { LoadText(level.Text(), name); }

void Harness::LoadText(const std::string& text, const std::string& name) {
  folder.Write(name, text);
  game.Activate(folder.File(name));
}

void Harness::Frame() {
  // The clock jumps to the time the next frame is due and never goes back: at 1000 with a frame
  // due at 1040 it becomes 1040, with one due at 990 it stays 1000.
  clock = std::max<int64_t>(clock, game.NextFrameAt());
  // Only a pass that returns true is counted and followed by the host's event step and refresh, in
  // that order.
  if (game.GameLoopPass(clock)) {
    ++frames;
    host.EventStep();
    host.Refresh();
  }
}

void RunOnScreen(int logicalDpi, bool scaling, const std::function<bool()>& check) {
  // The screens are described by fixtures for the offscreen platform.
  const std::string platformArg = std::string("offscreen:configfile=") + VARNOK_TEST_FIXTURES + "/play/screen-" +
                                  std::to_string(logicalDpi) + "-dpi.json";
  const char* oldPlatform = std::getenv("QT_QPA_PLATFORM");
  // Copied because the setenv below may invalidate the pointer getenv returned.
  const std::string keep = oldPlatform ? oldPlatform : "";
  // Qt reads both variables as the application starts, so they are set before the child is run.
  setenv("QT_QPA_PLATFORM", platformArg.c_str(), 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", scaling ? "1" : "0", 1);
  ExpectPassesInChild(check);
  if (oldPlatform) setenv("QT_QPA_PLATFORM", keep.c_str(), 1);
  else unsetenv("QT_QPA_PLATFORM");
  unsetenv("QT_ENABLE_HIGHDPI_SCALING");
}

// Same formula as in MakeTestCatalogue; the two must change together, or tests comparing drawn
// pixels look for the wrong colour. Index 0 gives 0xFF101010.
uint32_t SpriteColour(int index) { return 0xFF000000u | static_cast<uint32_t>(0x101010 * (index + 1)); }
uint32_t BGColour(int index) { return 0xFF000000u | static_cast<uint32_t>(0x0F0F00 * (index + 1)); }

}  // namespace playtest
