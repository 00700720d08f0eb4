/*
 * Keeps one program-wide pointer to the services in use, which starts at a console fallback and is
 * never null, so callers need no check.
 */
#include "platform/Services.h"

#include <cstdio>

namespace {

// What a tool without a desktop gets, such as the benchmarks.
class ConsoleServices : public Services {
 public:
  void ShowMessage(const Box& message) override {
    std::fprintf(stderr, "%s\n", message.text.c_str());
  }
  void ShowError(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

ConsoleServices consoleServices;
Services* installed = &consoleServices;

}  // namespace

Services& services() {
  return *installed;
}

// Null puts the console fallback back; handing the returned pointer to a later call restores the
// earlier services.
Services* InstallServices(Services* replacement) {
  Services* previous = installed;
  installed = replacement != nullptr ? replacement : &consoleServices;
  return previous;
}
