/*
 * Ties the campaign menu's actions to the script document and to the panel in the dock. A command
 * takes the current line from the panel, changes the document, and where the line lives on,
 * selects it at its new place. The panel is made late, by the dock's first show or by the first
 * command that needs it, and is filled from the script's lines and the findings kept from the last
 * Show. Choices made on the panel leave as ModuleChosen, and a reload of the script as Reloaded,
 * for others to act on.
 */
#include "editor/CampaignActions.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QUndoStack>

#include "editor/CampaignDocument.h"
#include "editor/CampaignPanel.h"
#include "editor/DockContents.h"
#include "editor/ModuleDocument.h"
#include "editor/ModuleSearch.h"
#include "engine/Settings.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOutsideModules =
    "Модуль лежит не в папке модулей modules/%s: кампания его не найдёт. Сохраните его туда."_cp;
constexpr std::string_view kScriptChanged =
    "Сценарий кампании init.txt изменён другой программой. Загрузить заново?"_cp;
constexpr std::string_view kScriptChangedUnsaved =
    "Сценарий кампании init.txt изменён другой программой. Загрузить заново? Несохранённые "
    "изменения кампании пропадут."_cp;
constexpr std::string_view kReloadScript = "Загрузить заново"_cp;
constexpr std::string_view kKeepScript = "Оставить мой"_cp;

}  // namespace

// The window owns this object, and this object owns the script. Script must stay declared before
// UndoAction and RedoAction, whose initializers take its history.
CampaignActions::CampaignActions(ModuleDocument& document, const GameFolder& folder,
                                 const Actions& actions, QMainWindow& window)
    : QObject(&window),
      Script(new CampaignDocument(this)),
      Dock(new QDockWidget(QString::fromUtf8("Кампания"), &window)),
      UndoAction(Script->History().createUndoAction(&window, QString::fromUtf8("Отменить"))),
      RedoAction(Script->History().createRedoAction(&window, QString::fromUtf8("Повторить"))),
      document_(document),
      folder_(folder),
      window_(window) {
  // QMainWindow saves and restores a dock's place by its object name, so changing the name loses
  // the place saved under it.
  Dock->setObjectName(QStringLiteral("CampaignDock"));
  window.addDockWidget(Qt::LeftDockWidgetArea, Dock);
  Dock->hide();
  MakeContentsOnFirstShow(*Dock, [this] { Panel(); });
  UndoAction->setObjectName(QStringLiteral("actCampaignUndo"));
  RedoAction->setObjectName(QStringLiteral("actCampaignRedo"));
  ConnectHandler(actions.show, &QAction::triggered, this, &CampaignActions::ShowDock);
  // The signal also tells of a dock covered by another tab, which is not hidden, so isHidden is
  // asked instead and the action stays checked. Changes while the window itself is not visible are
  // passed over. setChecked does not emit triggered, so ShowDock is not called back from here.
  connect(Dock, &QDockWidget::visibilityChanged, this, [this, show = actions.show] {
    if (window_.isVisible()) show->setChecked(!Dock->isHidden());
  });
  const std::pair<QAction*, void (CampaignActions::*)()> handlers[] = {
      {actions.add, &CampaignActions::Add},
      {actions.up, &CampaignActions::MoveUp},
      {actions.down, &CampaignActions::MoveDown},
      {actions.remove, &CampaignActions::Remove},
  };
  for (const auto& [action, handler] : handlers) {
    ConnectHandler(action, &QAction::triggered, this, handler);
  }
  ConnectHandler(Script, &CampaignDocument::ChangedElsewhere, this, &CampaignActions::OfferReload);
  try {
    Script->Load(folder_.ScriptPath());
  } catch (const std::exception&) {
    // A script that cannot be read shows as none; saving the panel's lines is then refused too.
  }
}

