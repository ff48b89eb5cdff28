/*
 * Keeps the player's campaign progress and per-level bests in progress.ini. The campaign order is
 * not stored there: it is rebuilt from the level files' NEXT values on each query, and a level's
 * rank is its index in that chain. Both recording functions compare with what is stored before
 * they write, so a replay of an earlier level or a poorer result lowers nothing.
 */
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

// The bests of a level live in a section named after its file.
std::string BestSection(const std::string& level) { return "BEST " + level; }

// A whole number of at most nine digits; nullopt for anything else.
std::optional<int64_t> Count(const std::string& text) {
  // Nine digits reach at most 999999999, so the sum cannot overflow and BestOf can narrow the
  // value to int.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Index from 0, or -1 when absent; an empty or unknown stored level thus ranks below every level
// of the chain.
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
    // A NEXT that leads back to a level already listed ends the chain, so each name has one
    // position.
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
  // The first level, at position 0, counts as no progress and gives the empty text.
  return Position(chain, level) > 0 ? level : std::string();
}

bool RecordCampaignLevel(const std::string& level) {
  const std::vector<std::string> chain = CampaignChain();
  const ptrdiff_t at = Position(chain, level);
  if (at < 0) return false;
  // Only the one value changes: whatever else the file holds stays.
  platform::UserFile file("progress.ini");
  // An equal or later stored level is success with nothing written.
  if (at <= Position(chain, file.Read(kSection, kKey))) return true;
  return file.Write(kSection, kKey, level) && file.Save();
}

std::optional<PersonalBest> BestOf(const std::string& level) {
  const platform::UserFile file("progress.ini");
  const std::string section = BestSection(level);
  PersonalBest b;
  b.BestMedal = MedalNamed(file.Read(section, "MEDAL"));
  const auto seconds = Count(file.Read(section, "SECONDS"));
  const auto hp = Count(file.Read(section, "HP"));
  // One missing or malformed value voids the whole record, and RecordBest then writes all three
  // afresh.
  if (b.BestMedal == Medal::None || !seconds || !hp) return std::nullopt;
  b.Seconds = *seconds;
  b.HP = static_cast<int>(*hp);
  return b;
}

bool RecordBest(const std::string& level, Medal medal, const LevelResult& r) {
  if (medal == Medal::None || r.Seconds < 0) return false;
  const std::optional<PersonalBest> was = BestOf(level);
  // Each best stands on its own: with 90 seconds and 40 HP stored, a run of 80 seconds and 30 HP
  // leaves 80 and 40.
  const bool medalBetter = !was || medal > was->BestMedal;
  const bool faster = !was || r.Seconds < was->Seconds;
  const bool moreHP = !was || r.HP > was->HP;
  if (!medalBetter && !faster && !moreHP) return false;
  platform::UserFile file("progress.ini");
  const std::string section = BestSection(level);
  bool ok = true;
  ok = ok && file.Write(section, "MEDAL", MedalName(medalBetter ? medal : was->BestMedal));
  ok = ok && file.Write(section, "SECONDS", std::to_string(faster ? r.Seconds : was->Seconds));
  ok = ok && file.Write(section, "HP", std::to_string(moreHP ? std::max(r.HP, 0) : was->HP));
  return ok && file.Save();
}
