// Draws the desktop icon from the game's pictures at build time.
//   varnok-make-icon PICTURES_FOLDER OUTPUT_FOLDER
// writes varnok-48.png, varnok-128.png and varnok-256.png.
#include <QImage>
#include <cstdio>
#include <string>

#include "frontend/game_icon.h"

// Exit status 2 means wrong arguments, 1 a file that could not be written. A missing picture is
// only warned about: its null image still goes to DrawGameIcon and the status can be 0.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: varnok-make-icon PICTURES_FOLDER OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string pictures = argv[1], out = argv[2];
  const QImage barn(QString::fromStdString(pictures + "/scene_barn.png"));
  const QImage pig(QString::fromStdString(pictures + "/scene_pig_right.png"));
  if (barn.isNull() || pig.isNull())
    std::fprintf(stderr, "varnok-make-icon: the barn or pig picture is missing in %s; the icon shows what there is\n",
                 pictures.c_str());
  // The first failed write ends the run and leaves earlier files behind: if 128 fails,
  // varnok-48.png is there and 256 is not tried.
  for (int size : {48, 128, 256}) {
    const std::string file = out + "/varnok-" + std::to_string(size) + ".png";
    if (!DrawGameIcon(barn, pig, size).save(QString::fromStdString(file))) {
      std::fprintf(stderr, "varnok-make-icon: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
