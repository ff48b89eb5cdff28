#include "level/progress.h"

#include <algorithm>

#include "level/level_schema.h"
#include "level/modZozodLVL.h"
#include "platform/files.h"
#include "platform/user_files.h"

namespace {

constexpr const char* kSection = "CAMPAIGN";
constexpr const char* kKey = "FURTHEST";
// A chain longer than this is not a campaign but a fault in the files.
constexpr size_t kLongestChain = 200;

ptrdiff_t Position(const std::vector<std::string>& chain, const std::string& level) {
  const auto it = std::find(chain.begin(), chain.end(), level);
  return it == chain.end() ? -1 : it - chain.begin();
}

}  // namespace

std::string ProgressFilePath() { return platform::UserFilePath("progress.ini"); }

std::vector<std::string> CampaignChain() {
  std::vector<std::string> chain;
  std::string name = "level1.ini";
  while (name != levelfile::kEndOfChain && chain.size() < kLongestChain) {
    if (!platform::IsConfinedName(name) || !platform::IsRegularFile(platform::ProgramPath(name))) break;
    if (std::find(chain.begin(), chain.end(), name) != chain.end()) break;
    chain.push_back(name);
    name = ReadINI(std::string(levelfile::gen::kSection), levelfile::gen::Next, platform::ResolvePath(platform::ProgramPath(name)));
  }
  return chain;
}

std::string FurthestCampaignLevel() {
  const platform::UserFile file("progress.ini");
  const std::string level = file.Read(kSection, kKey);
  if (level.empty()) return {};
  const std::vector<std::string> chain = CampaignChain();
  return Position(chain, level) > 0 ? level : std::string();
}

bool RecordCampaignLevel(const std::string& level) {
  const std::vector<std::string> chain = CampaignChain();
  const ptrdiff_t at = Position(chain, level);
  if (at < 0) return false;
  // Only the one value changes: whatever else the file holds stays.
  platform::UserFile file("progress.ini");
  if (at <= Position(chain, file.Read(kSection, kKey))) return true;
  return file.Write(kSection, kKey, level) && file.Save();
}
