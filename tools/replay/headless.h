#pragma once
// What every mode of varnok-replay sets up before it runs a level.
#include <QGuiApplication>
#include <string>

// The folder a level file lies in: the program folder of a run unless
// --folder names another.
std::string FolderOfLevel(const std::string& level);

// A Qt application on the offscreen platform, for picture decoding and text.
class HeadlessQt {
 public:
  explicit HeadlessQt(char** argv);

 private:
  static int& Argc();
  QGuiApplication app_;
};

// The program's own pictures and fonts from the folder of argv0, as the game
// loads them. False (and a line on stderr) when a picture is missing.
bool LoadOwnPictures(const char* argv0);
