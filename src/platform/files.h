#pragma once
// File access beside the program: the program folder, names relative to it,
// case-insensitive lookup, and whole-file reads and atomic replacement.
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Largest profile file we read or write; anything bigger is treated as unreadable.
inline constexpr long long kMaxProfileFileBytes = 16LL * 1024 * 1024;

// The folder of the running executable (no trailing separator). Tests and the
// replay tool may point it elsewhere.
const std::string& ProgramFolder();
void SetProgramFolder(const std::string& folder);
// Sets the program folder from argv[0] / /proc/self/exe.
void InitProgramFolderFromExecutable(const char* argv0);

// The files of the program folder whose names end in ext (".ini", ".mid"),
// sorted; "settings.ini" is no level and is left out.
std::vector<std::string> ProgramFiles(const std::string& ext);

// The program folder, a separator and the name, as the game builds every
// path. "\" separators in the name become "/".
std::string ProgramPath(const std::string& name);

// A name as it comes from inside a level file (NEXT, MIDI): true when it is a
// plain relative name that stays inside the program folder, also through the
// links it passes.
bool IsConfinedName(const std::string& name);

// IsConfinedName for another folder: the name stays inside folder, also
// through the links it passes.
bool IsConfinedNameIn(const std::string& folder, const std::string& name);

// folder, a separator and the name, "\" in the name taken as "/".
std::string FolderPath(const std::string& folder, const std::string& name);

// The player's own levels: $XDG_DATA_HOME/varnok/levels, with
// ~/.local/share when the variable is unset or not an absolute path. The
// folder need not exist.
std::string UserLevelsFolder();
// $variable when it is absolute, else $HOME/underHome, without a trailing
// slash; empty when neither is set.
std::string XdgBaseFolder(const char* variable, const char* underHome);
// Where level files are looked for, in order: the program folder, then the
// player's own levels.
std::vector<std::string> LevelFolders();
// The first of folders that holds name as a regular file, the name staying
// inside that folder (no "..", no link out of it); nullopt when none does.
std::optional<std::string> FindLevelFile(const std::string& name, const std::vector<std::string>& folders);
// What a level names from inside its file.
enum class NamedFile { Next, Music };
// Where the game looks for such a name, in order: the level's own folder
// (levelFolder; empty when there is none), then the program folder, and for
// a NEXT then the player's own levels. No folder twice.
std::vector<std::string> NamedFileFolders(const std::string& levelFolder, NamedFile what);
// The folder of a level file's path; empty for a bare name or one at the root.
std::string LevelFileFolder(const std::string& levelPath);
// The names a level in levelFolder may give for what (".ini" files for a
// NEXT, ".mid" for the music), as the file keeps them: bare names of the
// folders' files that the game finds by that name, in the folders' order and
// sorted within each. A name that an earlier folder already offers in any
// case is not offered again: the game would find the earlier one.
std::vector<std::string> NamedFileChoices(const std::string& levelFolder, NamedFile what);
// The level files a list box offers: the program folder's by their bare
// names, then the player's own, each marked with kOwnLevelMark.
inline constexpr const char* kOwnLevelMark = "  (your levels)";
std::vector<std::string> LevelChoices();
// What a choice from that list names: a marked name the path of that level
// among the player's own; anything else (a name typed) as it is.
std::string LevelFromChoice(const std::string& choice);
// ProgramFiles for another folder.
std::vector<std::string> FolderFiles(const std::string& folder, const std::string& ext);

// When the exact path does not exist, looks each missing component up without
// regard to case. Returns the path to use.
std::string ResolvePath(const std::string& path);

// True when path (after ResolvePath) is an existing regular file.
bool IsRegularFile(const std::string& path);

// Reads a whole regular file of at most maxBytes; nullopt when it is missing,
// not a regular file, too big or unreadable.
std::optional<std::string> ReadSmallFile(const std::string& path, long long maxBytes);

