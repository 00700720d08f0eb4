#include "platform/ErrorBoundary.h"

#include <exception>
#include <new>

#include "platform/Services.h"

void ShowErrorOf(std::exception_ptr error) noexcept {
  std::string message;
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    message = "Out of memory";
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "Unknown error";
  }
  try {
    services().ShowError(message);
  } catch (...) {
    // A box that cannot be shown must not take the event loop down with it.
  }
}
