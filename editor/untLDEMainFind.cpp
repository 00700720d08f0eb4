// The editor window's find and replace: in the open module, or in every module of the language
// folder, the places found listed in a dock of their own.
#include <QDockWidget>
#include <QHeaderView>
#include <QTreeView>

#include "editor/FoundPlaces.h"
#include "editor/ModuleDocument.h"
#include "editor/ModuleSearch.h"
#include "editor/untFind.h"
#include "editor/untLDEMain.h"
#include "engine/ModuleList.h"
#include "engine/Settings.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "texts/verdax.h"

namespace {

namespace fs = std::filesystem;

// Names the step in the open module's history; the "%s" is the text searched for.
constexpr std::string_view kReplaceStep = "замена «%s»"_cp;
// The first mark takes the number of places, the second the number of modules they are in.
constexpr std::string_view kReplaceQuestion =
    "Заменить все совпадения (%1) в модулях (%2)? Другие модули будут сразу записаны в свои "
    "файлы."_cp;
constexpr std::string_view kReplace = "Заменить"_cp;
constexpr std::string_view kCancel = "Отмена"_cp;
constexpr std::string_view kUnnamed = "(новый модуль)"_cp;

// An empty path equals nothing, not even another empty one, since a module not yet saved has no
// file. Other paths are compared after links and dots are resolved, so two spellings of one file
// match; the error code keeps the comparison from throwing.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return !a.empty() && !b.empty() &&
         fs::weakly_canonical(a, error) == fs::weakly_canonical(b, error);
}

