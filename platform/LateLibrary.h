#pragma once

#include <string>

// A shared library opened by the program at its first use rather than by the loader at start:
// what few sessions reach (the story map's layout, the spelling) keeps its libraries out of every
// start-up. Opened once, it stays until the program ends, as the objects made by it may.
class LateLibrary {
 public:
  // The library the system's loader knows by Name (its SONAME); raises Error when it cannot be
  // opened.
  explicit LateLibrary(const std::string& name);

  // The function or object of that name, typed as the library's header declares it; raises Error
  // when the library has none.
  template <class Declared>
  Declared* Find(const char* symbol) const {
    return reinterpret_cast<Declared*>(Address(symbol));
  }

 private:
  void* Address(const char* symbol) const;

  std::string name_;
  void* handle_ = nullptr;
};
