/*
 * Loads a shared library at run time and looks up its symbols, raising an Error with the loader's
 * reason when either fails.
 */
#include "platform/LateLibrary.h"

#include <dlfcn.h>

#include "platform/Error.h"

namespace {

std::string LoaderMessage() {
  const char* message = ::dlerror();
  return message != nullptr ? message : "";
}

}  // namespace

LateLibrary::LateLibrary(const std::string& name) : name_(name) {
  handle_ = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) throw Error("Cannot open library " + name + ": " + LoaderMessage());
}

void* LateLibrary::Address(const char* symbol) const {
  ::dlerror();
  // The dlerror call before this drops any older message, so the one raised below belongs to this
  // lookup.
  void* address = ::dlsym(handle_, symbol);
  if (address == nullptr) {
    throw Error("Library " + name_ + " has no " + symbol + ": " + LoaderMessage());
  }
  return address;
}
