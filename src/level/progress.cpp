/*
 * Remembers how far the player has come as one stored level name, whose rank is its position in a
 * chain rebuilt from the level files on each call. Reading and recording both look the stored name
 * up in that chain, so a name no longer in it counts as no progress.
 */
#include "level/progress.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "level/modZozodLVL.h"
#include "platform/files.h"

namespace {

constexpr const char* kSection = "CAMPAIGN";
constexpr const char* kKey = "FURTHEST";
// A chain longer than this is not a campaign but a fault in the files.
constexpr size_t kLongestChain = 200;

std::string FromEnvironment(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

ptrdiff_t Position(const std::vector<std::string>& chain, const std::string& level) {
  const auto it = std::find(chain.begin(), chain.end(), level);
  return it == chain.end() ? -1 : it - chain.begin();
}

}  // namespace

std::string ProgressFilePath() {
  std::string base = FromEnvironment("XDG_CONFIG_HOME");
  // The XDG rule: a relative value is to be ignored.
  if (base.empty() || base[0] != '/') {
    const std::string home = FromEnvironment("HOME");
    if (home.empty()) return {};
    base = home + "/.config";
  }
  return base + "/varnok/progress.ini";
}

std::vector<std::string> CampaignChain() {
  std::vector<std::string> chain;
  std::string name = "level1.ini";
  while (name != "end" && chain.size() < kLongestChain) {
    if (!platform::IsConfinedName(name) || !platform::IsRegularFile(platform::ProgramPath(name))) break;
    // A NEXT leading back would go round until the length cap; levels A, B, A stop here with two
    // entries.
    if (std::find(chain.begin(), chain.end(), name) != chain.end()) break;
    chain.push_back(name);
    name = ReadINI("GEN", "NEXT", platform::ResolvePath(platform::ProgramPath(name)));
  }
  return chain;
}

std::string FurthestCampaignLevel() {
  const std::string file = ProgressFilePath();
  if (file.empty() || !platform::IsRegularFile(file)) return {};
  const std::string level = ReadINI(kSection, kKey, file);
  const std::vector<std::string> chain = CampaignChain();
  // Position 0 is the campaign's ordinary start and -1 a name outside the chain, so neither is
  // reported.
  return Position(chain, level) > 0 ? level : std::string();
}

bool RecordCampaignLevel(const std::string& level) {
  const std::string file = ProgressFilePath();
  if (file.empty()) return false;
  const std::vector<std::string> chain = CampaignChain();
  const ptrdiff_t at = Position(chain, level);
  if (at < 0) return false;
  const std::string kept = platform::IsRegularFile(file) ? ReadINI(kSection, kKey, file) : std::string();
  // A kept name outside the chain ranks -1, so even the first level, at 0, is written over it.
  // With position 3 kept, recording 2 leaves the file alone and still returns true.
  if (at <= Position(chain, kept)) return true;
  // Taking ec keeps a failed creation from throwing; the result returned is that of the file
  // write.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  const std::string contents = std::string("[") + kSection + "]\n" + kKey + "=" + level + "\n";
  return platform::ReplaceFileAtomically(file, contents);
}
