// An operation killed at each of its writes (KilledWrites.h).

#include "platform/testing/data/KilledWrites.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>
#include <string>

namespace {

// What a child said when it ended of itself: the writes its action made, or -1 when it raised.
struct TChildEnd {
  bool Killed = false;
  int64_t Writes = -1;
};

// Runs Action in a child, killed at its KillAt-th write (0: never), and waits for its end.
TChildEnd RunChild(TFaultyDisk& Disk, const std::function<void()>& Action, int64_t KillAt) {
  int channel[2];
  if (::pipe(channel) != 0) throw std::runtime_error("no pipe to the child");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("no child process");
  if (child == 0) {
    ::close(channel[0]);
    int64_t writes = -1;
    try {
      Disk.Heal();
      if (KillAt > 0) Disk.KillAtWrite(KillAt);
      Action();
      writes = Disk.GetWrites();
    } catch (...) {}
    const ssize_t sent = ::write(channel[1], &writes, sizeof writes);
    // The child ends without the parent's exit handlers: they belong to the test process.
    ::_exit(sent == sizeof writes ? 0 : 1);
  }
  ::close(channel[1]);
  TChildEnd end;
  const ssize_t got = ::read(channel[0], &end.Writes, sizeof end.Writes);
  ::close(channel[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child) throw std::runtime_error("the child was lost");
  end.Killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (!end.Killed && (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got != sizeof end.Writes))
    throw std::runtime_error("the child ended with status " + std::to_string(status));
  return end;
}

}  // namespace

int64_t KillAtEveryWrite(TFaultyDisk& Disk, const std::function<void()>& Action,
                         const std::function<void(int64_t Killed)>& Check, int64_t Every) {
  const TChildEnd whole = RunChild(Disk, Action, 0);
  if (whole.Killed || whole.Writes < 0) throw std::runtime_error("the action failed");
  Check(0);
  for (int64_t n = 1; n <= whole.Writes; ++n) {
    if (n % Every != 0 && n != whole.Writes) continue;
    if (!RunChild(Disk, Action, n).Killed)
      throw std::runtime_error("the action ended before its write " + std::to_string(n) + " of " +
                               std::to_string(whole.Writes));
    Check(n);
  }
  return whole.Writes;
}
