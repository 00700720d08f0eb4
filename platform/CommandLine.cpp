/*
 * Turns a program's arguments into a Line and runs the program with it, so that help, version and
 * errors are answered alike everywhere. Run calls Read, whose Reader goes through the words once
 * and sorts them into options, operands and words for Qt. A wrong word is thrown as a Refusal,
 * which Run's handlers turn into a message and an exit code. ApplicationArguments later makes an
 * argc and argv out of the words for Qt.
 */
#include "platform/CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>

#include "platform/Cp1251.h"
#include "platform/Version.h"

namespace command_line {
namespace {

constexpr Option kHelp{'h', "help", "", "display this help and exit"};
// The letter '\0' matches nothing in ReadShort, because a word copied from argv holds no NUL.
constexpr Option kVersion{'\0', "version", "", "output version information and exit"};

enum class Takes { kNothing, kValue, kValueOrJoined };  // joined: also as -name=VALUE

struct ToolkitOption {
  std::string_view name;
  Takes takes;
};

// The options that QGuiApplication, QApplication and Qt's X11 platform take out of the command
// line themselves (Qt 6.4), with one dash or two. The X11 platform's, from "display" on, are taken
// only there; on another platform they are accepted and go unused, as Qt itself leaves them.
constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", Takes::kValue},
    {"platformpluginpath", Takes::kValue},
    {"platformtheme", Takes::kValue},
    {"plugin", Takes::kValue},
    {"qwindowgeometry", Takes::kValue},
    {"qwindowicon", Takes::kValue},
    {"qwindowtitle", Takes::kValue},
    {"reverse", Takes::kNothing},
    {"session", Takes::kValue},
    {"testability", Takes::kNothing},
    {"qmljsdebugger", Takes::kValueOrJoined},
    {"style", Takes::kValueOrJoined},
    {"stylesheet", Takes::kValueOrJoined},
    {"widgetcount", Takes::kNothing},
    {"display", Takes::kValue},
    {"geometry", Takes::kValue},
    {"title", Takes::kValue},
    {"icon", Takes::kValue},
    {"name", Takes::kValue},
    {"visual", Takes::kValue},
    {"nograb", Takes::kNothing},
    {"dograb", Takes::kNothing},
};

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

Refusal Misuse(const std::string& message) {
  return Refusal(message, true);
}

std::vector<Option> AllOptions(const Interface& interface) {
  std::vector<Option> options = interface.options;
  // These two stand last, so a program's own option of the same name would be found first.
  options.push_back(kHelp);
  options.push_back(kVersion);
  return options;
}

// Reads the words of a command line from the first to the last, as getopt_long does with its
// arguments permuted: operands and options in any order.
class Reader {
 public:
  Reader(const Interface& interface, int argc, char** argv)
      : interface_(interface), options_(AllOptions(interface)) {
    // A process can be started with argc 0; the interface's name then takes the place of argv[0].
    line_.toolkitArguments.emplace_back(argc > 0 ? argv[0] : std::string(interface.program));
    for (int i = 1; i < argc; ++i) words_.emplace_back(argv[i]);
  }

  Line Read() {
    bool optionsEnded = false;
    while (next_ < words_.size() && !Answered()) {
      // The view stays valid because words_ does not change after the constructor. The index moves
      // on before the word is read, so that Following finds the word after it.
      const std::string_view word = words_[next_++];
      // A lone "-" and an empty word are operands, and so is every word after "--": "-- -x" gives
      // the operand "-x".
      if (optionsEnded || word == "-" || !word.starts_with('-')) {
        line_.operands.emplace_back(word);
      } else if (word == "--") {
        optionsEnded = true;
      } else if (word.starts_with("--")) {
        ReadLong(word.substr(2));
      } else {
        ReadShort(word.substr(1));
      }
    }
    // Operands are counted only after the last word, so a later --help is still answered when
    // there are too many. With maxOperands 1, the line "a b c" is refused for 'b', the first one
    // too many.
    if (!Answered() && line_.operands.size() > interface_.maxOperands) {
      throw Misuse("extra operand " + Quoted(line_.operands[interface_.maxOperands]));
    }
    // The line is moved out of the member, so a Reader serves for one Read only.
    return std::move(line_);
  }

 private:
  bool Answered() const { return line_.Has(kHelp.name) || line_.Has(kVersion.name); }

  // The next word, the value of an option that takes one whatever it looks like.
  std::string Following(const std::string& missing) {
    if (next_ == words_.size()) throw Misuse(missing);
    return words_[next_++];
  }