std::string Filled(std::string_view pattern, std::initializer_list<std::string> values) {
  std::string text(pattern);
  int n = 1;
  for (const std::string& value : values) {
    // A single value goes to "%s", several go to "%1", "%2" and so on in their order. With the
    // values 12 and 3, kReplaceQuestion asks about 12 places in 3 modules. Only the first
    // occurrence of a mark is filled, and a mark that is absent is skipped.
    const std::string mark = values.size() == 1 ? "%s" : "%" + std::to_string(n++);
    if (const std::size_t at = text.find(mark); at != std::string::npos) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

}  // namespace

void TfrmLDEMain::SetUpFind() {
  FoundDock = new QDockWidget(QString::fromUtf8("Найдено"), this);
  FoundDock->setObjectName(QStringLiteral("FoundDock"));
  // The leading "::" is needed: inside this class the plain name means the member function
  // FoundPlaces().
  places_ = new ::FoundPlaces(this);
  Found = new QTreeView(FoundDock);
  Found->setObjectName(QStringLiteral("Found"));
  Found->setModel(places_);
  Found->setRootIsDecorated(false);
  Found->setUniformRowHeights(true);
  Found->header()->setStretchLastSection(true);
  Found->setColumnWidth(0, 110);
  Found->setColumnWidth(1, 60);
  FoundDock->setWidget(Found);
  addDockWidget(Qt::BottomDockWidgetArea, FoundDock);
  FoundDock->hide();
  ConnectHandler(actFind, &QAction::triggered, this, &TfrmLDEMain::actFindExecute);
  ConnectHandler(actReplace, &QAction::triggered, this, &TfrmLDEMain::actReplaceExecute);
  // The row in the list is also the index into FoundPlaces(), which FoundChosen relies on.
  connect(Found, &QTreeView::doubleClicked, this,
          [this](const QModelIndex& index) { Guarded([&] { FoundChosen(index.row()); }); });
}

// Made at the first call and reused after it. FindPlaces and the two click handlers use frmFind
// without a test, so they may run only once this has been called; the handlers are reached by that
// window's own signals.
TfrmFind& TfrmLDEMain::FindWindow() {
  if (frmFind == nullptr) {
    frmFind = new TfrmFind(this);
    ConnectHandler(frmFind, &TfrmFind::FindAllClicked, this, &TfrmLDEMain::FindAllClick);
    ConnectHandler(frmFind, &TfrmFind::ReplaceAllClicked, this, &TfrmLDEMain::ReplaceAllClick);
  }
  return *frmFind;
}

void TfrmLDEMain::actFindExecute() {
  FindWindow().ShowFor(false);
}

void TfrmLDEMain::actReplaceExecute() {
  FindWindow().ShowFor(true);
}

std::vector<module_search::Place> TfrmLDEMain::FindPlaces(bool allModules) const {
  const TfrmFind& find = *frmFind;
  const fs::path& open = document_.FileName();
  // The places are labelled with the name the campaign script would use, else with the file's name
  // without its extension, and for a module never saved with kUnnamed.
  std::string openName = module_search::ScriptName(folder_, open);
  if (openName.empty())
    openName = open.empty() ? std::string(kUnnamed) : paths::Display(open.stem());
  // The open module is searched in its table, so unsaved changes are found too. That is why its
  // file is skipped in the loop below: its places would be listed twice, perhaps with old text.
  std::vector<module_search::Place> places =
      module_search::InTable(document_.Table(), find.Pattern(), find.Options(), open, openName);
  if (!allModules) return places;
  for (const module_list::Module& module : module_list::List(folder_, Language()).modules) {
    if (SameFile(module.file, open)) continue;
    std::vector<module_search::Place> more =
        module_search::InFile(module.file, find.Pattern(), find.Options(), module.name);
    places.insert(places.end(), std::make_move_iterator(more.begin()),
                  std::make_move_iterator(more.end()));
  }
  return places;
}

const std::vector<module_search::Place>& TfrmLDEMain::FoundPlaces() const {
  return places_->Places();
}

void TfrmLDEMain::ShowPlaces(std::vector<module_search::Place> places) {
  places_->Show(std::move(places));
  FoundDock->show();
  FoundDock->raise();
}

void TfrmLDEMain::FindAllClick() {
  ShowPlaces(FindPlaces(frmFind->InAllModules()));
}

// The open module changes as one step of its history; the others, after the question, each
// through one save of its file.
void TfrmLDEMain::ReplaceAllClick() {
  const TfrmFind& find = *frmFind;
  if (find.Pattern().empty()) return;
  std::vector<module_search::Place> places = FindPlaces(find.InAllModules());
  if (find.InAllModules()) {
    std::vector<fs::path> modules;
    for (const module_search::Place& place : places) {
      // Comparing with the last path is enough, because FindPlaces adds its places module by
      // module: places in A, A and B give two modules. The test for an empty list lets an unsaved
      // open module, whose path is empty, be counted as well.
      if (modules.empty() || modules.back() != place.file) modules.push_back(place.file);
    }
    if (places.empty()) {
      ShowPlaces({});
      return;
    }
    const std::string question =
        Filled(kReplaceQuestion, {IntToText(static_cast<std::int32_t>(places.size())),
                                  IntToText(static_cast<std::int32_t>(modules.size()))});
    // Reply 0 is the replace button. Any other reply returns before a file or the table has been
    // touched.
    if (services().Ask({question, std::string("Заменить"_cp)},
                       {std::string(kReplace), std::string(kCancel)}) != 0) {
      return;
    }
    for (const fs::path& file : modules) {
      // The open module is left out here, since its change goes through the table below and can be
      // undone there.
      if (!file.empty() && !SameFile(file, document_.FileName())) {
        // Asked again, the replace is done anew in the file as the other program left it.
        SavedAsking([&](Overwrite) {
          module_search::ReplaceInFile(file, find.Pattern(), find.Replacement(), find.Options());
        });
      }
    }
  }
  int count = 0;
  ModuleTable::Rows rows = module_search::Replaced(document_.Table(), find.Pattern(),
                                                   find.Replacement(), find.Options(), count);
  // Without a match no step is added, so the history gets no entry that undoes nothing.
  if (count > 0) {
    document_.Change(Filled(kReplaceStep, {find.Pattern()}), std::move(rows),
                     document_.Table().RowCount());
  }
  // These places were gathered before the replacing; a search made now could miss the very rows
  // that were changed.
  ShowPlaces(std::move(places));
}

void TfrmLDEMain::FoundChosen(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= FoundPlaces().size()) return;
  // A copy, so the file and row stay valid even if opening the module alters the list.
  const module_search::Place place = FoundPlaces()[static_cast<std::size_t>(index)];
  // An empty path stands for the open module before its first save.
  const bool open = place.file.empty() || SameFile(place.file, document_.FileName());
  if (!open) {
    // When the author chooses to stay, nothing is opened and no row is selected.
    if (!MayLeaveModule()) return;
    OpenModule(place.file);
  }
  SelectRow(place.row);
}
