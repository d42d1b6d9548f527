// The program itself, run as a user runs it: on its way out it stops every unit that started, the
// last started first, and exits cleanly.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/rtl/Files.h"
#include "platform/testing/TempFiles.h"

namespace {

struct TRun {
  int Status = -1;
  std::vector<String> Lines;  // what the program printed, both outputs together
};

// Runs a copy of the program from Folder, so that its database is made there, with the units
// tracing their starts and stops.
TRun RunProgramIn(const TTempFolder& Folder) {
  const String program = Folder.Path("Velmora_System");
  EXPECT_TRUE(CopyFile(VELMORA_PROGRAM, program, false));
  ::chmod(program.c_str(), 0755);
  TRun run;
  FILE* output = ::popen(("VELMORA_TRACE_UNITS=1 '" + program + "' 2>&1").c_str(), "r");
  if (!output) return run;
  char line[1024];
  while (std::fgets(line, sizeof line, output)) {
    String text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    run.Lines.push_back(text);
  }
  run.Status = ::pclose(output);
  return run;
}

// The names after Prefix, in the order printed.
std::vector<String> UnitsNamed(const TRun& Run, const String& Prefix) {
  std::vector<String> names;
  for (const String& line : Run.Lines)
    if (line.rfind(Prefix, 0) == 0) names.push_back(line.substr(Prefix.size()));
  return names;
}

}  // namespace

TEST(ProgramExitTest, TheProgramStopsEveryUnitItStartedInReverseAndExitsCleanly) {
  TTempFolder folder;
  const TRun run = RunProgramIn(folder);
  ASSERT_TRUE(WIFEXITED(run.Status)) << "status " << run.Status;
  EXPECT_EQ(WEXITSTATUS(run.Status), 0);
  EXPECT_NE(std::find(run.Lines.begin(), run.Lines.end(), "The order screens are not built yet."), run.Lines.end());

  const std::vector<String> started = UnitsNamed(run, "unit started: ");
  std::vector<String> stopped = UnitsNamed(run, "unit stopped: ");
  EXPECT_FALSE(started.empty());
  std::reverse(stopped.begin(), stopped.end());
  EXPECT_EQ(stopped, started);
}
