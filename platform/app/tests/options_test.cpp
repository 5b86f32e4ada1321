// The command line every program shares: options, their values, the arguments a program
// takes (one configuration file at most, or none), and what --help tells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/app/atomic_file.h"

namespace tvx::app {
namespace {

// kPipe, with an argument text and all three flags set, is the program these tests expect to take
// --print, --i3bar and one file; kClock, with none set, rejects all three.
const ProgramInfo kPipe{"tvx_pipe", "Tavix Pipe Monitor", "[configuration file]", true, true, true};
const ProgramInfo kClock{"tvx_clock", "Tavix Clock", "", false};

// What one call of parse_options gave: its result, the options it filled, and everything it wrote
// on each stream.
struct Parse {
  Parsed parsed;
  Options options;
  std::string out, err;
};

// Calls parse_options as main would, with the program's name as argv[0], and captures both streams
// so a test can tell what went where.
Parse parse(const ProgramInfo& info, std::vector<std::string> args) {
  args.insert(args.begin(), info.name);
  std::vector<char*> argv;
  // The pointers point into args, a copy that lives until parse returns and is not resized after
  // this loop.
  for (std::string& a : args) argv.push_back(a.data());
  Parse run;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  run.parsed = parse_options(info, static_cast<int>(argv.size()), argv.data(), run.options);
  run.out = testing::internal::GetCapturedStdout();
  run.err = testing::internal::GetCapturedStderr();
  return run;
}

// Each mistake must give ExitUsage, name itself on the first line of standard error, add the usage
// there, and print nothing on standard output.
TEST(Options, MistakesEndWithTheUsageAndStatus2) {
  struct Case {
    const ProgramInfo* info;
    std::vector<std::string> args;
    const char* said;  // the first line on standard error
  } cases[] = {
      {&kPipe, {"-h"}, "tvx_pipe: unknown option -h\n"},
      {&kPipe, {"-"}, "tvx_pipe: unknown option -\n"},
      {&kPipe, {"--print", "--frobnicate"}, "tvx_pipe: unknown option --frobnicate\n"},
      {&kClock, {"--print"}, "tvx_clock: unknown option --print\n"},
      {&kClock, {"--i3bar"}, "tvx_clock: unknown option --i3bar\n"},
      {&kClock, {"stray.Cfg"}, "tvx_clock: unexpected argument stray.Cfg\n"},
      {&kPipe, {"one.Cfg", "two.Cfg"}, "tvx_pipe: unexpected argument two.Cfg\n"},
      {&kPipe, {"--exit-after"}, "tvx_pipe: --exit-after needs a number of seconds\n"},
      {&kPipe, {"--exit-after", "soon"}, "tvx_pipe: --exit-after needs a number of seconds\n"},
      {&kPipe, {"--exit-after", ""}, "tvx_pipe: --exit-after needs a number of seconds\n"},
      {&kClock, {"--exit-after", "-1"}, "tvx_clock: --exit-after needs a number of seconds\n"},
      {&kClock, {"--snapshot"}, "tvx_clock: --snapshot needs a file name\n"},
  };
  for (const Case& c : cases) {
    const Parse run = parse(*c.info, c.args);
    EXPECT_EQ(run.parsed, Parsed::ExitUsage) << c.said;
    // Keeps standard error up to its first line feed: in "tvx_pipe: unknown option -h\nUsage: ..."
    // that is index 27, so 28 characters are compared; with no line feed, npos + 1 wraps to 0 and
    // the empty string fails.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.said);
    EXPECT_NE(run.err.find("Usage: "), std::string::npos) << c.said;
    EXPECT_EQ(run.out, "") << c.said;
  }
}

TEST(Options, ValuesAndArgumentsAreTaken) {
  const Parse pipe = parse(kPipe, {"--headless", "--exit-after", "2.5", "--snapshot", "s.png", "--print", "my.Cfg"});
  EXPECT_EQ(pipe.parsed, Parsed::Run);
  EXPECT_TRUE(pipe.options.headless);
  EXPECT_TRUE(pipe.options.print);
  // 2.5 is exact in binary, so the double may be compared exactly.
  EXPECT_EQ(pipe.options.exit_after, 2.5);
  EXPECT_EQ(pipe.options.snapshot, "s.png");
  EXPECT_EQ(pipe.options.arguments, std::vector<std::string>{"my.Cfg"});

  // After "--", a file may begin with "-".
  const Parse dash = parse(kPipe, {"--", "-h"});
  // "--" ends the options, so "-h", an unknown option above, is taken as the file.
  EXPECT_EQ(dash.parsed, Parsed::Run);
  EXPECT_EQ(dash.options.arguments, std::vector<std::string>{"-h"});

  EXPECT_EQ(parse(kClock, {}).parsed, Parsed::Run);

  // A status line of i3bar needs no display.
  const Parse bar = parse(kPipe, {"--i3bar"});
  EXPECT_EQ(bar.parsed, Parsed::Run);
  EXPECT_TRUE(bar.options.i3bar);
  // --i3bar turns on headless too, although --headless was not given.
  EXPECT_TRUE(bar.options.headless);
}

TEST(Options, HelpSaysWhereTheFilesAre) {
  const Parse clock = parse(kClock, {"--help"});
  EXPECT_EQ(clock.parsed, Parsed::ExitOk);
  // Built from config_folder(), so the check holds under whatever XDG_CONFIG_HOME the tests run
  // with; the clock's help has no word of named pipes.
  EXPECT_NE(clock.out.find("Files:\n  " + config_folder() + "/tvx_clock.Cfg\n"), std::string::npos) << clock.out;
  EXPECT_EQ(clock.out.find("named pipes"), std::string::npos);

  const Parse pipe = parse(kPipe, {"--help"});
  EXPECT_NE(pipe.out.find(config_folder() + "/tvx_pipe.Cfg\n      the settings (unless a file is named"), std::string::npos)
      << pipe.out;
  EXPECT_NE(pipe.out.find("the named pipes of pipe cells"), std::string::npos) << pipe.out;
  // Help goes to standard output only.
  EXPECT_EQ(pipe.err, "");
}

}  // namespace
}  // namespace tvx::app
