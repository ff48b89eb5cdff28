/*
 * Finds the player's config folder, wraps a ProfileFile for each file in it and tells the player
 * of failures. A UserFile reads when it is made, changes values in memory through Write and
 * touches the disk again only in Save, which makes the folder first. Failures to read or save go
 * to ReportUserFileProblem, whose record is shared by all files and threads under one lock.
 * Without a config folder the path is empty: reading stays silent, and Save fails with a reason.
 */
#include "platform/user_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/files.h"
#include "platform/profile.h"

namespace platform {
namespace {

struct Problems {
  std::mutex lock;
  std::set<std::string> said;
  std::string last;
  std::function<void(const std::string&)> hook;
};
Problems& TheProblems() {
  // Never deleted, so a problem reported while the program's static objects are being destroyed
  // still finds its lock and its texts.
  static Problems* p = new Problems;
  return *p;
}

// Makes the folder and the folders above it that are missing, for this user only.
bool MakeFolder(const std::string& dir, std::string& why) {
  std::string sofar;
  size_t i = 0;
  // Each pass takes the path up to the next slash: "/a/b" gives an empty text, which is skipped,
  // then "/a", then "/a/b". A part that exists already is no error.
  while (i <= dir.size()) {
    size_t j = dir.find('/', i);
    if (j == std::string::npos) j = dir.size();
    sofar = dir.substr(0, j);
    i = j + 1;
    if (sofar.empty()) continue;
    if (::mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST) {
      why = "its folder \"" + sofar + "\" could not be made";
      return false;
    }
  }
  struct stat st;
  // mkdir also answers EEXIST when a plain file has the name, so the end of the path is checked to
  // be a folder; stat follows a link to one.
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    why = "\"" + dir + "\" is not a folder";
    return false;
  }
  return true;
}

}  // namespace

std::string UserConfigFolder() {
  const std::string base = XdgBaseFolder("XDG_CONFIG_HOME", ".config");
  return base.empty() ? std::string() : base + "/varnok";
}

std::string UserFilePath(const std::string& name) {
  const std::string folder = UserConfigFolder();
  return folder.empty() ? std::string() : folder + "/" + name;
}

UserFile::UserFile(const std::string& name) : path_(UserFilePath(name)) {
  file_ = path_.empty() ? std::make_unique<ProfileFile>() : std::make_unique<ProfileFile>(path_);
  if (path_.empty() || file_->Readable()) return;
  struct stat st;
  // A file that is missing is a file not written yet; anything else there is said.
  if (::lstat(path_.c_str(), &st) != 0 && errno == ENOENT) return;
  error_ = file_->SaveError();
  ReportUserFileProblem("Your file \"" + path_ + "\" could not be read (" + error_ + "); it is left as it is.");
}

UserFile::~UserFile() = default;

bool UserFile::Readable() const { return file_->Readable(); }

std::string UserFile::Read(std::string_view section, std::string_view key) const { return file_->Read(section, key); }

bool UserFile::Write(const std::string& section, const std::string& key, const std::string& value) {
  return file_->Write(section, key, value);
}

bool UserFile::Save() {
  if (path_.empty()) {
    error_ = "neither XDG_CONFIG_HOME nor HOME is set";
    ReportUserFileProblem("Your settings could not be kept: " + error_ + ".");
    return false;
  }
  // There is always a slash to find, since UserFilePath joins folder and name with one.
  const size_t slash = path_.rfind('/');
  std::string why;
  bool ok = MakeFolder(path_.substr(0, slash), why);
  if (ok) {
    ok = file_->Save();
    if (!ok) why = file_->SaveError();
  }
  if (ok) {
    error_.clear();
    return true;
  }
  error_ = why;
  ReportUserFileProblem("Your file \"" + path_ + "\" could not be saved (" + why + ").");
  return false;
}

void ReportUserFileProblem(const std::string& text) {
  Problems& p = TheProblems();
  // The hook is copied under the lock and called after it is released. It may therefore call
  // LastUserFileProblem or report another problem without locking the same mutex twice, and the
  // copy stays valid if another thread replaces the hook meanwhile.
  std::function<void(const std::string&)> hook;
  {
    const std::lock_guard lock(p.lock);
    // A text said before is not inserted again, and so neither reaches the hook nor becomes the
    // last one.
    if (!p.said.insert(text).second) return;
    p.last = text;
    hook = p.hook;
  }
  if (hook) hook(text);
  else std::fprintf(stderr, "varnok: %s\n", text.c_str());
}

void SetUserFileProblemHook(std::function<void(const std::string&)> hook) {
  Problems& p = TheProblems();
  const std::lock_guard lock(p.lock);
  p.hook = std::move(hook);
}

std::string LastUserFileProblem() {
  Problems& p = TheProblems();
  const std::lock_guard lock(p.lock);
  return p.last;
}

// Clears the texts only; the hook stays set.
void ForgetUserFileProblems() {
  Problems& p = TheProblems();
  const std::lock_guard lock(p.lock);
  p.said.clear();
  p.last.clear();
}

}  // namespace platform
