// The program itself, run where there is no desktop: it says it needs one and ends, never aborted
// by Qt, and on its way out it stops every unit that started, the last started first. (Its run on
// a desktop is tested end to end under a virtual X display: tests/application/EndToEnd.sh.)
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
// tracing their starts and stops, in the environment Environment sets (env's arguments).
TRun RunProgramIn(const TTempFolder& Folder, const String& Environment) {
  const String program = Folder.Path("Velmora_System");
  EXPECT_TRUE(CopyFile(VELMORA_PROGRAM, program, false));
  ::chmod(program.c_str(), 0755);
  TRun run;
  FILE* output = ::popen(("env " + Environment + " VELMORA_TRACE_UNITS=1 '" + program + "' 2>&1").c_str(), "r");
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

bool Says(const TRun& Run, const String& Text) {
  return std::any_of(Run.Lines.begin(), Run.Lines.end(), [&](const String& l) { return l.find(Text) != String::npos; });
}

TEST(ProgramExitTest, WithoutADesktopTheProgramSaysSoAndStopsEveryUnitItStartedInReverse) {
  struct Case {
    const char* environment;
    const char* says;
  };
  const Case cases[] = {
      {"-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM", "none is named (DISPLAY is not set)"},
      // A display named but not there: Qt would end the process.
      {"-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:93", "the one named cannot be reached"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment);
    TTempFolder folder;
    const TRun run = RunProgramIn(folder, c.environment);
    ASSERT_TRUE(WIFEXITED(run.Status)) << "status " << run.Status;
    EXPECT_EQ(WEXITSTATUS(run.Status), 1);
    EXPECT_TRUE(Says(run, "Velmora: Velmora shows its windows on the desktop and needs a desktop session"));
    EXPECT_TRUE(Says(run, c.says));
    EXPECT_FALSE(FileExists(folder.Path("Data/quenby_db.mdb")));  // it ended at once

    const std::vector<String> started = UnitsNamed(run, "unit started: ");
    std::vector<String> stopped = UnitsNamed(run, "unit stopped: ");
    std::reverse(stopped.begin(), stopped.end());
    EXPECT_EQ(stopped, started);
  }
}
