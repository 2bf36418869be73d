/*
 * Feeds lists of argument words to the command-line parser and compares the action, option values,
 * operands and error text that come back with literals. Two program descriptions share one option
 * table and differ in whether they take operands, so a refused operand can be told from a refused
 * option. The usage text is checked against the same table. The last test works on the real disk
 * and moves the whole process to another folder, so it has to go back before it ends.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace euhfc {
namespace {

// An empty third string marks an option that takes no value. A short letter of 0 leaves the long
// form alone, and its place in the usage text stays blank.
constexpr ProgramOption kOptions[] = {
    {'o', "output", "FILE", "write to FILE"},
    {'q', "quiet", "", "say nothing"},
    {0, "rig", "HOST:PORT", "talk to rigctld"},
};
constexpr ProgramInfo kWithOperands = {"prog", "[NAME...]", "Does things.", kOptions};
constexpr ProgramInfo kNoOperands = {"prog", "", "Does things.", kOptions};

struct Case {
  std::vector<std::string> args;
  CommandLineAction action;
  std::vector<std::pair<std::string, std::string>> values;
  std::vector<std::string> operands;
};

TEST(CommandLine, ParsesEveryFormOfAnOption) {
  using A = CommandLineAction;
  // Short options in one word are taken from left to right: in "-qo f", q needs no value, so o
  // follows in the same word and takes f from the next one. Values are expected under the long
  // name, whichever form was typed.
  const Case cases[] = {
      {{}, A::Run, {}, {}},
      {{"-o", "x.cbr", "S57AW"}, A::Run, {{"output", "x.cbr"}}, {"S57AW"}},
      {{"-ox.cbr"}, A::Run, {{"output", "x.cbr"}}, {}},
      {{"--output", "x"}, A::Run, {{"output", "x"}}, {}},
      {{"--output=x"}, A::Run, {{"output", "x"}}, {}},
      {{"--output="}, A::Run, {{"output", ""}}, {}},
      {{"-o", "-"}, A::Run, {{"output", "-"}}, {}},         // "-": standard output
      {{"-qo", "f", "a", "b"}, A::Run, {{"quiet", ""}, {"output", "f"}}, {"a", "b"}},
      {{"--rig", "127.0.0.1:4532"}, A::Run, {{"rig", "127.0.0.1:4532"}}, {}},
      {{"-", "--", "-o", "--help"}, A::Run, {}, {"-", "-o", "--help"}},  // after "--" all operands
      {{"a", "-q", "b"}, A::Run, {{"quiet", ""}}, {"a", "b"}},
      {{"--help"}, A::Help, {}, {}},
      {{"-h"}, A::Help, {}, {}},
      {{"--version"}, A::Version, {}, {}},
      {{"-V"}, A::Version, {}, {}},
      {{"-V", "--help"}, A::Version, {}, {}},  // the first one asked for answers
      {{"-x"}, A::BadUsage, {}, {}},
      {{"--outputs", "x"}, A::BadUsage, {}, {"x"}},
      {{"-o"}, A::BadUsage, {}, {}},
      {{"--output"}, A::BadUsage, {}, {}},
      {{"--quiet=yes"}, A::BadUsage, {}, {}},
      {{"--help", "-x"}, A::BadUsage, {}, {}},  // a wrong option is never hidden by --help
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    ParsedCommandLine parsed = ParseCommandLine(kWithOperands, c.args);
    EXPECT_EQ(parsed.action, c.action) << parsed.error;
    // A refused command line must carry an error text; its values and operands are not compared.
    if (c.action == A::BadUsage) {
      EXPECT_FALSE(parsed.error.empty());
      continue;
    }
    EXPECT_EQ(parsed.values, c.values);
    EXPECT_EQ(parsed.operands, c.operands);
  }
}

TEST(CommandLine, AProgramWithoutOperandsRefusesThem) {
  ParsedCommandLine parsed = ParseCommandLine(kNoOperands, {"S57AW"});
  EXPECT_EQ(parsed.action, CommandLineAction::BadUsage);
  EXPECT_EQ(parsed.error, "unexpected argument S57AW");
  EXPECT_EQ(ParseCommandLine(kNoOperands, {"-q"}).action, CommandLineAction::Run);
}

TEST(CommandLine, ErrorsNameTheOption) {
  EXPECT_EQ(ParseCommandLine(kNoOperands, {"-x"}).error, "unknown option -x");
  EXPECT_EQ(ParseCommandLine(kNoOperands, {"--xyz=1"}).error, "unknown option --xyz");
  EXPECT_EQ(ParseCommandLine(kNoOperands, {"-o"}).error, "option -o needs FILE");
  EXPECT_EQ(ParseCommandLine(kNoOperands, {"--quiet=1"}).error, "option --quiet takes no value");
}

TEST(CommandLine, LastValueOfAnOptionCounts) {
  ParsedCommandLine parsed = ParseCommandLine(kNoOperands, {"-o", "a", "--output", "b"});
  // Both spellings are stored under "output", so the lookup meets a, then b, and gives the later
  // one. An option not given yields null, hence the assertion before the pointer is read.
  ASSERT_NE(OptionValue(parsed, "output"), nullptr);
  EXPECT_EQ(*OptionValue(parsed, "output"), "b");
  EXPECT_EQ(OptionValue(parsed, "rig"), nullptr);
}

TEST(CommandLine, UsageListsEveryOptionWithItsHelp) {
  EXPECT_EQ(UsageText(kWithOperands),
            "Usage: prog [OPTION]... [NAME...]\n"
            "Does things.\n"
            "\n"
            "Options:\n"
            "  -o, --output FILE       write to FILE\n"
            "  -q, --quiet             say nothing\n"
            "      --rig HOST:PORT     talk to rigctld\n"
            "  -h, --help              show this help and exit\n"
            "  -V, --version           show the program's name and version and exit\n");
  EXPECT_EQ(VersionText(kWithOperands), std::string("prog ") + EUHFC_VERSION + "\n");
}

TEST(CommandLine, EnterFolderCreatesTheMissingFoldersAndGoesThere) {
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char name[] = "/tmp/euhfc-cli-XXXXXX";
  std::filesystem::path base = ::mkdtemp(name);
  std::filesystem::path old = std::filesystem::current_path();
  std::string error;
  ASSERT_TRUE(EnterFolder((base / "2026/contest").string(), &error)) << error;
  EXPECT_EQ(std::filesystem::current_path(), base / "2026/contest");
  ASSERT_TRUE(EnterFolder((base / "2026/contest/").string(), &error)) << error;  // exists: fine
  // Back to the old folder before the failing calls, so that the check after them shows that none
  // of them moved the process, and so that the temporary tree is not removed from inside.
  std::filesystem::current_path(old);
  // A file in the way, and a folder that cannot be made.
  { FILE* f = std::fopen((base / "file").c_str(), "w"); std::fclose(f); }
  EXPECT_FALSE(EnterFolder((base / "file/sub").string(), &error));
  EXPECT_NE(error.find("file"), std::string::npos) << error;
  EXPECT_FALSE(EnterFolder((base / "file").string(), &error));
  EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
  EXPECT_FALSE(EnterFolder("", &error));
  EXPECT_EQ(std::filesystem::current_path(), old);
  std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace euhfc
