// Start-up of the game and of the editor against two floor programs: the time from process start
// to the first paint finished, and the peak resident memory up to it, medians of 41 rounds,
// offscreen and under a virtual X display when one can be started, both with a screen of 1024 x
// 768. Every round runs each program once, in an order that turns by one program each round, and
// every launch starts a fixed gap after the one before has ended: the second of two launches run
// back to back is slower under Xvfb, and a fixed order would charge that to one program.
//   skaz-bench-startup PROBE FLOOR GAME_FOLDER [EDITOR_PROBE [OTHER_PROBE [OTHER_EDITOR_PROBE]]]
// FLOOR is run as it is (the menu's labels and frames) and with "plain" (one label). EDITOR_PROBE
// is run in GAME_FOLDER without a module, and on a module of 251 lines of 2,000-character texts in
// a copy of GAME_FOLDER; OTHER_PROBE and OTHER_EDITOR_PROBE, such as the probes of an older build,
// are measured in the same rounds, the editor's in both places.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRounds = 41;
constexpr int kLines = 251;
constexpr auto kGap = std::chrono::milliseconds(400);

struct Program {
  std::string label;
  const char* path = nullptr;
  const char* argument = nullptr;
  const char* folder = nullptr;  // where it runs, when not in the game folder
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
    if (::chdir(program.folder != nullptr ? program.folder : folder) != 0) ::_exit(127);
    ::execl(program.path, program.path, program.argument, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(output[1]);
  char buffer[64] = {};
  const ssize_t got = ::read(output[0], buffer, sizeof buffer - 1);
  const auto painted = std::chrono::steady_clock::now();
  ::close(output[0]);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  run.milliseconds = std::chrono::duration<double, std::milli>(painted - start).count();
  // The peak up to the first paint, as the probe reports it; a probe that does not, the whole
  // run's.
  const long reported = got > 0 ? std::strtol(buffer + std::strlen("painted"), nullptr, 10) : 0;
  run.peakKilobytes = reported > 0 ? reported : usage.ru_maxrss;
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

// A virtual X display of our own on a display number free on this machine, ended with the
// benchmark; none when Xvfb is not there.
pid_t StartVirtualDisplay(std::string& display) {
  int number[2];
  if (::pipe(number) != 0) return -1;
  const pid_t server = ::fork();
  if (server == 0) {
    ::close(number[0]);
    const std::string fd = std::to_string(number[1]);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(number[1]);
  // Up to the line's end, and the pipe kept open: Xvfb ends when it cannot write all of it.
  char digits[16] = {};
  std::size_t got = 0;
  while (got < sizeof digits - 1 && (got == 0 || digits[got - 1] != '\n')) {
    const ssize_t count = ::read(number[0], digits + got, sizeof digits - 1 - got);
    if (count <= 0) break;
    got += static_cast<std::size_t>(count);
  }
  if (got == 0) {
    ::close(number[0]);
    ::waitpid(server, nullptr, 0);
    return -1;
  }
  display = ":" + std::string(digits, got);
  while (!display.empty() && (display.back() == '\n' || display.back() == ' ')) display.pop_back();
  return server;
}

// A copy of Game with modules/ru/big.mdl, 251 lines of 2,000-character texts; removed at the end.
class BigModuleFolder {
 public:
  explicit BigModuleFolder(const char* game) {
    std::string pattern = "/tmp/skaz-startup-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return;
    root_ = pattern;
    folder_ = (root_ / "game").string();
    std::filesystem::copy(game, folder_, std::filesystem::copy_options::recursive);
    module_ = folder_ + "/modules/ru/big.mdl";
    std::string text;
    // "Богатырь {идёт|едет} лесом| " in Windows-1251, as the modules are written.
    while (text.size() < 2000)
      text +=
          "\xc1\xee\xe3\xe0\xf2\xfb\xf0\xfc {\xe8\xe4\xb8\xf2|\xe5\xe4\xe5\xf2} "
          "\xeb\xe5\xf1\xee\xec| ";
    text.resize(2000);
    std::ofstream file(module_, std::ios::binary);
    file << "[Main]\r\nName=Big\r\n";
    for (int line = 1; line <= kLines; ++line) {
      const std::string number = std::to_string(line);
      file << "[" << number << "]\r\nLine=" << number << "\r\nFace=NPC\r\nText=" << text
           << "\r\nGo=" << (line < kLines ? line + 1 : -1) << "\r\n";
    }
  }
  ~BigModuleFolder() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  BigModuleFolder(const BigModuleFolder&) = delete;
  BigModuleFolder& operator=(const BigModuleFolder&) = delete;

  const char* folder() const { return folder_.c_str(); }
  const char* module() const { return module_.c_str(); }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::string folder_;
  std::string module_;
};

// The offscreen platform with a screen of the virtual display's size. Its own screen is 800 x 600,
// smaller than the game's page, which the game then draws at 99.5 % while the floors, which never
// scale, draw theirs cut: the two would no longer do the same work.
std::string OffscreenPlatform(const std::filesystem::path& folder) {
  const std::filesystem::path config = folder / "screen.json";
  std::ofstream(config) << R"({"screens": [{"name": "offscreen", "x": 0, "y": 0, "width": 1024, )"
                           R"("height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  return "offscreen:configfile=" + config.string();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 7) {
    std::fprintf(stderr,
                 "usage: skaz-bench-startup PROBE FLOOR GAME_FOLDER [EDITOR_PROBE [OTHER_PROBE "
                 "[OTHER_EDITOR_PROBE]]]\n");
    return 2;
  }
  // Each program is started in the game folder, so that a path relative to here must be made
  // whole first.
  std::vector<std::string> paths;
  for (int k = 1; k < argc; ++k) paths.push_back(std::filesystem::absolute(argv[k]).string());
  for (int k = 1; k < argc; ++k) argv[k] = paths[static_cast<std::size_t>(k - 1)].data();
  std::vector<Program> programs = {{"game", argv[1], nullptr, nullptr, {}, {}},
                                   {"floor", argv[2], nullptr, nullptr, {}, {}},
                                   {"plain window", argv[2], "plain", nullptr, {}, {}}};
  const BigModuleFolder big(argv[3]);
  if (argc >= 5) {
    programs.push_back({"editor", argv[4], nullptr, nullptr, {}, {}});
    programs.push_back({"editor, big", argv[4], big.module(), big.folder(), {}, {}});
  }
  if (argc >= 6) programs.push_back({"other game", argv[5], nullptr, nullptr, {}, {}});
  if (argc == 7) {
    programs.push_back({"other editor", argv[6], nullptr, nullptr, {}, {}});
    programs.push_back({"other ed., big", argv[6], big.module(), big.folder(), {}, {}});
  }
  // Settings, saves and recovery files of the bench's own: the user's, or another run's on the same
  // machine, would move the editor's docks between launches, offer a recovery, or change whether
  // the menu offers Продолжить.
  for (const char* place : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
    ::setenv(place, (big.root() / place).c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", OffscreenPlatform(big.root()).c_str(), 1);
  Compare("offscreen", programs, argv[3]);

  std::string display;
  const pid_t server = StartVirtualDisplay(display);
  if (server < 0) {
    std::printf("virtual X display: Xvfb could not be started\n");
    return 0;
  }
  ::setenv("DISPLAY", display.c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  Compare("virtual X display", programs, argv[3]);
  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
  return 0;
}
