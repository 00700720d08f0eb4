// skaz-check [FOLDER] [--json]: what is wrong with a game folder.
// skaz-check [FOLDER] --play N [--seed S] [--jobs J] [--trace] [--all] [--json]: campaigns played
// through.
// skaz-check [FOLDER] --map-campaign FILE.svg: the findings, and the campaign's map of modules.
#include <unistd.h>

#include <QByteArray>
#include <QGuiApplication>
#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "check/CampaignMap.h"
#include "check/Checker.h"
#include "check/Findings.h"
#include "check/Playthroughs.h"
#include "check/Spelling.h"
#include "editor/CampaignMapPicture.h"
#include "platform/CommandLine.h"
#include "platform/Files.h"
#include "platform/GameFolder.h"

namespace {

// The long names here are the same strings that PlayOptionsOf and Check look up, so renaming an
// option means changing both places. Options whose value is read name it in the third field; the
// others leave it empty.
const command_line::Interface kInterface{
    .program = "skaz-check",
    .operands = "[FOLDER]",
    .maxOperands = 1,
    .about =
        "Report what is wrong with the game in FOLDER, by default the current folder, one\n"
        "finding a line, or play its campaign through by the game's own rules.",
    .options =
        {
            {'\0', "all", "", "play every answer of every line that can be shown, once"},
            {'\0', "jobs", "J",
             "play on J threads (by default one a core); the results are the same"},
            {'\0', "json", "", "print the findings or the playthroughs as JSON"},
            {'\0', "map-campaign", "FILE.svg",
             "write the campaign's map of modules as SVG, as the editor draws it"},
            {'\0', "play", "N", "play N random campaigns through"},
            {'\0', "seed", "S", "start the playthroughs' random draws from seed S"},
            {'\0', "spelling", "",
             "note the words of the modules' texts that the Russian dictionary lacks"},
            {'\0', "trace", "", "print every turn of the playthroughs"},
        },
    .notes =
        "--seed and --trace go with --play or --all, --jobs with --play; --spelling and\n"
        "--map-campaign go with the findings, not the playthroughs.",
    .exitStatus =
        " 0  if no error was found, or every playthrough reached an end,\n"
        " 1  if an error was found, or a playthrough got stuck or looped,\n"
        " 2  if the check could not run: a wrong command line, FOLDER is not a folder, or\n"
        "    --spelling without Debian's Russian dictionary (hunspell-ru).",
};

// The whole text must be the number: from_chars stops at the first character it can't use, so
// "12x" parses as 12 but fails the end test. Empty text, a leading space or plus sign and a value
// too large for Number fail too. After a false result, number may still have changed.
template <typename Number>
bool ReadNumber(std::string_view text, Number& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

// Call this only when the option was given, because its value is dereferenced unchecked. With
// "--jobs 0" the text parses, but 0 is below the least value 1, so the refusal reads "'--jobs'
// needs a number of threads from 1, not '0'". For the unsigned seed, "-1" already fails in
// ReadNumber, which accepts no minus sign for such types.
template <typename Number>
Number NumberOf(const command_line::Line& line, std::string_view option, Number least,
                std::string_view meaning) {
  const std::string text = *line.Value(option);
  Number number{};
  if (!ReadNumber(text, number) || number < least) {
    throw command_line::Refusal(
        "'--" + std::string(option) + "' needs " + std::string(meaning) + ", not '" + text + "'",
        true);
  }
  return number;
}

// Options not given keep the defaults of PlayOptions. Only single values are tested here; which
// options go together is left to Check.
PlayOptions PlayOptionsOf(const command_line::Line& line) {
  PlayOptions options;
  if (line.Has("play")) {
    options.count = NumberOf<std::int32_t>(line, "play", 1, "a number of playthroughs from 1");
  }
  if (line.Has("seed")) {
    options.seed = NumberOf<std::uint64_t>(line, "seed", 0, "a whole number from 0");
  }
  if (line.Has("jobs")) {
    options.jobs = NumberOf<std::int32_t>(line, "jobs", 1, "a number of threads from 1");
  }
  options.everyAnswer = line.Has("all");
  options.trace = line.Has("trace");
  options.json = line.Has("json");
  return options;
}

int Check(const command_line::Line& line) {
  const PlayOptions options = PlayOptionsOf(line);
  // Either option alone selects playing, so --all works without a count.
  const bool playing = line.Has("play") || line.Has("all");
  if (!playing && (line.Has("seed") || line.Has("trace"))) {
    throw command_line::Refusal("'--seed' and '--trace' go with '--play' or '--all'", true);
  }
  if (playing && line.Has("map-campaign")) {
    throw command_line::Refusal("'--map-campaign' does not go with '--play' or '--all'", true);
  }
  if (playing && line.Has("spelling")) {
    throw command_line::Refusal("'--spelling' does not go with '--play' or '--all'", true);
  }
  // This asks for --play itself rather than playing, so --all with --jobs but no --play is
  // refused.
  if (!line.Has("play") && line.Has("jobs")) {
    throw command_line::Refusal("'--jobs' goes with '--play'", true);
  }
  // The folder has to be entered before GameFolder::Current(), which is given no path. Wrong
  // combinations of options have been refused by now, before any folder is touched.
  if (!line.operands.empty()) command_line::EnterFolder(line.operands.front());
  const GameFolder folder = GameFolder::Current();

  // Fonts, which the measurements of the texts need, exist only with an application object; no
  // window is ever shown.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // QGuiApplication keeps referring to argc and argv for its whole life, so arguments must be
  // declared first and thus destroyed last.
  command_line::ApplicationArguments arguments(line);
  QGuiApplication application(arguments.argc(), arguments.argv());

  std::vector<check::Finding> findings;
  if (playing) {
    // The progress line is for a person watching, not for a file or a pipe.
    if (files::IsReadable(folder.ScriptPath())) {
      // Playing ends here with its own exit status; the code below handles findings only. A null
      // stream stands for no progress output.
      return RunPlaythroughs(folder, options, std::cout,
                             ::isatty(STDERR_FILENO) ? &std::cerr : nullptr);
    }
    // Nothing to play: what the checks say of the script, as plain skaz-check says it.
    for (check::Finding& finding : check::CheckCampaign(folder)) {
      if (finding.file == "init.txt") findings.push_back(std::move(finding));
    }
  } else {
    findings = check::CheckCampaign(folder);
  }
  if (line.Has("spelling")) {
    // Tested before the spelling check, so that a missing dictionary ends in a refusal and not in
    // a result.
    if (!spelling::Dictionary::Russian().Loaded()) {
      throw command_line::Refusal("no Russian dictionary for --spelling: install hunspell-ru",
                                  false);
    }
    const std::vector<check::Finding> spelt = check::CheckSpelling(folder);
    findings.insert(findings.end(), spelt.begin(), spelt.end());
    // The spelling findings were appended after the campaign's, so the joined list needs sorting
    // again.
    check::SortFindings(findings);
  }
  // This comes after the spelling step so that the map is built from those findings too.
  if (const std::optional<std::string> file = line.Value("map-campaign")) {
    const campaign_map::Picture picture =
        campaign_map::LayOut(campaign_map::Build(folder, findings), QGuiApplication::font());
    if (!campaign_map::SaveSvg(picture, QString::fromLocal8Bit(QByteArray::fromStdString(*file)))) {
      std::cerr << "skaz-check: cannot write " << *file << '\n';
      // A failed write ends the run before any finding is printed.
      return 2;
    }
  }
  if (options.json) {
    check::PrintJson(findings, std::cout);
  } else {
    check::PrintText(findings, std::cout);
  }
  return check::ExitCodeOf(findings);
}

}  // namespace

int main(int argc, char** argv) {
  // Check has no handler for the refusals it throws, so they pass up into Run.
  return command_line::Run(kInterface, argc, argv, Check);
}
