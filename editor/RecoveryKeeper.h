#pragma once

#include <QObject>
#include <filesystem>
#include <optional>

class ModuleDocument;
class Timer;

// Keeps the unsaved changes of the document in its recovery file: every 30 seconds while there
// are any, and when the program is told to end. A module with nothing unsaved has no recovery
// file; saving, undoing back to the save, and giving the changes up remove it.
class RecoveryKeeper : public QObject {
  Q_OBJECT

 public:
  static constexpr int kInterval = 30000;

  RecoveryKeeper(ModuleDocument& document, QObject* owner);

  // The changes written, or the file removed when there are none. A write that fails raises, but
  // only the first of a run of failures.
  void Keep();
  // The file of the changes written last removed, as when the author gives them up.
  void Forget();

  // Each recovery file an earlier run left, offered to the author: «Восстановить» gives the
  // document that module with the changes, «Удалить» removes the file, «Не сейчас» keeps it for
  // the next start. One that cannot be read is said so and kept. Stops at the first restored.
  void Offer();

 private:
  ModuleDocument& document_;
  Timer* timer_;
  // The module whose changes were written last.
  std::optional<std::filesystem::path> written_;
  bool failing_ = false;
};
