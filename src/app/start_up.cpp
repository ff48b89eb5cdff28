/*
 * Turns the start-up picture load into a yes or no for the caller, reporting the failing picture
 * on stderr and in a message box, and runs other start-up work on a thread.
 */
#include "app/start_up.h"

#include <cstdio>
#include <system_error>

#include "level/catalogue.h"
#include "platform/dialogs.h"
#include "platform/qt/picture_file.h"

std::unique_ptr<CatalogueLoad> StartPictureLoad(const std::string& folder) {
  return std::make_unique<CatalogueLoad>(folder, platform::DecodePicture);
}

bool LoadPicturesOrSayWhich(Catalogue& pictures, const std::string& folder) {
  // The temporary that owns the load lives until this full expression ends, so the reference stays
  // valid throughout the call.
  return LoadPicturesOrSayWhich(pictures, *StartPictureLoad(folder));
}

bool LoadPicturesOrSayWhich(Catalogue& pictures, CatalogueLoad& load) {
  std::string failed;
  if (load.Finish(pictures, &failed)) return true;
  std::fprintf(stderr, "varnok: a picture is missing or damaged: %s\n", failed.c_str());
  platform::MsgBox("A picture of the game is missing or damaged:\n" + failed, "", platform::MsgIcon::Error);
  return false;
}

BackgroundWork::BackgroundWork(const std::function<void()>& work) {
  try {
    thread_ = std::thread(work);
  } catch (const std::system_error&) {
    // The work now runs on the calling thread; thread_ stays unjoinable, so Wait returns at once.
    work();
  }
}