  void Take(const Option& option, std::optional<std::string> value) {
    line_.options.emplace_back(option.name, std::move(value));
  }

  void ReadLong(std::string_view text) {
    // Only the first equals sign divides: "play=a=b" has the name "play" and the value "a=b".
    // Without one, find gives npos and substr takes the whole text as the name.
    const std::size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    // The name must match in full; an abbreviation such as "--vers" is not accepted.
    const auto option = std::find_if(options_.begin(), options_.end(),
                                     [&](const Option& o) { return o.name == name; });
    if (option == options_.end()) {
      if (ReadToolkit(text)) return;
      throw Misuse("unrecognized option " + Quoted("--" + std::string(text)));
    }
    const std::string shown = Quoted("--" + std::string(name));
    if (option->valueName.empty()) {
      if (equals != std::string_view::npos) {
        throw Misuse("option " + shown + " doesn't allow an argument");
      }
      Take(*option, std::nullopt);
    } else if (equals != std::string_view::npos) {
      // "--play=" gives an empty value, which counts as given; the next word is not taken for it.
      Take(*option, std::string(text.substr(equals + 1)));
    } else {
      Take(*option, Following("option " + shown + " requires an argument"));
    }
  }

  // One or more letters after one dash, "-h"; the last may be followed by its value, "-n3".
  void ReadShort(std::string_view letters) {
    // Qt's names are tried before single letters, since they too may have one dash: "-style" would
    // otherwise be read as the letters s, t, y, l and e.
    if (ReadToolkit(letters)) return;
    // The check on Answered ends the word at its "h", so in "-hx" the x is not judged.
    for (std::size_t i = 0; i < letters.size() && !Answered(); ++i) {
      const auto option = std::find_if(options_.begin(), options_.end(),
                                       [&](const Option& o) { return o.letter == letters[i]; });
      if (option == options_.end()) {
        throw Misuse("invalid option -- " + Quoted(letters.substr(i, 1)));
      }
      if (option->valueName.empty()) {
        Take(*option, std::nullopt);
        continue;
      }
      // If v is a switch and n takes a value, "-vn3" and "-vn 3" both set v and give n the value
      // "3". An equals sign is not skipped here: "-n=3" gives "=3".
      const std::string_view rest = letters.substr(i + 1);
      Take(*option, rest.empty() ? Following("option requires an argument -- " +
                                             Quoted(letters.substr(i, 1)))
                                 : std::string(rest));
      return;
    }
  }

  // Text is what follows the dashes of one of Qt's options: "platform", "style=fusion".
  bool ReadToolkit(std::string_view text) {
    // False means that the text is not one of Qt's options, and the caller goes on to judge it; a
    // missing value throws instead.
    if (!interface_.takesToolkitOptions) return false;
    const std::size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    const auto option = std::find_if(std::begin(kToolkitOptions), std::end(kToolkitOptions),
                                     [&](const ToolkitOption& o) { return o.name == name; });
    if (option == std::end(kToolkitOptions)) return false;
    const bool joined = equals != std::string_view::npos;
    // "style=fusion" passes, while "platform=xcb" does not, because that option takes its value
    // from the next word only.
    if (joined && option->takes != Takes::kValueOrJoined) return false;
    line_.toolkitArguments.push_back("-" + std::string(text));
    if (!joined && option->takes != Takes::kNothing) {
      line_.toolkitArguments.push_back(
          Following("option " + Quoted("-" + std::string(name)) + " requires an argument"));
    }
    return true;
  }

  // Held by reference, so the Interface must outlive the Reader.
  const Interface& interface_;
  const std::vector<Option> options_;
  std::vector<std::string> words_;
  std::size_t next_ = 0;
  Line line_;
};

// "--play=N", as the help shows an option's long form.
std::string LongForm(const Option& option) {
  std::string form = "--" + std::string(option.name);
  if (!option.valueName.empty()) form += "=" + std::string(option.valueName);
  return form;
}

std::string OptionLines(const std::vector<Option>& options) {
  // The descriptions start in one column: six characters for the letter or its blanks, the longest
  // form, then two blanks. If "--version" is the longest, with 9 characters, they start after 17.
  std::size_t width = 0;
  for (const Option& option : options) width = std::max(width, LongForm(option).size());
  std::string lines;
  for (const Option& option : options) {
    std::string line = option.letter != '\0' ? std::string("  -") + option.letter + ", " : "      ";
    line += LongForm(option);
    line.resize(6 + width + 2, ' ');
    lines += line + std::string(option.description) + "\n";
  }
  return lines;
}

std::string Paragraph(std::string_view text) {
  return text.empty() ? std::string() : std::string(text) + "\n\n";
}

}  // namespace