// Listed as soon as it is made, before the first check adds its findings: a panel restored shown
// is never empty.
CampaignPanel& CampaignActions::Panel() {
  if (panel_ != nullptr) return *panel_;
  panel_ = new CampaignPanel(Dock);
  panel_->setObjectName(QStringLiteral("Campaign"));
  ConnectHandler(panel_, &CampaignPanel::LineChosen, this, &CampaignActions::LineChosen);
  ConnectHandler(panel_, &CampaignPanel::UnusedChosen, this, &CampaignActions::UnusedChosen);
  // ShowOnPanel uses panel_ directly, so the pointer has to be set before this call.
  ShowOnPanel();
  SetContents(*Dock, *panel_);
  return *panel_;
}

std::string CampaignActions::Language() const {
  return settings::Language(folder_);
}

void CampaignActions::ShowDock(bool shown) {
  Dock->setVisible(shown);
  if (shown) Dock->raise();
}

// Listed only where it can be seen: the panel reads every module's file.
void CampaignActions::Show(const std::vector<check::Finding>& findings) {
  // Kept even when there is no panel yet: Panel() lists them once it makes one.
  findings_ = findings;
  if (panel_ != nullptr) ShowOnPanel();
}

void CampaignActions::ShowOnPanel() {
  panel_->Show(folder_, Script->Lines(), Language(), findings_);
}

void CampaignActions::Add() {
  const std::string name = module_search::ScriptName(folder_, document_.FileName());
  if (name.empty()) {
    std::string text(kOutsideModules);
    // The text must keep its "%s": without it find returns npos and replace throws. With the
    // language "ru" the message names modules/ru.
    text.replace(text.find("%s"), 2, Language());
    services().ShowMessage({text, std::string("Добавить в кампанию"_cp)});
    return;
  }
  Script->Append("*" + name);
  // The new line is the last one: appended to four lines, it has index 4.
  Panel().SetCurrentLine(Script->Lines().size() - 1);
}

void CampaignActions::MoveUp() {
  if (const auto line = Panel().CurrentLine(); line && *line > 0) {
    Script->MoveUp(*line);
    // The selection follows the line, so repeating the command carries the same line further: from
    // 3 to 2, then to 1.
    Panel().SetCurrentLine(*line - 1);
  }
}

void CampaignActions::MoveDown() {
  if (const auto line = Panel().CurrentLine()) {
    Script->MoveDown(*line);
    Panel().SetCurrentLine(*line + 1);
  }
}

void CampaignActions::Remove() {
  if (const auto line = Panel().CurrentLine()) Script->Remove(*line);
}

// Asked only where the author sees the editor, as for the module; unsaved lines of the panel
// are lost by loading, so the question says so.
void CampaignActions::OfferReload() {
  if (!window_.isVisible()) return;
  const std::string question(Script->Modified() ? kScriptChangedUnsaved : kScriptChanged);
  const std::size_t reply = services().Ask({question, std::string("Кампания изменена"_cp)},
                                           {std::string(kReloadScript), std::string(kKeepScript)});
  // Reply 0 is the first button, which loads again; any other reply keeps the script as it is
  // here.
  if (reply != 0) return;
  // Load takes its path by value, so the document's own path is copied before Load assigns it
  // anew.
  Script->Load(Script->File());
  Q_EMIT Reloaded();
}

void CampaignActions::LineChosen(int line) {
  const auto& items = Panel().Items();
  if (line < 0 || static_cast<std::size_t>(line) >= items.size()) return;
  const CampaignPanel::Item& item = items[static_cast<std::size_t>(line)];
  // A line without a name leads nowhere unless it is a module line; such a line is passed on even
  // with an empty name.
  if (item.name.empty() && item.kind != script_line::Line::kModule) return;
  Q_EMIT ModuleChosen(item.name);
}

void CampaignActions::UnusedChosen(int index) {
  const auto& unused = Panel().Unused();
  if (index >= 0 && static_cast<std::size_t>(index) < unused.size()) {
    Q_EMIT ModuleChosen(unused[static_cast<std::size_t>(index)]);
  }
}
