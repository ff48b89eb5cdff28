#pragma once
// The player's own files (display.ini, progress.ini, settings.ini), kept in
// the per-user config folder and never in the program folder. Each is a
// ProfileFile with its rules: a regular file of at most 16 MiB or nothing,
// saves that replace it atomically and keep everything else it holds
// (comments, other sections), and links followed only within its folder.
// A file that cannot be read or saved is said once, as a line the windows show.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class ProfileFile;

// $XDG_CONFIG_HOME/varnok, or ~/.config/varnok when the variable is unset or
// not an absolute path; empty when neither it nor HOME is known.
std::string UserConfigFolder();
// The per-user file of that name ("progress.ini"); empty without a folder.
std::string UserFilePath(const std::string& name);

// One per-user file, read once when made.
class UserFile {
 public:
  // name: the file's name in the per-user folder, e.g. "settings.ini". A
  // file that is there but cannot be read (not a regular file, too large,
  // unreadable) reads empty and is said.
  explicit UserFile(const std::string& name);
  ~UserFile();
  UserFile(const UserFile&) = delete;
  UserFile& operator=(const UserFile&) = delete;

  const std::string& Path() const { return path_; }
  // True when the file was there and was read.
  bool Readable() const;
  std::string Read(std::string_view section, std::string_view key) const;
  // Changes a value in memory; Save puts it on disk.
  bool Write(const std::string& section, const std::string& key, const std::string& value);
  // Puts every write on disk at once, making the folder when it is missing.
  // False when it could not (said, and Error() says why); the file on disk is
  // then as it was.
  bool Save();
  const std::string& Error() const { return error_; }

 private:
  std::string path_, error_;
  std::unique_ptr<ProfileFile> file_;
};

// Says a problem with a per-user file: once for each text in a run, through
// the hook when one is set (the windows show it as a line), else on stderr.
void ReportUserFileProblem(const std::string& text);
// The hook that shows a problem; nullptr puts stderr back. The last text a
// hook was given, for tests and for a window that shows after it came.
void SetUserFileProblemHook(std::function<void(const std::string&)> hook);
std::string LastUserFileProblem();
// Forgets which problems were said, so that each is said again (tests).
void ForgetUserFileProblems();

}  // namespace platform
