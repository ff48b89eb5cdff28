#pragma once
// What every program of the game answers before it does anything else:
// --help (or -h) prints its usage on standard output and ends with 0; an
// option it does not know prints the usage on standard error and ends with 2.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct KnownOptions {
  std::vector<std::string> flags;      // options on their own
  std::vector<std::string> withValue;  // options that take the next argument as their value
};

// Nothing when the command line holds neither --help nor an unknown option;
// otherwise the exit status, the usage written as above. Arguments that do
// not start with '-' (file names) and the value after an option that takes
// one are the program's to judge; so is everything after "--".
std::optional<int> AnswerHelpOrRefuse(int argc, char** argv, const std::string& usage, const KnownOptions& known,
                                      std::FILE* out = stdout, std::FILE* err = stderr);

// The window system's own options, which the programs with windows pass on to it.
const KnownOptions& WindowSystemOptions();

}  // namespace platform
