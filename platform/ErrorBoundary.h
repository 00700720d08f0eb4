#pragma once

#include <QObject>
#include <functional>
#include <utility>

// The one place where errors end: every event handler (a slot, an event override, a timer) runs
// its body through Guarded, which shows an error that leaves it in the standard error box and
// returns, so that the event loop goes on.
void ShowErrorOf(std::exception_ptr error) noexcept;

template <class Body>
void Guarded(Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
    ShowErrorOf(std::current_exception());
  }
}

// Connects Signal of Sender to the handler method of Receiver through the boundary.
template <class Sender, class Signal, class Receiver, class... Args>
QMetaObject::Connection ConnectHandler(Sender* sender, Signal signal, Receiver* receiver,
                                       void (Receiver::*handler)(Args...)) {
  return QObject::connect(sender, signal, receiver, [receiver, handler](Args... args) {
    Guarded([&] { (receiver->*handler)(args...); });
  });
}
