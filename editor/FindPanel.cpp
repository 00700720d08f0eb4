/*
 * Finds and replaces text in the open module and, on request, in the other modules of the language
 * folder, listing the places in a dock. The open module is searched in its document's table, the
 * others in their files; found_ keeps the results for the files so that a replace can reuse them.
 * What a replace wrote goes into replaced_ for taking back, while openReplaceOnTop_ tells whether
 * the open module's share is still the last step of its history. FindAll and ReplaceAll read the
 * find window, so it must exist before they run.
 */
#include "editor/FindPanel.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QMainWindow>
#include <QTreeView>
#include <QUndoStack>
#include <utility>

#include "editor/DockContents.h"
#include "editor/FoundPlaces.h"
#include "editor/ModuleDocument.h"
#include "editor/ModuleFiles.h"
#include "editor/ModuleSearch.h"
#include "editor/untFind.h"
#include "engine/ModuleList.h"
#include "engine/Settings.h"
#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/ErrorBoundary.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/SaveFile.h"
#include "platform/Services.h"
#include "texts/verdax.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kReplaceStep = "замена «%s»"_cp;
constexpr std::string_view kReplaceQuestion =
    "Заменить все совпадения (%1) в модулях (%2)? Другие модули будут сразу записаны в свои "
    "файлы."_cp;
constexpr std::string_view kReplace = "Заменить"_cp;
constexpr std::string_view kCancel = "Отмена"_cp;
constexpr std::string_view kStopped =
    "Замена остановлена: %1. Уже заменено в модулях %2; «Отменить замену во всех модулях» вернёт "
    "их."_cp;
constexpr std::string_view kStoppedBeforeAny =
    "Замена остановлена: %1. Ни один модуль не изменён."_cp;
constexpr std::string_view kChangedSince =
    "Модули %s изменены после замены; они оставлены как есть."_cp;

// Canonical paths are compared, so two spellings of one path match. An empty path, as of a module
// not yet saved, matches nothing, not even another empty one.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return !a.empty() && !b.empty() &&
         fs::weakly_canonical(a, error) == fs::weakly_canonical(b, error);
}

