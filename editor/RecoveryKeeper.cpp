/*
 * Mirrors the document's unsaved changes into a recovery file and offers the author the files
 * still pending. The timer drives Keep(), which writes while the document is modified and discards
 * otherwise; written_ holds the name last written under, so a changed name is noticed. Offer()
 * hands a snapshot to the document and then runs Keep() as a tick would.
 */
#include "editor/RecoveryKeeper.h"

#include "editor/ModuleDocument.h"
#include "editor/Recovery.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/Timer.h"

namespace {

constexpr std::string_view kTitle = "Восстановление"_cp;
constexpr std::string_view kOffer =
    "Найдены несохранённые изменения модуля %1 от %2. Восстановить?"_cp;
constexpr std::string_view kRestore = "Восстановить"_cp;
constexpr std::string_view kDelete = "Удалить"_cp;
constexpr std::string_view kLater = "Не сейчас"_cp;
constexpr std::string_view kUnreadable =
    "Файл восстановления %1 не прочесть: %2. Он оставлен на месте."_cp;

// The pattern must hold both %1 and %2: a missing one makes find return npos, and replace then
// throws std::out_of_range.
std::string Filled(std::string_view pattern, const std::string& first, const std::string& second) {
  std::string text(pattern);
  text.replace(text.find("%1"), 2, first);
  text.replace(text.find("%2"), 2, second);
  return text;
}

}  // namespace

RecoveryKeeper::RecoveryKeeper(ModuleDocument& document, QObject* owner)
    : QObject(owner), document_(document), timer_(new Timer(this, "RecoveryTimer", kInterval)) {
  setObjectName(QStringLiteral("Recovery"));
  ConnectHandler(timer_, &Timer::OnTimer, this, &RecoveryKeeper::Keep);
}

void RecoveryKeeper::Keep() {
  // The document now goes by another name, so the file under the old name is dropped first;
  // afterwards written_ would no longer lead to it.
  if (written_ && *written_ != document_.FileName()) Forget();
  if (!document_.Modified()) {
    recovery::Discard(document_.FileName());
    written_.reset();
    return;
  }
  try {
    recovery::Write(
        {document_.FileName(), recovery::Now(), document_.SavedBytes(), document_.KnownIdentity()});
  } catch (const std::exception&) {
    // Said the first time; every 30 seconds again would only be in the author's way.
    if (failing_) return;
    failing_ = true;
    throw;
  }
  // Only a write that succeeds ends a run of failures, so the next failure is reported again.
  failing_ = false;
  written_ = document_.FileName();
}

void RecoveryKeeper::Forget() {
  // Before the first write there is no remembered name, and the document's present name is used.
  recovery::Discard(written_.value_or(document_.FileName()));
  written_.reset();
}

void RecoveryKeeper::Offer() {
  for (const std::filesystem::path& file : recovery::Pending()) {
    recovery::Snapshot snapshot;
    try {
      snapshot = recovery::Read(file);
    } catch (const std::exception& error) {
      services().ShowMessage(
          {Filled(kUnreadable, paths::Display(file), error.what()), std::string(kTitle)});
      continue;
    }
    const std::string name = snapshot.module.empty() ? std::string(ModuleDocument::kUnnamed)
                                                     : paths::Display(snapshot.module);
    const std::size_t answer =
        services().Ask({Filled(kOffer, name, snapshot.time), std::string(kTitle)},
                       {std::string(kRestore), std::string(kDelete), std::string(kLater)});
    // The answer is an index into the buttons above: 0 restores, 1 deletes, and 2 leaves the file.
    if (answer == 1) {
      std::error_code ignored;
      // The error_code overload keeps a failed removal from throwing and cutting the loop short.
      std::filesystem::remove(file, ignored);
      continue;
    }
    if (answer != 0) continue;
    document_.Recover(snapshot.module, snapshot.content, snapshot.known);
    // The changes are kept under the module's own recovery file from now on.
    std::error_code ignored;
    // Removed before Keep() writes: the new recovery file may have this same path, and the
    // opposite order would delete it.
    std::filesystem::remove(file, ignored);
    Keep();
    return;
  }
}
