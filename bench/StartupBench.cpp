// Start-up of the game against two floor programs: the time from process start to the first
// paint finished, and the peak resident memory, medians of 21 rounds, offscreen and under a
// virtual X display when one can be started. Every round runs each program once, in an order that
// turns by one program each round, and every launch starts a fixed gap after the one before has
// ended: the second of two launches run back to back is slower under Xvfb, and a fixed order would
// charge that to one program.
//   skaz-bench-startup PROBE FLOOR GAME_FOLDER [OTHER_PROBE]
// FLOOR is run as it is (the menu's labels and frames) and with "plain" (one label); OTHER_PROBE,
// such as the probe of an older build, is measured in the same rounds.
#include <fcntl.h>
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

constexpr int kRounds = 21;
constexpr auto kGap = std::chrono::milliseconds(400);

struct Program {
  std::string label;
  const char* path = nullptr;
  const char* argument = nullptr;
  std::vector<double> milliseconds;
  std::vector<long> peakKilobytes;
};

struct Run {
  double milliseconds = 0;
  long peakKilobytes = 0;
};

// Runs Program in Folder until it reports its first paint; false when it did not.
bool Measure(const Program& program, const char* folder, Run& run) {
  int output[2];
  if (::pipe(output) != 0) return false;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(output[1], STDOUT_FILENO);
    ::close(output[0]);
    // Qt's warnings (no runtime folder, and the like) would bury the figures.
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) ::dup2(quiet, STDERR_FILENO);
    if (::chdir(folder) != 0) ::_exit(127);
    ::execl(program.path, program.path, program.argument, static_cast<char*>(nullptr));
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

void Compare(const char* where, std::vector<Program> programs, const char* folder) {
  auto next = std::chrono::steady_clock::now();
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t k = 0; k < programs.size(); ++k) {
      Program& program = programs[(k + static_cast<std::size_t>(round)) % programs.size()];
      std::this_thread::sleep_until(next);
      Run run;
      if (!Measure(program, folder, run)) {
        std::printf("%s: %s did not paint\n", where, program.label.c_str());
        return;
      }
      program.milliseconds.push_back(run.milliseconds);
      program.peakKilobytes.push_back(run.peakKilobytes);
      next = std::chrono::steady_clock::now() + kGap;
    }
  }
  std::printf("%s, medians of %d rounds:\n", where, kRounds);
  const double floorTime = Median(programs[1].milliseconds);
  const double plainTime = Median(programs[2].milliseconds);
  const double floorRss = static_cast<double>(Median(programs[1].peakKilobytes));
  const double plainRss = static_cast<double>(Median(programs[2].peakKilobytes));
  for (const Program& program : programs) {
    const double time = Median(program.milliseconds);
    const double rss = static_cast<double>(Median(program.peakKilobytes));
    std::printf(
        "  %-12s %6.1f ms (%5.1f..%5.1f), %6.0f KiB; to the floor %.2f (time) %.2f (memory); to "
        "the plain window %.2f (time) %.2f (memory)\n",
        program.label.c_str(), time,
        *std::min_element(program.milliseconds.begin(), program.milliseconds.end()),
        *std::max_element(program.milliseconds.begin(), program.milliseconds.end()), rss,
        time / floorTime, rss / floorRss, time / plainTime, rss / plainRss);
  }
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
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: skaz-bench-startup PROBE FLOOR GAME_FOLDER [OTHER_PROBE]\n");
    return 2;
  }
  std::vector<Program> programs = {{"game", argv[1], nullptr, {}, {}},
                                   {"floor", argv[2], nullptr, {}, {}},
                                   {"plain window", argv[2], "plain", {}, {}}};
  if (argc == 5) programs.push_back({"other game", argv[4], nullptr, {}, {}});
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Compare("offscreen", programs, argv[3]);

  const char* display = ":87";
  const pid_t server = StartVirtualDisplay(display);
  if (server < 0) {
    std::printf("virtual X display: Xvfb could not be started\n");
    return 0;
  }
  ::setenv("DISPLAY", display, 1);
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  Compare("virtual X display", programs, argv[3]);
  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
  return 0;
}
