#pragma once
// What the program checks before it shows its first window.
#include <functional>
#include <memory>
#include <string>
#include <thread>

class Catalogue;
class CatalogueLoad;

// Loads the pictures from folder. When one is missing or damaged, says which
// (through the dialogs) and returns false: the program must not start half-broken.
bool LoadPicturesOrSayWhich(Catalogue& pictures, const std::string& folder);
// The same for a load started earlier (StartPictureLoad), which it finishes.
bool LoadPicturesOrSayWhich(Catalogue& pictures, CatalogueLoad& load);

// Starts decoding the picture files of folder on threads of their own; safe
// before the application object exists.
std::unique_ptr<CatalogueLoad> StartPictureLoad(const std::string& folder);

// A piece of start-up work on a thread of its own, or done at once when no
// thread is to be had. Waited for by Wait, or at the latest when it goes.
class BackgroundWork {
 public:
  explicit BackgroundWork(const std::function<void()>& work);
  ~BackgroundWork() { Wait(); }
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;
  void Wait() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};
