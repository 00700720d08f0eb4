#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The command lines of the programs, read in the GNU manner: options before, between and after
// the operands, "--name=VALUE" or "--name VALUE", "--" ending the options, --help and --version
// in every program, and a wrong line answered with one line on the standard error stream and exit
// code 2. Read before any application object exists, so that --help works without a display.
namespace command_line {

inline constexpr int kWrongLine = 2;
// The exit code of a program that an error ended.
inline constexpr int kFailed = 1;

struct Option {
  char letter = '\0';          // the short form, '\0' for none
  std::string_view name;       // the long form without its dashes
  std::string_view valueName;  // "N" for --play=N; empty for a switch
  std::string_view description;
};

// What a program's --help shows, and what its command line may hold.
struct Interface {
  std::string_view program;   // "skaz-check"
  std::string_view operands;  // as the usage line shows them: "[FOLDER]"
  std::size_t maxOperands = 0;
  std::string_view about;            // what the program does, the lines after the usage line
  std::vector<Option> options;       // --help and --version follow them in every program
  std::string_view notes;            // a paragraph after the options; may be empty
  std::string_view exitStatus;       // the lines after "Exit status:"
  bool takesToolkitOptions = false;  // Qt's own options, such as -platform NAME
};

// What the command line asked for.
struct Line {
  // Our options in the order given, by their long names, each with its value.
  std::vector<std::pair<std::string, std::optional<std::string>>> options;
  std::vector<std::string> operands;
  // The program's name followed by Qt's options with their values, each written with one dash:
  // the only arguments the application object is given, so that it never takes an operand,
  // such as a folder named "-reverse" after "--", for one of its options.
  std::vector<std::string> toolkitArguments;

  bool Has(std::string_view name) const;
  // The value given last, as GNU programs take a repeated option; none when the option is absent.
  std::optional<std::string> Value(std::string_view name) const;
};

// A command line the program cannot run with, reported as "PROGRAM: MESSAGE". Its message quotes
// what was typed and goes to the terminal in the system's own encoding; it is not one of the
// game's cp1251 texts, which is why it is no Error.
class Refusal : public std::runtime_error {
 public:
  // Misuse: the line is written wrongly, and the report points to --help.
  Refusal(const std::string& message, bool misuse) : std::runtime_error(message), misuse_(misuse) {}
  bool Misuse() const { return misuse_; }

 private:
  bool misuse_;
};

// The line of Argv as Interface reads it. --help and --version end the reading where they stand,
// as in GNU programs, so that nothing after them is judged. Raises Refusal.
Line Read(const Interface& interface, int argc, char** argv);

std::string HelpText(const Interface& interface);
std::string VersionText(const Interface& interface);

// The whole command line of a program: --help and --version answered on the standard output, a
// refusal, of the reading or of Program itself before it starts its work, reported on the
// standard error stream; otherwise Program runs with the line. Returns the exit code; an error
// that leaves Program is said on the standard error stream, with kFailed.
int Run(const Interface& interface, int argc, char** argv,
        const std::function<int(const Line&)>& program);

// Makes Folder the current directory, which is the game folder of the whole program; a Refusal
// when it is no folder that can be entered. A relative Folder is taken from where the program was
// started, which is the current directory until then.
void EnterFolder(const std::filesystem::path& folder);

// Outside a desktop session XDG_RUNTIME_DIR is unset, and Qt then makes a private folder of its own
// with a warning that tells a player nothing. A private folder made here, before the application
// object, keeps Qt quiet; one that is not ours alone is left for Qt to warn about, as it should.
void EnsureRuntimeFolder();

// The argc and argv of an application object made from Line's toolkit arguments. Qt keeps both
// for the application's lifetime, which this object must outlive. Making it also ensures the
// runtime folder.
class ApplicationArguments {
 public:
  explicit ApplicationArguments(const Line& line);
  ApplicationArguments(const ApplicationArguments&) = delete;
  ApplicationArguments& operator=(const ApplicationArguments&) = delete;

  int& argc() { return count_; }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
  int count_;
};

}  // namespace command_line
