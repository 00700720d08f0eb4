#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "editor/ModuleSearch.h"
#include "platform/GameFolder.h"

class FoundPlaces;
class ModuleDocument;
class ModuleFiles;
class QAction;
class QDockWidget;
class QMainWindow;
class QTreeView;
class TfrmFind;

// Find and replace over the modules, with the places found in a dock of the editor window
// («Найдено»): in the open module, whose replace is one step of its history, or in every module
// of the language folder, each other module written at once after a question and taken back
// together by «Отменить замену во всех модулях».
class FindPanel : public QObject {
  Q_OBJECT

 public:
  // The form's actions of find, replace and its undo, each connected to its command.
  struct Actions {
    QAction* find;
    QAction* replace;
    QAction* undoReplaceAll;
  };

  // The dock is added to Window. The document, the files and the folder must outlive the panel.
  FindPanel(ModuleDocument& document, ModuleFiles& files, const GameFolder& folder,
            const Actions& actions, QMainWindow& window);

  // The find window, with the focus on the text to find or on its replacement.
  void ShowFind();
  void ShowReplace();
  TfrmFind& FindWindow();
  void FindAll();
  // In the open module as one step of its history; in all modules after a question, each other
  // module saved at once.
  void ReplaceAll();
  // The other modules the last replace in all modules wrote given back their bytes, those that
  // nobody changed since; the others are named. The open module's replace goes with them while
  // it is the last step of its history.
  void UndoReplaceAll();
  // A place found: its module opened when it is another, after the question about unsaved
  // changes, and its row chosen.
  void Choose(int index);
  const std::vector<module_search::Place>& Places() const;

  // Undo of a replace in all modules while there is one to take back.
  void UpdateActions();

  QDockWidget* Dock;
  // The places in the dock, made when the dock is first shown or when asked for.
  QTreeView& Found();

 Q_SIGNALS:
  // The row of a place chosen in the open module.
  void RowChosen(int row);
  // Other modules' files were written by a replace in all modules or by its undo.
  void ModulesWritten();

 private:
  // The places in the open module, and with AllModules in the others, the last find of them kept.
  std::vector<module_search::Place> FindPlaces(bool allModules);
  // The places in the open module as its table stands.
  std::vector<module_search::Place> PlacesInOpen() const;
  // The find window's text in the modules besides the open one, the places of the files read
  // added to Places; each file Earlier keeps as it was is taken from it.
  module_search::Found FoundInOthers(std::vector<module_search::Place>& places,
                                     module_search::Found earlier = {}) const;
  // cp1251: the open module's name in the places found.
  std::string OpenModuleName() const;
  bool ReplaceInOtherModules(std::vector<module_search::Place>& left);
  void KeepReplaced(std::vector<module_search::Written> written);
  std::string ModuleName(const std::filesystem::path& file) const;
  // «a», «b»
  std::string NamesOf(const std::vector<module_search::Written>& written) const;
  void ShowPlaces(std::vector<module_search::Place> places);

  ModuleDocument& document_;
  ModuleFiles& files_;
  const GameFolder& folder_;
  Actions actions_;
  QMainWindow& window_;
  TfrmFind* frmFind = nullptr;
  ::FoundPlaces* places_;
  QTreeView* foundView_ = nullptr;
  // What the last replace in all modules wrote into the other modules' files.
  std::vector<module_search::Written> replaced_;
  // The last find in the modules besides the open one.
  module_search::Found found_;
  bool openReplaceOnTop_ = false;
};
