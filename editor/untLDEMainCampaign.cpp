// The editor window's campaign dock: the script of the campaign with the modules it plays.
#include <QApplication>
#include <QDockWidget>
#include <QTabWidget>
#include <QUndoGroup>
#include <QUndoStack>

#include "editor/CampaignDocument.h"
#include "editor/CampaignMapView.h"
#include "editor/CampaignPanel.h"
#include "editor/ModuleChecks.h"
#include "editor/ModuleDocument.h"
#include "editor/ModuleFiles.h"
#include "editor/ModuleSearch.h"
#include "editor/PlaythroughPanel.h"
#include "editor/PlaythroughRun.h"
#include "editor/untLDEMain.h"
#include "engine/Settings.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace {

namespace fs = std::filesystem;

// The "%s" is the language folder's name, which actAddToCampaignExecute fills in before showing
// the message.
constexpr std::string_view kOutsideModules =
    "Модуль лежит не в папке модулей modules/%s: кампания его не найдёт. Сохраните его туда."_cp;
constexpr std::string_view kScriptChanged =
    "Сценарий кампании init.txt изменён другой программой. Загрузить заново?"_cp;
// Asked in place of kScriptChanged when the script has unsaved changes, which loading would lose.
constexpr std::string_view kScriptChangedUnsaved =
    "Сценарий кампании init.txt изменён другой программой. Загрузить заново? Несохранённые "
    "изменения кампании пропадут."_cp;
// Offered first in CampaignChangedElsewhere, so its reply is 0, the only reply that loads the
// script again.
constexpr std::string_view kReloadScript = "Загрузить заново"_cp;
constexpr std::string_view kKeepScript = "Оставить мой"_cp;

}  // namespace

// Needs the form's actions, the N6 menu and Histories to exist already. The script is loaded last,
// after the handlers are connected, so that a change reported during the load reaches
// ShowCampaign.
void TfrmLDEMain::SetUpCampaign() {
  CampaignScript = new CampaignDocument(this);
  CampaignDock = new QDockWidget(QString::fromUtf8("Кампания"), this);
  CampaignDock->setObjectName(QStringLiteral("CampaignDock"));
  Campaign = new CampaignPanel(CampaignDock);
  Campaign->setObjectName(QStringLiteral("Campaign"));
  CampaignDock->setWidget(Campaign);
  addDockWidget(Qt::LeftDockWidgetArea, CampaignDock);
  CampaignDock->hide();
  ConnectHandler(actShowCampaign, &QAction::triggered, this, &TfrmLDEMain::actShowCampaignExecute);
  connect(CampaignDock, &QDockWidget::visibilityChanged, this, [this] {
    // Visibility also changes when the whole window is hidden or another tab covers the dock. The
    // check mark is left alone in the first case, and in the second isHidden() keeps it set,
    // because a covered dock is still open.
    if (isVisible()) actShowCampaign->setChecked(!CampaignDock->isHidden());
  });
  ConnectHandler(Campaign, &CampaignPanel::LineChosen, this, &TfrmLDEMain::CampaignLineChosen);
  ConnectHandler(Campaign, &CampaignPanel::UnusedChosen, this, &TfrmLDEMain::CampaignUnusedChosen);
  ConnectHandler(CampaignScript, &CampaignDocument::Changed, this, &TfrmLDEMain::ShowCampaign);
  ConnectHandler(CampaignScript, &CampaignDocument::ChangedElsewhere, this,
                 &TfrmLDEMain::CampaignChangedElsewhere);

  // Made from the campaign's own stack, these two act on the campaign wherever the focus is,
  // unlike the commands that follow Histories. Qt enables and disables them as the stack changes.
  actCampaignUndo = CampaignScript->History().createUndoAction(this, QString::fromUtf8("Отменить"));
  actCampaignUndo->setObjectName(QStringLiteral("actCampaignUndo"));
  actCampaignRedo =
      CampaignScript->History().createRedoAction(this, QString::fromUtf8("Повторить"));
  actCampaignRedo->setObjectName(QStringLiteral("actCampaignRedo"));
  N6->insertActions(actSaveCampaign, {actCampaignUndo, actCampaignRedo});
  Histories->addStack(&CampaignScript->History());
  // The widget that gains the focus is passed on; it is null when the focus leaves the program's
  // windows.
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { Guarded([&] { FollowFocus(now); }); });
  // These handlers take no argument, so one loop connects them. actShowCampaign is connected apart
  // because its handler needs the checked state.
  const std::pair<QAction*, void (TfrmLDEMain::*)()> handlers[] = {
      {actAddToCampaign, &TfrmLDEMain::actAddToCampaignExecute},
      {actCampaignUp, &TfrmLDEMain::actCampaignUpExecute},
      {actCampaignDown, &TfrmLDEMain::actCampaignDownExecute},
      {actCampaignRemove, &TfrmLDEMain::actCampaignRemoveExecute},
  };
  for (const auto& [action, handler] : handlers)
    ConnectHandler(action, &QAction::triggered, this, handler);

  try {
    CampaignScript->Load(folder_.ScriptPath());
  } catch (const std::exception&) {
    // A script that cannot be read shows as none; saving the panel's lines is then refused too.
  }
}

