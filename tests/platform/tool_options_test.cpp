// What a program answers to --help and to an option it does not know.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/tool_options.h"

namespace {

// Hands command lines to platform::AnswerHelpOrRefuse and compares the status it returns and the
// text it writes. Ask builds the argv, passes two temporary files as the output and error streams
// and reads both back into an Answer, which the table test checks row by row. No status goes with
// no output, 0 with the usage on out, and 2 with a message and the usage on err.
struct Answer {
  std::optional<int> status;
  std::string out, err;
};

Answer Ask(std::vector<std::string> line) {
  // The expected messages begin with plain varnok-tool, so the folder part of argv[0] has to be
  // dropped.
  line.insert(line.begin(), "/usr/lib/varnok/varnok-tool");
  std::vector<char*> argv;
  for (std::string& a : line) argv.push_back(a.data());
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const platform::KnownOptions known{{"--effects"}, {"--folder"}};
  Answer a;
  a.status = platform::AnswerHelpOrRefuse(static_cast<int>(argv.size()), argv.data(), "usage: varnok-tool\n", known,
                                          out, err);
  for (auto [file, text] : {std::pair{out, &a.out}, std::pair{err, &a.err}}) {
    // A stream that was written to must be repositioned before it can be read.
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) text->push_back(static_cast<char>(c));
    std::fclose(file);
  }
  return a;
}

TEST(ToolOptions, HelpAnswersAndUnknownOptionsAreRefusedWithTheUsage) {
  // Help wins even behind an unknown option; otherwise the first unknown one is named, -x for "-x
  // --y".
  const struct {
    std::vector<std::string> line;
    std::optional<int> status;
    const char* out;
    const char* err;
  } cases[] = {
      {{}, std::nullopt, "", ""},
      {{"level.ini"}, std::nullopt, "", ""},
      {{"--effects", "--folder", "dir", "level.ini"}, std::nullopt, "", ""},
      {{"--folder", "-odd-folder-name", "level.ini"}, std::nullopt, "", ""},  // a value, not an option
      {{"-"}, std::nullopt, "", ""},                                          // a name, as tools take it
      {{"--", "--not-an-option"}, std::nullopt, "", ""},
      {{"--help"}, 0, "usage: varnok-tool\n", ""},
      {{"-h", "--bogus"}, 0, "usage: varnok-tool\n", ""},
      {{"level.ini", "--help"}, 0, "usage: varnok-tool\n", ""},
      {{"--bogus"}, 2, "", "varnok-tool: unknown option --bogus\nusage: varnok-tool\n"},
      {{"--effects", "-x", "--help"}, 0, "usage: varnok-tool\n", ""},
      {{"-x", "--y"}, 2, "", "varnok-tool: unknown option -x\nusage: varnok-tool\n"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& a : c.line) shown += a + " ";
    SCOPED_TRACE(shown);
    const Answer a = Ask(c.line);
    EXPECT_EQ(a.status, c.status);
    EXPECT_EQ(a.out, c.out);
    EXPECT_EQ(a.err, c.err);
  }
}

}  // namespace
