// Start-up of the game against a floor program: the time from process start to the menu's first
// paint finished, and the peak resident memory, median of 30 runs spaced 0.2 s apart, offscreen
// and under a virtual X display when one can be started.
//   skaz-bench-startup PROBE FLOOR GAME_FOLDER
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRuns = 30;

struct Run {
  double milliseconds = 0;
  long peakKilobytes = 0;
};

// Runs Program in Folder until it reports its first paint; false when it did not.
bool Measure(const char* program, const char* folder, Run& run) {
  int output[2];
  if (::pipe(output) != 0) return false;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(output[1], STDOUT_FILENO);
    ::close(output[0]);
    if (::chdir(folder) != 0) ::_exit(127);
    ::execl(program, program, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(output[1]);
  char buffer[64];
  const ssize_t got = ::read(output[0], buffer, sizeof buffer);
  const auto painted = std::chrono::steady_clock::now();
  ::close(output[0]);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  run.milliseconds = std::chrono::duration<double, std::milli>(painted - start).count();
  run.peakKilobytes = usage.ru_maxrss;
  return got > 0;
}

template <class T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void Compare(const char* where, const char* probe, const char* floor, const char* folder) {
  std::vector<double> gameTimes, floorTimes;
  std::vector<long> gameMemory, floorMemory;
  for (int i = 0; i < kRuns; ++i) {
    Run game, bare;
    if (!Measure(floor, folder, bare) || !Measure(probe, folder, game)) {
      std::printf("%s: a run did not paint\n", where);
      return;
    }
    floorTimes.push_back(bare.milliseconds);
    floorMemory.push_back(bare.peakKilobytes);
    gameTimes.push_back(game.milliseconds);
    gameMemory.push_back(game.peakKilobytes);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  const double gameTime = Median(gameTimes), floorTime = Median(floorTimes);
  const long gameRss = Median(gameMemory), floorRss = Median(floorMemory);
  std::printf(
      "%s: game %.1f ms, %ld KiB; floor %.1f ms, %ld KiB; ratios %.2f (time), %.2f (memory)\n",
      where, gameTime, gameRss, floorTime, floorRss, gameTime / floorTime,
      static_cast<double>(gameRss) / static_cast<double>(floorRss));
}

// A virtual X display of our own, ended with the benchmark; none when Xvfb is not there.
pid_t StartVirtualDisplay(const char* display) {
  const pid_t server = ::fork();
  if (server == 0) {
    ::execlp("Xvfb", "Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  int status = 0;
  if (::waitpid(server, &status, WNOHANG) != 0) return -1;
  return server;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: skaz-bench-startup PROBE FLOOR GAME_FOLDER\n");
    return 2;
  }
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Compare("offscreen", argv[1], argv[2], argv[3]);

  const char* display = ":87";
  const pid_t server = StartVirtualDisplay(display);
  if (server < 0) {
    std::printf("virtual X display: Xvfb could not be started\n");
    return 0;
  }
  ::setenv("DISPLAY", display, 1);
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  Compare("virtual X display", argv[1], argv[2], argv[3]);
  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
  return 0;
}