void TfrmLDEMain::actShowCampaignExecute(bool shown) {
  CampaignDock->setVisible(shown);
  // Showing is not enough for a dock that shares its place with others as tabs: it could stay
  // behind another one.
  if (shown) CampaignDock->raise();
}

void TfrmLDEMain::ShowCampaign() {
  // A copy, because the module's findings are appended to it; the checker's own list must stay the
  // campaign's alone.
  std::vector<check::Finding> findings = Checks->CampaignFindings();
  findings.insert(findings.end(), Checks->ModuleFindings().begin(), Checks->ModuleFindings().end());
  Campaign->Show(folder_, CampaignScript->Lines(), Language(), findings);
  ShowCampaignMap();
}

// Drawn only where it is seen: the map reads every module's file when one has changed.
void TfrmLDEMain::ShowCampaignMap() {
  // Tab 1 holds the campaign map. While another tab is chosen or the dock is closed, a change
  // costs no drawing here.
  if (MapTabs->currentIndex() == 1 && !MapDock->isHidden()) DrawCampaignMap();
}

void TfrmLDEMain::DrawCampaignMap() {
  std::vector<check::Finding> findings = Checks->CampaignFindings();
  findings.insert(findings.end(), Checks->ModuleFindings().begin(), Checks->ModuleFindings().end());
  // The files are read again only when one of them changed: the findings change at every edit.
  if (std::string stamp = campaign_map::FilesStamp(folder_); stamp != campaignStamp_) {
    // The stamp was taken before this read and is stored after it. A file changed during the read
    // gives another stamp next time, and a read that throws leaves the old stamp, so in both cases
    // the next drawing reads again.
    campaignRead_ = campaign_map::Read(folder_);
    campaignStamp_ = std::move(stamp);
  }
  // The counts go into a copy, which is then moved into the view. Counted into campaignRead_
  // itself, those of one drawing would still be there at the next.
  campaign_map::Graph graph = campaignRead_;
  campaign_map::Count(graph, findings);
  // Before there are any playthrough counts, the map carries the findings alone.
  if (const auto& counts = Playthroughs->Run->Counts()) campaign_map::Count(graph, *counts);
  CampaignMap->Show(std::move(graph));
}

void TfrmLDEMain::actAddToCampaignExecute() {
  // An empty name means that the open module has no name the script could use, as when it lies
  // outside the language folder; then the script stays as it was.
  const std::string name = module_search::ScriptName(folder_, document_.FileName());
  if (name.empty()) {
    std::string text(kOutsideModules);
    text.replace(text.find("%s"), 2, Language());
    services().ShowMessage({text, std::string("Добавить в кампанию"_cp)});
    return;
  }
  CampaignScript->Append("*" + name);
  // Lines() is counted after the append: with five lines now, the selection goes to index 4, the
  // new one.
  Campaign->SetCurrentLine(CampaignScript->Lines().size() - 1);
}

void TfrmLDEMain::actCampaignUpExecute() {
  // The first line has nowhere to go. Otherwise the selection moves with the line, from 3 to 2 for
  // instance, so that repeating the command carries the same line further up.
  if (const auto line = Campaign->CurrentLine(); line && *line > 0) {
    CampaignScript->MoveUp(*line);
    Campaign->SetCurrentLine(*line - 1);
  }
}

void TfrmLDEMain::actCampaignDownExecute() {
  if (const auto line = Campaign->CurrentLine()) {
    CampaignScript->MoveDown(*line);
    Campaign->SetCurrentLine(*line + 1);
  }
}

void TfrmLDEMain::actCampaignRemoveExecute() {
  if (const auto line = Campaign->CurrentLine()) CampaignScript->Remove(*line);
}

// Asked only where the author sees the editor, as for the module; unsaved lines of the panel
// are lost by loading, so the question says so.
void TfrmLDEMain::CampaignChangedElsewhere() {
  // With the editor hidden nothing is asked or loaded, and the document keeps the lines it has.
  if (!isVisible()) return;
  const std::string question(CampaignScript->Modified() ? kScriptChangedUnsaved : kScriptChanged);
  const std::size_t reply = services().Ask({question, std::string("Кампания изменена"_cp)},
                                           {std::string(kReloadScript), std::string(kKeepScript)});
  if (reply != 0) return;
  CampaignScript->Load(CampaignScript->File());
  // The findings belong to the lines before the load, so the campaign is checked anew.
  Checks->CheckCampaign();
}

void TfrmLDEMain::CampaignLineChosen(int line) {
  const auto& items = Campaign->Items();
  // The sign is tested before the cast, since a negative number would turn into a huge index.
  if (line < 0 || static_cast<std::size_t>(line) >= items.size()) return;
  const CampaignPanel::Item& item = items[static_cast<std::size_t>(line)];
  // A line is passed over only when it has no name and is not a module line either. A line of
  // another kind that carries a name opens the module of that name.
  if (item.name.empty() && item.kind != script_line::Line::kModule) return;
  Files->OpenNamed(item.name);
}

void TfrmLDEMain::CampaignUnusedChosen(int index) {
  const auto& unused = Campaign->Unused();
  if (index >= 0 && static_cast<std::size_t>(index) < unused.size()) {
    Files->OpenNamed(unused[static_cast<std::size_t>(index)]);
  }
}
