// skaz-check [FOLDER] [--json]: what is wrong with a game folder.
// skaz-check [FOLDER] --play N [--seed S] [--trace] [--all] [--json]: campaigns played through.
#include <QByteArray>
#include <QGuiApplication>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include "tools/check/Checker.h"
#include "tools/check/Findings.h"
#include "tools/check/Playthroughs.h"

namespace {

constexpr int kCannotRun = 2;

constexpr const char* kUsage =
    "usage: skaz-check [FOLDER] [--json]\n"
    "       skaz-check [FOLDER] --play N [--seed S] [--trace] [--all] [--json]\n"
    "       skaz-check [FOLDER] --all [--trace] [--json]\n";

template <typename Number>
bool ReadNumber(std::string_view text, Number& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

int Usage(const std::string& problem) {
  std::cerr << "skaz-check: " << problem << '\n' << kUsage;
  return kCannotRun;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  bool json = false;
  bool play = false;
  bool seedGiven = false;
  PlayOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (argument == "--help" || argument == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (argument == "--json") {
      json = true;
    } else if (argument == "--play") {
      const char* count = value();
      if (count == nullptr || !ReadNumber(count, options.count) || options.count < 1) {
        return Usage("--play needs a number of playthroughs from 1");
      }
      play = true;
    } else if (argument == "--seed") {
      const char* seed = value();
      if (seed == nullptr || !ReadNumber(seed, options.seed)) {
        return Usage("--seed needs a whole number from 0");
      }
      seedGiven = true;
    } else if (argument == "--trace") {
      options.trace = true;
    } else if (argument == "--all") {
      options.everyAnswer = true;
    } else if (argument.starts_with("-")) {
      return Usage("unknown option " + std::string(argument));
    } else if (!folder.empty()) {
      return Usage("only one game folder can be checked at a time");
    } else {
      folder = argument;
    }
  }
  const bool playing = play || options.everyAnswer;
  if (!playing && (seedGiven || options.trace)) {
    return Usage("--seed and --trace go with --play or --all");
  }

  if (!folder.empty()) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
      std::cerr << "skaz-check: no such game folder: " << folder << '\n';
      return kCannotRun;
    }
    std::filesystem::current_path(folder, error);
    if (error) {
      std::cerr << "skaz-check: cannot enter " << folder << ": " << error.message() << '\n';
      return kCannotRun;
    }
  }

  // Fonts, which the measurements of the texts need, exist only with an application object; no
  // window is ever shown.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);

  if (playing) {
    options.json = json;
    return RunPlaythroughs(options, std::cout);
  }
  std::vector<check::Finding> findings = check::CheckCampaign();
  if (json) {
    check::PrintJson(findings, std::cout);
  } else {
    check::PrintText(findings, std::cout);
  }
  return check::ExitCodeOf(findings);
}
