#pragma once

#include <stdexcept>
#include <string>

// The one kind of error the program raises. Its message is a cp1251 text, like every other text
// of the game, and reaches the player through the error boundary's standard error box.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
