#pragma once
// Helpers for the hostile-file tests: a watchdog that ends the test process
// when an operation hangs, a snapshot of a folder to prove that nothing in it
// changed, and a way to run the program's tools with a time limit.
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hardening {

// Ends the process with a message when it is not destroyed within limit.
// A hang cannot be failed from the hanging thread, so the watchdog does it.
class Watchdog {
 public:
  explicit Watchdog(std::string what, std::chrono::seconds limit = std::chrono::seconds(60));
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::string what_;
  std::mutex m_;
  std::condition_variable cv_;
  bool done_ = false;
  std::thread thread_;
};

// What a folder holds, entry by entry: kind, size, inode, change time and a
// digest of the bytes of every regular file. Equal snapshots mean nothing in
// the folder was created, removed, replaced or written.
struct FolderEntry {
  unsigned mode = 0;
  long long size = 0;
  unsigned long long inode = 0;
  long long mtimeNs = 0;
  unsigned long long digest = 0;
  bool operator==(const FolderEntry&) const = default;
};
using FolderSnapshot = std::map<std::string, FolderEntry>;
FolderSnapshot Snapshot(const std::string& folder);
// The differences, one line each, for a failure message.
std::string Describe(const FolderSnapshot& before, const FolderSnapshot& after);

struct ToolResult {
  bool timedOut = false;
  int exitCode = -1;  // -1 when killed by a signal
  std::string out, err;
};
// Runs a program from the program folder with a time limit; kills it when it
// runs over. Standard input is /dev/null; folder, when given, is its current folder.
ToolResult RunTool(const std::string& program, const std::vector<std::string>& args,
                   std::chrono::seconds limit = std::chrono::seconds(60), const std::string& folder = {});

// The folder with varnok-ini and varnok-replay.
std::string ToolsFolder();

// A file of size bytes that starts with head, the rest a hole of zeros (so a
// hundred megabytes cost nothing to make).
void MakeSparseFile(const std::string& path, const std::string& head, long long size);

}  // namespace hardening