// How a read went, for a caller that treats a missing file apart from one it
// must not touch.
enum class FileRead { Ok, Missing, NotRegular, TooBig, Failed };
std::optional<std::string> ReadSmallFile(const std::string& path, long long maxBytes, FileRead* how);
// The reason in words ("it is not a regular file"), empty for Ok.
std::string DescribeFileRead(FileRead how);
// Why a profile file (a level) cannot be read whole: missing, not a regular
// file, larger than kMaxProfileFileBytes or unreadable. Empty when it can.
std::string WhyProfileUnreadable(const std::string& path);

// Replaces the file's contents atomically (temporary file in the same folder,
// then rename), keeping its mode, and its owner and group where allowed.
// Refused for a file that is read-only, not a regular file, has other hard
// links, or would grow past kMaxProfileFileBytes. False when it could not be
// written (why then says why); the old file then stays as it was. Callers
// hold the folder's FolderLock, since it clears what killed saves of the same
// file left behind.
bool ReplaceFileAtomically(const std::string& path, const std::string& contents, std::string* why = nullptr);

// A save of one file, planned from at most one listing of its folder: the
// file it writes (the file itself, or the file a symbolic link of that name
// leads to when that lies in the program folder or in the link's own folder;
// a missing name matched without case in the same listing) and the temporary
// files that killed saves of that file left behind.
struct SavePlan {
  std::string target;
  std::vector<std::string> leftovers;  // full paths
  // Set by a caller that, holding the folder's FolderLock, found no file by
  // the target's name: the replace does not look for one again.
  bool missing = false;
};
// nullopt for a link that leads elsewhere or nowhere. lock, when given, is a
// FolderLock held on the folder of path: that folder is listed through the
// lock's own opening of it.
class FolderLock;
std::optional<SavePlan> PlanSave(const std::string& path, const FolderLock* lock = nullptr);
// ReplaceFileAtomically for a planned save, with the folder's FolderLock
// held: removes the leftovers and replaces the target, without looking the
// name up or listing the folder again.
// lock, when given, is that FolderLock: the folder it holds open is synced
// for the new name, not opened again.
class FolderLock;
bool ReplaceAsPlanned(const SavePlan& plan, const std::string& contents, std::string* why = nullptr,
                      const FolderLock* lock = nullptr);
// ReadSmallFile of that very name, never looked up without case.
std::optional<std::string> ReadSmallFileAsNamed(const std::string& path, long long maxBytes, FileRead* how);

// How the temporary files of a save of path begin (folder included): a text
// of fixed length whatever the length of the file's name. A save removes what
// a killed save of the same file left under that name.
std::string SaveTemporaryPrefix(const std::string& path);

// While one lives, the folders listed on its thread (to look a name up
// without regard to case, or for what killed saves left) are listed once as
// long as they do not change: File > Save looks up the names the level gives
// and then saves, in the same folder. The first one made on a thread keeps
// them; one made inside it changes nothing.
class FolderListings {
 public:
  FolderListings();
  ~FolderListings();
  FolderListings(const FolderListings&) = delete;
  FolderListings& operator=(const FolderListings&) = delete;
  struct Kept;  // one folder's listing

 private:
  std::vector<Kept> kept_;
};

// An exclusive lock on the folder of path while it lives: read, change and
// replace of files in one folder follow one another. Reads take no lock.
class FolderLock {
 public:
  explicit FolderLock(const std::string& path);
  ~FolderLock();
  // The folder, open for reading; -1 when it could not be opened (unlocked).
  int Folder() const { return fd_; }
  // True when path lies in the folder locked.
  bool Holds(const std::string& path) const;
  // The folder opened for a listing of its entries from the first; -1 when
  // it could not be opened or is not dir.
  int ToList(const std::string& dir) const;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
  std::string dir_;
  mutable bool listed_ = false;
};

}  // namespace platform
