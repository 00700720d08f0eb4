/*
 * Builds the docks of the two maps and of the checker's findings, and keeps them in step with the
 * checks. Each Checked signal runs ShowFindings, which places the findings on the list, passes
 * those with a row to the story map, updates the counts in the status bar and hands everything to
 * the campaign. The list is built late, so findings_ holds what it has to show until then. Attach
 * has to come before the first findings, since showing them goes through campaign_ and
 * playthroughs_. Rows chosen on the map or the list come back through SelectRow to the table.
 */
#include "editor/MapDocks.h"

#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QTabWidget>
#include <algorithm>
#include <string_view>
#include <utility>

#include "editor/CampaignActions.h"
#include "editor/CampaignDocument.h"
#include "editor/CampaignMapView.h"
#include "editor/DockContents.h"
#include "editor/ModuleChecks.h"
#include "editor/ModuleDocument.h"
#include "editor/ModuleGrid.h"
#include "editor/ModuleSearch.h"
#include "editor/PlaythroughRun.h"
#include "editor/Problems.h"
#include "editor/StoryMapView.h"
#include "engine/ModuleFile.h"
#include "engine/ScriptLine.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/GameFolder.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "texts/verdax.h"

namespace {

// The title of the dialog that saves the map, and of the message that saving it failed.
constexpr std::string_view kMapTitle = "Сохранить карту"_cp;

QString Unicode(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// The open module's findings of Severity: those of its rows as they stand, and those of its file
// as a whole (its portrait, its bytes) among the campaign's.
int OpenModuleCount(const ModuleChecks& checks, const std::string& file, check::Severity severity) {
  // The module's own findings count whatever file they name, while the campaign's cover other
  // modules too and count only when they name this one.
  const auto counted = [&](const std::vector<check::Finding>& findings, bool anyFile) {
    return std::count_if(findings.begin(), findings.end(), [&](const check::Finding& finding) {
      return finding.severity == severity && (anyFile || finding.file == file);
    });
  };
  return static_cast<int>(counted(checks.ModuleFindings(), true) +
                          counted(checks.CampaignFindings(), false));
}

}  // namespace

// The docks are made first, because ShowFindings, connected last, writes to the map they hold. The
// window is the parent and so deletes this object with itself.
MapDocks::MapDocks(ModuleDocument& document, const GameFolder& folder, ModuleGrid& table,
                   Panels panels, QMainWindow& window)
    : QObject(&window), document_(document), folder_(folder), table_(table), panels_(panels) {
  SetUpMapDock(window);
  SetUpProblemsDock(window);
  Checks = new ModuleChecks(document_, folder_, this);
  ConnectHandler(Checks, &ModuleChecks::Checked, this, &MapDocks::ShowFindings);
}

void MapDocks::SetUpMapDock(QMainWindow& window) {
  MapDock = new QDockWidget(Unicode("Карта"), &window);
  MapDock->setObjectName(QStringLiteral("MapDock"));
  MapTabs = new QTabWidget(MapDock);
  MapTabs->setObjectName(QStringLiteral("MapTabs"));
  MapTabs->setDocumentMode(true);
  Map = new StoryMapView(document_, MapTabs);
  Map->setObjectName(QStringLiteral("Map"));
  MapTabs->addTab(Map, Unicode("Карта"));
  auto* campaignScroll = new QScrollArea(MapTabs);
  CampaignMap = new CampaignMapView(campaignScroll);
  CampaignMap->setObjectName(QStringLiteral("CampaignMap"));
  campaignScroll->setWidget(CampaignMap);
  campaignScroll->setAlignment(Qt::AlignCenter);
  // The campaign's map has to stay the second tab: ShowCampaignMap knows it by index 1.
  MapTabs->addTab(campaignScroll, Unicode("Кампания"));
  MapDock->setWidget(MapTabs);
  ConnectHandler(MapTabs, &QTabWidget::currentChanged, this, &MapDocks::ShowCampaignMap);
  window.addDockWidget(Qt::RightDockWidgetArea, MapDock);
  ConnectHandler(Map, &StoryMapView::RowClicked, this, &MapDocks::SelectRow);
  ConnectHandler(Map, &StoryMapView::RowDoubleClicked, this, &MapDocks::MapRowDoubleClicked);
}

void MapDocks::SetUpProblemsDock(QMainWindow& window) {
  ProblemsDock = new QDockWidget(Unicode("Проверка"), &window);
  ProblemsDock->setObjectName(QStringLiteral("ProblemsDock"));
  window.addDockWidget(Qt::BottomDockWidgetArea, ProblemsDock);
  ProblemsDock->hide();
  // The dock starts hidden and without a list; its first show calls Problems, which makes one.
  MakeContentsOnFirstShow(*ProblemsDock, [this] { Problems(); });
}

ProblemsList& MapDocks::Problems() {
  if (problems_ != nullptr) return *problems_;
  problems_ = new ProblemsList(ProblemsDock);
  problems_->setObjectName(QStringLiteral("Problems"));
  ConnectHandler(problems_, &ProblemsList::RowChosen, this, &MapDocks::SelectRow);
  // Findings that came before the list existed are waiting in findings_, so a list made late
  // starts with the current ones.
  problems_->Show(findings_);
  SetContents(*ProblemsDock, *problems_);
  return *problems_;
}

void MapDocks::ShowOnList(std::vector<story_map::RowFinding> findings) {
  // Kept even when there is no list yet, both for Problems to show later and for ShowFindings,
  // which reads them back.
  findings_ = std::move(findings);
  if (problems_ != nullptr) problems_->Show(findings_);
}

void MapDocks::Attach(CampaignActions& campaign, const PlaythroughRun& playthroughs) {
  campaign_ = &campaign;
  playthroughs_ = &playthroughs;
}

void MapDocks::ForgetFindings() {
  ShowOnList({});
  Map->SetFindings({});
  panels_.counts.clear();
}

// The lines past 251 of the module open, said in the status bar until the next hint and among the
// findings for as long as the module is open; empty when there are none.
std::string MapDocks::HiddenLinesNote() const {
  const module_file::Beyond hidden = document_.HiddenLines();
  // A first line of 0 stands for no hidden lines, and the empty note tells callers to add nothing.
  if (hidden.first == 0) return {};
  if (hidden.first == hidden.last) {
    return std::string("Строка "_cp) + IntToText(hidden.first) +
           std::string(" не показана: в модуле не больше "_cp) +
           IntToText(module_file::kEditorLines) + std::string(" строки; в файле она останется"_cp);
  }
  // The text is cp1251, where \x96 is the en dash: with first 252 and last 253 the note begins
  // «Строки 252–253 не показаны».
  return std::string("Строки "_cp) + IntToText(hidden.first) + "\x96" + IntToText(hidden.last) +
         std::string(" не показаны: в модуле не больше "_cp) +
         IntToText(module_file::kEditorLines) + std::string(" строки; в файле они останутся"_cp);
}

void MapDocks::ShowHiddenLines() {
  const std::string note = HiddenLinesNote();
  if (note.empty()) return;
  panels_.hint.setText(cp1251::ToUnicode(note));
  // The note replaces the whole list until the next check, when ShowFindings puts it back ahead of
  // that check's findings. Row -1 ties it to no line, so the map leaves it out and SelectRow
  // ignores it.
  ShowOnList({{-1, check::Severity::kNote, note, "lines-hidden"}});
  ProblemsDock->show();
}

bool MapDocks::OpenModulePlaysLast() const {
  // A module without a script name cannot be looked up among the script's lines, and counts as not
  // the last.
  const std::string name = module_search::ScriptName(folder_, document_.FileName());
  return !name.empty() && script_line::PlaysLast(campaign_->Script->Lines(), name);
}

bool MapDocks::OpenModuleUnplayed(const std::string& file) const {
  const auto unused = [&](const check::Finding& finding) {
    return finding.code == "module-unused" && finding.file == file;
  };
  return std::any_of(Checks->ModuleFindings().begin(), Checks->ModuleFindings().end(), unused) ||
         std::any_of(Checks->CampaignFindings().begin(), Checks->CampaignFindings().end(), unused);
}

void MapDocks::ShowFindings() {
  std::vector<story_map::RowFinding> findings = ProblemsList::Place(
      Checks->ModuleFindings(), Checks->ModuleBytes(), Checks->CampaignFindings());
  if (const std::string note = HiddenLinesNote(); !note.empty()) {
    findings.insert(findings.begin(), {-1, check::Severity::kNote, note, "lines-hidden"});
  }
  ShowOnList(std::move(findings));
  std::vector<story_map::RowFinding> onRows;
  // Reads the member, since the local vector was moved into it just above.
  for (const story_map::RowFinding& finding : findings_) {
    // The map draws rows of the open module, so findings with a negative row, such as the note on
    // hidden lines, stay on the list alone.
    if (finding.row >= 0) onRows.push_back(finding);
  }
  // The checker's own name for the open module, the form in which finding.file is compared with it
  // below.
  const std::string file = CheckerName(folder_, document_.FileName());
  Map->SetFindings(std::move(onRows), OpenModulePlaysLast(), OpenModuleUnplayed(file));
  // Counted from the checks rather than from findings_, so the note on hidden lines is not among
  // them. Two errors and five warnings read "2 / 5".
  panels_.counts.setText(
      QString::number(OpenModuleCount(*Checks, file, check::Severity::kError)) +
      QStringLiteral(" / ") +
      QString::number(OpenModuleCount(*Checks, file, check::Severity::kWarning)));
  panels_.counts.setToolTip(Unicode("Ошибки / предупреждения открытого модуля"));
  ShowCampaign();
}

std::vector<check::Finding> MapDocks::AllFindings() const {
  std::vector<check::Finding> findings = Checks->CampaignFindings();
  findings.insert(findings.end(), Checks->ModuleFindings().begin(), Checks->ModuleFindings().end());
  return findings;
}

void MapDocks::ShowCampaign() {
  campaign_->Show(AllFindings());
  ShowCampaignMap();
}

// Drawn only where it is seen: the map reads every module's file when one has changed.
void MapDocks::ShowCampaignMap() {
  // Called on a change of tab as well as after each check, so findings that arrive while the other
  // tab is in front are drawn when the campaign's tab is chosen.
  if (MapTabs->currentIndex() == 1 && !MapDock->isHidden()) DrawCampaignMap();
}

void MapDocks::DrawCampaignMap() {
  // The files are read again only when one of them changed: the findings change at every edit.
  if (std::string stamp = campaign_map::FilesStamp(folder_); stamp != campaignStamp_) {
    campaignRead_ = campaign_map::Read(folder_);
    // The stamp was taken before the read and is kept after it: a file changed during the read
    // gives another stamp next time, and a read that throws leaves the old one, so in both cases
    // the files are read again.
    campaignStamp_ = std::move(stamp);
  }
  // The findings and playthroughs are counted on a copy, so that campaignRead_ stays as it was
  // read and the next draw with the same stamp starts from a graph without the counts of this one.
  campaign_map::Graph graph = campaignRead_;
  campaign_map::Count(graph, AllFindings());
  // The playthroughs may have no counts to give, and the map is then drawn with the findings
  // alone.
  if (const auto& counts = playthroughs_->Counts()) campaign_map::Count(graph, *counts);
  CampaignMap->Show(std::move(graph));
}

void MapDocks::SaveMap() {
  // The layout is settled before the dialog opens, so that the file gets the finished map. Closing
  // the dialog without a choice writes nothing and shows no message.
  Map->Settle();
  const Services::FileDialogRequest request{
      "", "", std::string("Карта SVG|*.svg|Картинка PNG|*.png"_cp), "svg", std::string(kMapTitle)};
  if (const auto chosen = services().AskSaveFile(request)) {
    if (!Map->Save(QString::fromStdString(chosen->string()))) {
      services().ShowMessage(
          {std::string("Не удалось сохранить карту: "_cp) + paths::Display(*chosen),
           std::string(kMapTitle)});
    }
  }
}

void MapDocks::SelectRow(int row) {
  // Besides -1, for findings tied to no line, this stops a row past the table's end, as a finding
  // made before lines were removed could carry.
  if (row < 0 || row >= table_.RowCount()) return;
  table_.selectRow(row);
  table_.scrollTo(table_.model()->index(row, 0));
}

void MapDocks::MapRowDoubleClicked(int row) {
  SelectRow(row);
  // SelectRow gives no sign that it refused a row, so the range is tested again before the signal.
  // The row is already selected when RowOpened goes out.
  if (row >= 0 && row < table_.RowCount()) Q_EMIT RowOpened(row);
}
