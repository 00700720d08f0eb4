#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/KnownFile.h"
#include "editor/ModuleDocument.h"
#include "platform/GameFolder.h"

class CampaignDocument;
class QMenu;
class RecoveryKeeper;

// Another program's change found by a save immediately before it would have written over it is
// asked about; nothing is written unless the author says so. Save runs once more, told to write
// anyway; false when the author would not.
bool SavedAsking(const std::function<void(Overwrite)>& save);

// The files of the module open in the editor: New, Open, Save and Save As, the question about
// unsaved changes before a module is left, another program's change of the file, the modules
// opened last (Недавние) and the recovery files of unsaved changes. It asks and tells the author
// through the services; what the window shows after, it signals.
class ModuleFiles : public QObject {
  Q_OBJECT

 public:
  // The documents and the menu must outlive it; the menu lists the modules opened last.
  ModuleFiles(ModuleDocument& document, CampaignDocument& campaign, const GameFolder& folder,
              QMenu& recent, QObject* owner);
  // The list of modules opened last is in its file when the window goes.
  ~ModuleFiles() override;

  // New and Open offer to save unsaved changes first, and do nothing when the author cancels.
  void New();
  void ChooseAndOpen();
  // Opens File as the Open command opens the file chosen: its lines in the table, its name in the
  // title, its properties in the properties dialog; a file that cannot be read raises, and the
  // table keeps what it had. A name of a file not there yet opens an empty module, which the
  // status bar calls new. A module whose folder, or whose own file, this process cannot write to
  // is said so once, and saving it then asks for a file in the user's own folder. NUL characters
  // dropped from the lines are said so once, naming the lines.
  void Open(const std::filesystem::path& file);
  // The module of the game's language by its name in the script, after the question about
  // unsaved changes.
  void OpenNamed(const std::string& name);
  // A module of «Недавние»: opened as Open opens it; one that is gone is said so and leaves the
  // list.
  void OpenRecent(const std::filesystem::path& file);
  // Another program changed the module's file: the author chooses between loading it again and
  // keeping the table.
  void OfferReload();

  // Asks before writing over a file that another program changed since it was read or written;
  // the campaign's script is saved with the module when it has changes.
  void Save();
  void SaveAs();
  void SaveCampaign();

  // Unsaved changes are offered a save first; false when they are neither saved nor given up.
  bool MayLeave();
  // As MayLeave, and for the campaign's script too, which the program's end would lose.
  bool MayEnd();
  // The program ends, its changes saved or given up: a clean end leaves nothing to recover.
  void EndCleanly();

  // As the program, the editor keeps its unsaved changes against a crash: it offers those an
  // earlier run left, then writes its own every 30 seconds while there are any.
  void BeginRecovery();
  // The unsaved changes kept now, as before the program is ended from outside.
  void KeepChanges();

 Q_SIGNALS:
  // A module was opened: the window shows it, its properties and the lines it cannot show.
  void Opened();
  // The module may have changed under the window, restored or saved by the question before an
  // Open that was cancelled: the window shows it again, its properties too.
  void Refreshed();
  // A save ended, done or not: the title and the focus are the table's again.
  void Ended();
  // A word for the status bar; empty clears it.
  void Said(const QString& status);
  // The campaign's script was written: what the checks found of it is old.
  void CampaignSaved();

 private:
  ModuleDocument::Encoding AskRecoding(ModuleDocument::Encoding written) const;
  void SayWhatWasDropped() const;
  void SayWhetherTheGameSees();
  void ShowRecent();
  // The language of the game's modules, as settings.ini says now.
  std::string Language() const;

  ModuleDocument& document_;
  CampaignDocument& campaign_;
  const GameFolder& folder_;
  QMenu& recent_;
  RecoveryKeeper* recovery_ = nullptr;
  // The last module said to lie where the game does not read it.
  std::filesystem::path unseenSaid_;
};
