#pragma once
// How hard the level on the canvas is, measured by playing it: the human-paced
// players of every skill, five seeds each, on worker threads, each run the
// same game varnok-replay --autoplay --player P --seed S plays of the saved
// level. A new measurement cancels one that is still running.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "level/catalogue.h"
#include "play/players/headless_run.h"

namespace platform {
class ScratchFile;
}

inline constexpr int kMeterSeeds = 5;  // seeds 1 to 5 of every profile

// One profile's row of the table.
struct ProfileFigures {
  std::string Profile;
  int Runs = 0;
  int Wins = 0;
  double MedianSeconds = 0;  // how long a run lasted, won or lost: the median of the runs
  int LowestHP = 0;          // the lowest hit points of any run
  int Worst2sLoss = 0;       // the most hit points lost within 2 s in any run
  // The slot that cost the most hit points over all the runs, with its kind
  // and that cost; slot 0 when nothing hurt.
  int HurtSlot = 0;
  int HurtKind = 0;
  int HurtHP = 0;
};

// The table of the runs of one measurement, in profile order then seed order.
std::vector<ProfileFigures> MeterTable(const std::vector<PlayedRun>& runs);

class DifficultyMeter {
 public:
  // threads 0: as many as suit the machine.
  explicit DifficultyMeter(const Catalogue& pictures, int threads = 0);
  ~DifficultyMeter();
  DifficultyMeter(const DifficultyMeter&) = delete;
  DifficultyMeter& operator=(const DifficultyMeter&) = delete;

  // Measures the level file text given; a measurement under way is cancelled
  // first. False (and nothing measured) when its scratch file cannot be made;
  // why then says why.
  bool Start(const std::string& levelText, std::string* why = nullptr);
  // Stops the measurement under way; its table never comes.
  void Cancel();

  // How many runs make a table, and how many of the current one are done.
  int RunsInAll() const { return static_cast<int>(jobs_.size()); }
  int RunsDone() const { return done_.load(std::memory_order_acquire); }
  bool Running() const { return running_ && RunsDone() < RunsInAll(); }
  // The table, once every run of the last Start is done; empty before.
  std::vector<ProfileFigures> Table() const;
  // Counts the measurements started: a table belongs to the one it was made for.
  uint64_t Measurement() const { return measurement_; }
  // The runs of the last finished measurement, for checks against the tool.
  const std::vector<PlayedRun>& Runs() const { return results_; }

 private:
  struct Job {
    const HumanProfile* Player;
    uint64_t Seed;
  };
  void Work();
  void Join();

  const Catalogue& pictures_;
  int threads_;
  std::vector<Job> jobs_;
  std::vector<PlayedRun> results_;
  std::unique_ptr<platform::ScratchFile> level_;
  std::vector<std::thread> workers_;
  std::atomic<bool> stop_{false};
  std::atomic<int> next_{0};
  std::atomic<int> done_{0};
  bool running_ = false;
  uint64_t measurement_ = 0;
};
