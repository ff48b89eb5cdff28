#include "app/start_up.h"

#include <cstdio>

#include "level/catalogue.h"
#include "platform/dialogs.h"
#include "platform/qt/picture_file.h"

bool LoadPicturesOrSayWhich(Catalogue& pictures, const std::string& folder) {
  std::string failed;
  if (LoadCatalogue(pictures, folder, &failed, platform::ReadPictureFile)) return true;
  std::fprintf(stderr, "varnok: a picture is missing or damaged: %s\n", failed.c_str());
  platform::MsgBox("A picture of the game is missing or damaged:\n" + failed, "", platform::MsgIcon::Error);
  return false;
}
