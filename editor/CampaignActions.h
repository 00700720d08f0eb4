#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "check/Findings.h"
#include "platform/GameFolder.h"

class CampaignDocument;
class CampaignPanel;
class ModuleDocument;
class QAction;
class QDockWidget;
class QMainWindow;

// The campaign script in the editor: its lines in a dock of the window (Кампания), with the
// commands that add the open module, move and remove lines, each a step of the script's own
// history, and the question when another program changes the script.
class CampaignActions : public QObject {
  Q_OBJECT

 public:
  // The form's actions, each connected to its command.
  struct Actions {
    QAction* show;
    QAction* add;
    QAction* up;
    QAction* down;
    QAction* remove;
  };

  // The dock is added to Window; the script is read from the game folder. The document and the
  // folder must outlive it.
  CampaignActions(ModuleDocument& document, const GameFolder& folder, const Actions& actions,
                  QMainWindow& window);

  // The script and its modules with what the checks found of them.
  void Show(const std::vector<check::Finding>& findings);

  // The open module's line, "*" and its name, at the end of the script.
  void Add();
  void MoveUp();
  void MoveDown();
  void Remove();

  CampaignDocument* Script;
  QDockWidget* Dock;
  // The dock's lines, made when the dock is first shown or when asked for.
  CampaignPanel& Panel();
  // The script's own Отменить and Повторить, for the Кампания menu.
  QAction* UndoAction;
  QAction* RedoAction;

 Q_SIGNALS:
  // A double click on a line of the script or on a module outside the campaign: its module.
  void ModuleChosen(const std::string& name);
  // The script was read again: what the checks found of it is old.
  void Reloaded();

 private:
  void ShowDock(bool shown);
  void ShowOnPanel();
  void OfferReload();
  void LineChosen(int line);
  void UnusedChosen(int index);
  std::string Language() const;

  ModuleDocument& document_;
  const GameFolder& folder_;
  QMainWindow& window_;
  CampaignPanel* panel_ = nullptr;
  // What the checks found last, for the panel made after them.
  std::vector<check::Finding> findings_;
};