bool Line::Has(std::string_view name) const {
  return std::any_of(options.begin(), options.end(),
                     [&](const auto& option) { return option.first == name; });
}

std::optional<std::string> Line::Value(std::string_view name) const {
  const auto last = std::find_if(options.rbegin(), options.rend(),
                                 [&](const auto& option) { return option.first == name; });
  // A switch that was given also yields nullopt, as it was stored without a value; Has tells it
  // from an absent option.
  return last == options.rend() ? std::nullopt : last->second;
}

Line Read(const Interface& interface, int argc, char** argv) {
  return Reader(interface, argc, argv).Read();
}

std::string HelpText(const Interface& interface) {
  return "Usage: " + std::string(interface.program) + " [OPTION]... " +
         std::string(interface.operands) + "\n" + Paragraph(interface.about) +
         OptionLines(AllOptions(interface)) + "\n" + Paragraph(interface.notes) + "Exit status:\n" +
         std::string(interface.exitStatus) + "\n";
}

std::string VersionText(const Interface& interface) {
  return std::string(interface.program) + " (" + std::string(version::kPackage) + ") " +
         std::string(version::kVersion) + "\n";
}

int Run(const Interface& interface, int argc, char** argv,
        const std::function<int(const Line&)>& program) {
  try {
    const Line line = Read(interface, argc, argv);
    // At most one of the two answers is in the line, since the reading stops at the first.
    if (line.Has(kHelp.name)) {
      std::fputs(HelpText(interface).c_str(), stdout);
      return 0;
    }
    if (line.Has(kVersion.name)) {
      std::fputs(VersionText(interface).c_str(), stdout);
      return 0;
    }
    return program(line);
  } catch (const Refusal& refusal) {
    // Refusal is itself a std::exception, so this handler must stand before the general one, which
    // would recode the message from cp1251 and return kFailed.
    const std::string program(interface.program);
    std::string report = program + ": " + refusal.what();
    if (refusal.Misuse()) report += " (try " + Quoted(program + " --help") + ")";
    std::fprintf(stderr, "%s\n", report.c_str());
    return kWrongLine;
  } catch (const std::exception& error) {
    // No error leaves the program as an exception, which would abort it: it is said, and the
    // program fails.
    const QByteArray text = cp1251::ToUnicode(error.what()).toLocal8Bit();
    // The name is copied into a string because a string_view need not end in the NUL that %s
    // relies on.
    std::fprintf(stderr, "%s: %s\n", std::string(interface.program).c_str(), text.constData());
    return kFailed;
  }
}

void EnterFolder(const std::filesystem::path& folder) {
  std::error_code error;
  // A path that exists but is no directory gives false without an error, so a code is set to have
  // a reason to report.
  if (!std::filesystem::is_directory(folder, error) && !error) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  if (!error) std::filesystem::current_path(folder, error);
  if (error) {
    throw Refusal(
        "cannot enter the game folder " + Quoted(folder.native()) + ": " + error.message(), false);
  }
}

void EnsureRuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // An empty value counts as unset.
  if (runtime != nullptr && *runtime != '\0') return;
  std::error_code error;
  const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  if (error) return;
  const std::string folder = (temporary / ("skaz-runtime-" + std::to_string(::geteuid()))).string();
  ::mkdir(folder.c_str(), 0700);
  // The result of mkdir is not looked at, because the folder may remain from an earlier run; its
  // present state decides. lstat does not follow a symbolic link, so a link of this name fails the
  // directory test. The mode must leave group and others nothing: 0700 passes, 0750 does not.
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
      status.st_uid != ::geteuid() || (status.st_mode & 077) != 0) {
    return;
  }
  ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

ApplicationArguments::ApplicationArguments(const Line& line)
    : words_(line.toolkitArguments), count_(static_cast<int>(words_.size())) {
  EnsureRuntimeFolder();
  // These pointers lead into the strings of words_, which must not be changed in number or length
  // from here on.
  for (std::string& word : words_) pointers_.push_back(word.data());
  // argv ends with a null pointer by convention; count_ does not include it.
  pointers_.push_back(nullptr);
}

}  // namespace command_line