// A single value fills %s; several fill %1, %2 and so on, each at the first occurrence of its
// mark. "%1: %2" with "a" and "b" gives "a: b". A value whose mark is absent is dropped, which
// lets kStoppedBeforeAny take the same two values as kStopped.
std::string Filled(std::string_view pattern, std::initializer_list<std::string> values) {
  std::string text(pattern);
  int n = 1;
  for (const std::string& value : values) {
    const std::string mark = values.size() == 1 ? "%s" : "%" + std::to_string(n++);
    if (const std::size_t at = text.find(mark); at != std::string::npos) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

}  // namespace

FindPanel::FindPanel(ModuleDocument& document, ModuleFiles& files, const GameFolder& folder,
                     const Actions& actions, QMainWindow& window)
    : QObject(&window),
      Dock(new QDockWidget(QString::fromUtf8("Найдено"), &window)),
      document_(document),
      files_(files),
      folder_(folder),
      actions_(actions),
      window_(window),
      places_(new ::FoundPlaces(this)) {
  // The window's saved state finds a dock by its object name; under another name the saved place
  // would be lost.
  Dock->setObjectName(QStringLiteral("FoundDock"));
  window.addDockWidget(Qt::BottomDockWidgetArea, Dock);
  Dock->hide();
  // Found returns the existing view when there is one, so an earlier call to it leaves nothing to
  // do here.
  MakeContentsOnFirstShow(*Dock, [this] { Found(); });
  ConnectHandler(actions.find, &QAction::triggered, this, &FindPanel::ShowFind);
  ConnectHandler(actions.replace, &QAction::triggered, this, &FindPanel::ShowReplace);
  ConnectHandler(actions.undoReplaceAll, &QAction::triggered, this, &FindPanel::UndoReplaceAll);
  // Any other step of the open module's history, or another module, and the replace there is
  // the author's to take back with Отменить.
  connect(&document_.History(), &QUndoStack::indexChanged, this,
          [this] { openReplaceOnTop_ = false; });
  connect(&document_, &ModuleDocument::Reset, this, [this] { openReplaceOnTop_ = false; });
}

QTreeView& FindPanel::Found() {
  if (foundView_ != nullptr) return *foundView_;
  foundView_ = new QTreeView(Dock);
  foundView_->setObjectName(QStringLiteral("Found"));
  foundView_->setModel(places_);
  foundView_->setRootIsDecorated(false);
  foundView_->setUniformRowHeights(true);
  foundView_->header()->setStretchLastSection(true);
  foundView_->setColumnWidth(0, 110);
  foundView_->setColumnWidth(1, 60);
  connect(foundView_, &QTreeView::doubleClicked, this,
          [this](const QModelIndex& index) { Guarded([&] { Choose(index.row()); }); });
  SetContents(*Dock, *foundView_);
  return *foundView_;
}

TfrmFind& FindPanel::FindWindow() {
  if (frmFind == nullptr) {
    frmFind = new TfrmFind(&window_);
    ConnectHandler(frmFind, &TfrmFind::FindAllClicked, this, &FindPanel::FindAll);
    ConnectHandler(frmFind, &TfrmFind::ReplaceAllClicked, this, &FindPanel::ReplaceAll);
  }
  return *frmFind;
}

void FindPanel::ShowFind() {
  FindWindow().ShowFor(false);
}

void FindPanel::ShowReplace() {
  FindWindow().ShowFor(true);
}

std::string FindPanel::OpenModuleName() const {
  const fs::path& open = document_.FileName();
  const std::string name = module_search::ScriptName(folder_, open);
  if (!name.empty()) return name;
  return open.empty() ? std::string(ModuleDocument::kUnnamed) : paths::Display(open.stem());
}

module_search::Found FindPanel::FoundInOthers(std::vector<module_search::Place>& places,
                                              module_search::Found earlier) const {
  std::vector<module_list::Module> others =
      module_list::List(folder_, settings::Language(folder_)).modules;
  // The open module is searched in its table, which may hold unsaved edits; searching its file as
  // well would list its places twice.
  std::erase_if(others, [this](const module_list::Module& module) {
    return SameFile(module.file, document_.FileName());
  });
  return module_search::InModules(others, frmFind->Pattern(), frmFind->Options(), places,
                                  std::move(earlier));
}

std::vector<module_search::Place> FindPanel::PlacesInOpen() const {
  return module_search::InTable(document_.Table(), frmFind->Pattern(), frmFind->Options(),
                                document_.FileName(), OpenModuleName());
}

std::vector<module_search::Place> FindPanel::FindPlaces(bool allModules) {
  std::vector<module_search::Place> places = PlacesInOpen();
  // A find in the open module alone empties found_, leaving a later replace in all modules no
  // earlier results to reuse.
  found_ = allModules ? FoundInOthers(places) : module_search::Found{};
  return places;
}

const std::vector<module_search::Place>& FindPanel::Places() const {
  return places_->Places();
}

void FindPanel::ShowPlaces(std::vector<module_search::Place> places) {
  // The model exists without the view, so it can be filled before the first show of the dock
  // creates the view.
  places_->Show(std::move(places));
  Dock->show();
  Dock->raise();
}

void FindPanel::FindAll() {
  ShowPlaces(FindPlaces(frmFind->InAllModules()));
}

// The open module changes as one step of its history; the others, after the question, each
// through one save of its file. The places listed are those that are left.
void FindPanel::ReplaceAll() {
  const TfrmFind& find = *frmFind;
  if (find.Pattern().empty()) return;
  std::vector<module_search::Place> leftInOthers;
  // The other modules go first: a cancel or an error there leaves the open module unchanged.
  if (find.InAllModules() && !ReplaceInOtherModules(leftInOthers)) return;
  int count = 0;
  ModuleTable::Rows rows = module_search::Replaced(document_.Table(), find.Pattern(),
                                                   find.Replacement(), find.Options(), count);
  if (count > 0) {
    document_.Change(Filled(kReplaceStep, {find.Pattern()}), std::move(rows),
                     document_.Table().RowCount());
    // Set after Change, because the new history step moves the index and the handler connected in
    // the constructor clears the flag. It stays false for a replace in the open module alone,
    // which ordinary undo takes back.
    openReplaceOnTop_ = find.InAllModules();
  }
  // Searched again after the change, since a replacement may contain the pattern: replacing "a"
  // with "aa" still leaves places to list.
  std::vector<module_search::Place> places = PlacesInOpen();
  places.insert(places.end(), std::make_move_iterator(leftInOthers.begin()),
                std::make_move_iterator(leftInOthers.end()));
  ShowPlaces(std::move(places));
}

// The places of the last Найти все are replaced, without a second search: only a module file
// changed since that find is searched again. False when the author cancels; Left is told the
// places that the replacements brought. A module that cannot be written stops the replace: the
// modules written before it stay written, to be taken back together. The folders are synced once,
// after the last module.
bool FindPanel::ReplaceInOtherModules(std::vector<module_search::Place>& left) {
  const TfrmFind& find = *frmFind;
  // The places of the files searched again are not listed: a replace lists what it leaves.
  std::vector<module_search::Place> unlisted;
  found_ = FoundInOthers(unlisted, std::move(found_));
  const std::size_t inOpen = PlacesInOpen().size();
  std::size_t places = inOpen;
  // With 2 places in the open module and 3, 0 and 1 in the other files, the question speaks of 6
  // places in 3 modules.
  std::size_t modules = inOpen > 0 ? 1 : 0;
  for (const module_search::FileFound& file : found_.files) {
    places += file.places;
    if (file.places > 0) ++modules;
  }
  // True, not a cancel: ReplaceAll goes on and shows an empty list. The records of the previous
  // replace are kept.
  if (places == 0) return true;
  const std::string question =
      Filled(kReplaceQuestion, {IntToText(static_cast<std::int32_t>(places)),
                                IntToText(static_cast<std::int32_t>(modules))});
  // The answer is the index of the button, so 0 is kReplace and any other answer cancels.
  if (services().Ask({question, std::string(kReplace)},
                     {std::string(kReplace), std::string(kCancel)}) != 0) {
    return false;
  }
  std::vector<module_search::Written> written;
  save_file::FolderSyncs syncs;
  for (module_search::FileFound& file : found_.files) {
    if (file.places == 0) continue;
    try {
      // Asked again, the replace is done anew in the file as the other program left it.
      std::optional<module_search::Replacement> done;
      SavedAsking([&](Overwrite) {
        done = module_search::ReplaceInFile(folder_, file.file, find.Pattern(), find.Replacement(),
                                            find.Options(), file.module, &syncs);
      });
      // Brings the entry in found_ up to date with the file just written, so that the next replace
      // need not take it for changed. The status is read from done before its record is moved away
      // below.
      file.places = done ? done->left.size() : 0;
      file.status = done ? files::StatusPart(done->written.after) : files::StatusOf(file.file);
      if (!done) continue;
      written.push_back(std::move(done->written));
      left.insert(left.end(), std::make_move_iterator(done->left.begin()),
                  std::make_move_iterator(done->left.end()));
    } catch (const std::exception& error) {
      // Composed before KeepReplaced takes the records, which NamesOf still needs here.
      const std::string message =
          Filled(written.empty() ? kStoppedBeforeAny : kStopped, {error.what(), NamesOf(written)});
      KeepReplaced(std::move(written));
      // FindPlaces replaces found_, whose files this loop is walking, so the loop must not
      // continue afterwards; the throw below leaves it, and also keeps ReplaceAll from changing
      // the open module.
      ShowPlaces(FindPlaces(true));
      throw Error(message);
    }
  }
  // Runs even when nothing was written, as when only the open module had matches; the records of
  // an earlier replace are then dropped.
  KeepReplaced(std::move(written));
  return true;
}

std::string FindPanel::NamesOf(const std::vector<module_search::Written>& written) const {
  std::string names;
  for (const module_search::Written& file : written) {
    names += std::string(names.empty() ? "«"_cp : ", «"_cp) + ModuleName(file.file);
    names += "»"_cp;
  }
  return names;
}

std::string FindPanel::ModuleName(const fs::path& file) const {
  const std::string name = module_search::ScriptName(folder_, file);
  return name.empty() ? paths::Display(file.stem()) : name;
}

// The new records take the place of the old, so only the latest replace can be taken back. The
// flag is cleared here and set again by ReplaceAll once the open module has changed.
void FindPanel::KeepReplaced(std::vector<module_search::Written> written) {
  Q_EMIT ModulesWritten();
  replaced_ = std::move(written);
  openReplaceOnTop_ = false;
}

// Each module as it was before the replace, unless another hand changed it since; the open
// module's own replace is taken back with it while it is still the last step of its history.
void FindPanel::UndoReplaceAll() {
  // Must come before KeepReplaced, which clears the flag.
  if (openReplaceOnTop_) document_.History().undo();
  // Taken out of the member first, so that a second call finds nothing to restore.
  const std::vector<module_search::Written> replaced = std::exchange(replaced_, {});
  KeepReplaced({});
  std::vector<module_search::Written> changed;
  bool openRestored = false;
  save_file::FolderSyncs syncs;
  for (const module_search::Written& file : replaced) {
    if (!module_search::TakeBack(file, &syncs)) {
      changed.push_back(file);
      continue;
    }
    openRestored = openRestored || SameFile(file.file, document_.FileName());
  }
  // The open module's file can be among the restored ones, for instance when the author has opened
  // another module since the replace. It is then loaded again, unless the document has unsaved
  // changes.
  if (openRestored && !document_.Modified()) files_.Open(document_.FileName());
  if (frmFind != nullptr && !frmFind->Pattern().empty()) {
    ShowPlaces(FindPlaces(frmFind->InAllModules()));
  }
  if (!changed.empty()) services().ShowMessage(Filled(kChangedSince, {NamesOf(changed)}));
}

void FindPanel::Choose(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= Places().size()) return;
  // A copy, so that the row stays valid whatever opening the file does to the list.
  const module_search::Place place = Places()[static_cast<std::size_t>(index)];
  // An open module that was never saved gives its places an empty file, which SameFile would not
  // match.
  const bool open = place.file.empty() || SameFile(place.file, document_.FileName());
  if (!open) {
    if (!files_.MayLeave()) return;
    files_.Open(place.file);
  }
  // Sent after the module is open, since the row counts within that module.
  Q_EMIT RowChosen(place.row);
}

void FindPanel::UpdateActions() {
  // The flag matters alone when only the open module had matches: replaced_ is then empty, yet
  // there is a step to take back.
  actions_.undoReplaceAll->setEnabled(!replaced_.empty() || openReplaceOnTop_);
}
