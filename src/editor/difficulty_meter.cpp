/*
 * Plays one level with every human profile and seed on worker threads and condenses the runs into
 * one row of figures per profile. The constructor lays out the jobs, Start writes the level to a
 * scratch file and launches the workers, and each worker claims job numbers from a shared counter
 * until none are left. Result k belongs to job k, so the threads need no lock, and Table gives
 * rows only once the count of finished runs is complete.
 */
#include "editor/difficulty_meter.h"

#include <algorithm>
#include <map>

#include "platform/scratch.h"

std::vector<ProfileFigures> MeterTable(const std::vector<PlayedRun>& runs) {
  std::vector<ProfileFigures> table;
  const std::vector<const HumanProfile*> profiles = AllHumanProfiles();
  for (size_t p = 0; p < profiles.size(); ++p) {
    ProfileFigures f;
    f.Profile = profiles[p]->Name;
    std::vector<int64_t> times;
    std::map<int, int> hurt;  // hit points lost to each slot
    std::map<int, int> kind;
    // Profile p owns a block of kMeterSeeds runs: with 5 seeds, profile 1 takes runs 5 to 9. A
    // shorter list just gives the later profiles fewer runs or none.
    for (size_t k = p * kMeterSeeds; k < std::min(runs.size(), (p + 1) * kMeterSeeds); ++k) {
      const PlayedRun& r = runs[k];
      f.LowestHP = f.Runs == 0 ? r.LowestPlayerHP : std::min(f.LowestHP, r.LowestPlayerHP);
      ++f.Runs;
      f.Wins += r.Won ? 1 : 0;
      f.Worst2sLoss = std::max(f.Worst2sLoss, r.Worst2sLoss);
      times.push_back(r.PlayedMs);
      for (const Loss& l : r.Losses) {
        hurt[l.Slot] += l.HP;
        kind[l.Slot] = l.Kind;
      }
    }
    // The map goes through slots in rising order and the test is strict, so on equal cost the
    // lowest slot wins. Losses filed under slots below 1 are not considered.
    for (const auto& [slot, hp] : hurt)
      if (slot >= 1 && hp > f.HurtHP) {
        f.HurtSlot = slot;
        f.HurtHP = hp;
        f.HurtKind = kind[slot];
      }
    if (!times.empty()) {
      std::sort(times.begin(), times.end());
      const size_t n = times.size();
      // An even count takes the mean of the middle two: 1000, 2000, 4000 and 9000 ms give 3000 ms,
      // so 3 seconds.
      const double mid = n % 2 ? static_cast<double>(times[n / 2])
                               : (static_cast<double>(times[n / 2 - 1]) + static_cast<double>(times[n / 2])) / 2;
      f.MedianSeconds = mid / 1000.0;
    }
    table.push_back(f);
  }
  return table;
}

DifficultyMeter::DifficultyMeter(const Catalogue& pictures, int threads) : pictures_(pictures), threads_(threads) {
  if (threads_ <= 0) {
    // The runs are short and many: a few threads fill the table quickly
    // without taking the whole machine from the designer.
    const unsigned hw = std::thread::hardware_concurrency();
    // One hardware thread is left free, within 1 to 4 workers: 3 gives 2, 16 gives 4, and an
    // unknown count, reported as 0, gives 1.
    threads_ = static_cast<int>(std::clamp(hw > 1 ? hw - 1 : 1u, 1u, 4u));
  }
  // Profile first, then seed: MeterTable cuts the results into blocks by this order.
  for (const HumanProfile* p : AllHumanProfiles())
    for (uint64_t seed = 1; seed <= kMeterSeeds; ++seed) jobs_.push_back({p, seed});
}

DifficultyMeter::~DifficultyMeter() { Cancel(); }

void DifficultyMeter::Join() {
  for (std::thread& t : workers_) t.join();
  workers_.clear();
}

void DifficultyMeter::Cancel() {
  stop_.store(true, std::memory_order_relaxed);
  Join();
  running_ = false;
}

bool DifficultyMeter::Start(const std::string& levelText, std::string* why) {
  // The old workers must be joined before level_ and results_ are replaced, since they use both
  // without a lock.
  Cancel();
  ++measurement_;
  level_ = std::make_unique<platform::ScratchFile>("meter.ini", levelText);
  if (!level_->Made()) {
    if (why) *why = level_->Error();
    level_.reset();
    return false;
  }
  results_.assign(jobs_.size(), PlayedRun{});
  stop_.store(false, std::memory_order_relaxed);
  next_.store(0, std::memory_order_relaxed);
  done_.store(0, std::memory_order_relaxed);
  running_ = true;
  for (int i = 0; i < threads_; ++i) workers_.emplace_back([this] { Work(); });
  return true;
}

void DifficultyMeter::Work() {
  const std::string path = level_->Path();
  for (;;) {
    // Each fetch_add hands out a different number, so no two workers write the same result.
    const int k = next_.fetch_add(1, std::memory_order_relaxed);
    if (k >= static_cast<int>(jobs_.size()) || stop_.load(std::memory_order_relaxed)) return;
    const Job& job = jobs_[static_cast<size_t>(k)];
    PlayedRun r = RunLevel(path, pictures_, {.Player = job.Player, .Seed = job.Seed, .Stop = &stop_});
    if (r.Cancelled) return;
    results_[static_cast<size_t>(k)] = std::move(r);
    // Release pairs with the acquire in RunsDone: whoever reads the full count also sees every
    // result written before it. A cancelled run returns above and is not counted.
    done_.fetch_add(1, std::memory_order_release);
  }
}

std::vector<ProfileFigures> DifficultyMeter::Table() const {
  if (!running_ || RunsDone() < RunsInAll()) return {};
  return MeterTable(results_);
}
