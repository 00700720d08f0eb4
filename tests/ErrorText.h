#pragma once

#include <functional>
#include <string>

#include "platform/Error.h"

// The message of the Error that Call raises, or a note that it raised none.
inline std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Error& error) {
    return error.what();
  }
  return "(no error)";
}
