/*
 * Builds a throwaway program folder for varnok-replay and runs the tool there through the shell.
 * The constructor copies the binary and the fonts and draws one-colour PNGs, whose colours
 * SpritePixel and BGPixel recompute for the tests. Run sends both output streams to files in
 * levels and reads them back into a RunResult; States parses the captured output when asked.
 */
#include "tools/replay_program.h"

#include "level/bg_kinds.h"

#include <QImage>
#include <QJsonDocument>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// A single quote ends the quoted part, adds an escaped quote and opens a new part: it's becomes
// 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

void WritePicture(const std::string& path, int w, int h, unsigned argb) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(argb);
  if (!img.save(QString::fromStdString(path), "PNG")) throw std::runtime_error("cannot write " + path);
}

std::string Two(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

}  // namespace

// The OR keeps the colour opaque when the product runs into the alpha byte, as it does from index
// 15 on. Index 6 gives 0xFF707070.
unsigned SpritePixel(int index) { return 0xFF000000u | static_cast<unsigned>(0x101010 * (index + 1)); }
unsigned BGPixel(int index) { return 0xFF000000u | static_cast<unsigned>(0x0F0F00 * (index + 1)); }

std::vector<QJsonObject> RunResult::States() const {
  std::vector<QJsonObject> states;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &e);
    // A blank or half-written line throws too, so stray output fails the test.
    if (e.error != QJsonParseError::NoError || !doc.isObject())
      throw std::runtime_error("not a JSON object: " + line);
    states.push_back(doc.object());
  }
  return states;
}

ReplayProgram::ReplayProgram() {
  const fs::path tools = VARNOK_TOOLS_DIR;
  fs::copy_file(tools / "varnok-replay", fs::path(program.File("varnok-replay")));
  fs::create_directory(program.File("fonts"));
  for (const auto& f : fs::directory_iterator(tools / "fonts"))
    fs::copy_file(f.path(), fs::path(program.File("fonts")) / f.path().filename());
  const std::string pics = program.File("pictures");
  fs::create_directory(pics);
  for (int i = 0; i <= 18; ++i) {
    const bool dog = i >= 17, raider = (i >= 6 && i <= 9) || (i >= 13 && i <= 16);
    WritePicture(pics + "/sprite" + Two(i) + ".png", dog ? 40 : 35, dog ? 33 : raider ? 34 : 35, SpritePixel(i));
  }
  for (int i = 0; i < kBGKindCount; ++i) {
    const BGKindInfo& k = kBGKinds[i];
    WritePicture(pics + "/bg" + Two(i) + ".png", k.Picture.Width, k.Picture.Height, BGPixel(i));
    WritePicture(pics + "/thumb_bg" + Two(i) + ".png", k.Thumb.Width, k.Thumb.Height, BGPixel(i));
  }
  // Thumbnails stop at 17, and that one is 32 by 32 where the full picture is 40 by 33.
  for (int i = 0; i < 18; ++i) {
    const bool raider = (i >= 6 && i <= 9) || (i >= 13 && i <= 16);
    const int w = i == 17 ? 32 : 35, h = i == 17 ? 32 : raider ? 34 : 35;
    WritePicture(pics + "/thumb_sprite" + Two(i) + ".png", w, h, SpritePixel(i));
  }
  for (int i = 0; i < 8; ++i) WritePicture(pics + "/swatch" + Two(i) + ".png", 10, 10, 0xFF808080u);
  const struct {
    const char* name;
    int w, h;
  } scenes[] = {{"scene_tree", 90, 160},     {"scene_barn", 225, 169},      {"scene_pig_right", 35, 35},
                {"scene_cow_left", 35, 35}, {"scene_sheep_left", 35, 35}, {"scene_dog", 32, 32}};
  for (const auto& s : scenes) WritePicture(pics + "/" + s.name + ".png", s.w, s.h, 0xFF808080u);
}

RunResult ReplayProgram::Run(const std::vector<std::string>& args) const {
  std::string cmd = Quote(program.File("varnok-replay"));
  for (const auto& a : args) cmd += " " + Quote(a);
  // The redirections stay outside the quotes so that the shell acts on them. Each run reuses the
  // same two files.
  cmd += " >" + Quote(levels.File("stdout.txt")) + " 2>" + Quote(levels.File("stderr.txt"));
  const int status = std::system(cmd.c_str());
  RunResult r;
  // The -1 also covers system itself failing, since its own -1 does not count as a normal exit.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = levels.Read("stdout.txt");
  r.err = levels.Read("stderr.txt");
  return r;
}
