#include "editor/untLDEMain.h"
#include "editor/PlaythroughPanel.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QUndoGroup>
#include <QUndoStack>
#include <algorithm>
#include <optional>
#include <vector>

#include "editor/CampaignDocument.h"
#include "editor/CampaignMapView.h"
#include "editor/HistoryActions.h"
#include "editor/ModuleChecks.h"
#include "editor/ModuleDocument.h"
#include "editor/ModuleFiles.h"
#include "editor/ModuleSearch.h"
#include "editor/Problems.h"
#include "editor/RecentModules.h"
#include "editor/RowsClipboard.h"
#include "editor/RowsText.h"
#include "editor/StoryMapView.h"
#include "editor/WindowState.h"
#include "editor/untHelp.h"
#include "editor/untLDEFix.h"
#include "editor/untLDETest.h"
#include "editor/untModProperties.h"
#include "engine/LineRules.h"
#include "engine/ModuleFile.h"
#include "engine/ModuleList.h"
#include "engine/ModuleTable.h"
#include "engine/ScriptLine.h"
#include "engine/Settings.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "texts/verdax.h"
#include "widgets/Application.h"
#include "widgets/FirstPaint.h"
#include "widgets/FontHeights.h"

TfrmLDEMain* frmLDEMain = nullptr;

namespace {

constexpr int kGridLineWidth = 1;
// The share of the window's width the map takes at least, beside the table.
constexpr double kMapShare = 0.4;
constexpr int kRowHeight = 18;
constexpr int kHeaderHeight = 17;

constexpr std::string_view kEditorName = "Редактор приключений"_cp;
constexpr std::string_view kTitleSeparator = " — "_cp;
// The titles of the questions and messages, each saying what it is about.
constexpr std::string_view kRowsTitle = "Строки модуля"_cp;
constexpr std::string_view kDeleteTitle = "Удалить строки"_cp;
constexpr std::string_view kMapTitle = "Сохранить карту"_cp;
constexpr std::string_view kAboutTitle = "О программе"_cp;
constexpr std::string_view kAbout =
    "Редактор приключений Сказа: здесь пишут приключения для книги-игры о тёмных лесах Бранноха."_cp;
constexpr std::string_view kCancel = "Отмена"_cp;
std::string TooManyRows() {
  return std::string("В модуле может быть не больше "_cp) + IntToText(module_file::kEditorLines) +
         std::string(" строки."_cp);
}
constexpr std::string_view kNoRows = "В буфере обмена нет строк."_cp;
constexpr std::string_view kTooWide =
    "В буфере обмена не строки модуля: в строке %d больше пяти ячеек."_cp;
constexpr std::string_view kDelete = "Удалить"_cp;
// The question before deleting rows that other lines jump to.
constexpr std::string_view kJumpsTo = "На строку "_cp;
constexpr std::string_view kLeadOne = " ведёт ответ "_cp;
constexpr std::string_view kLeadMany = " ведут ответы "_cp;
constexpr std::string_view kAnd = " и "_cp;
constexpr std::string_view kDeleteQuestion = "Удалить?"_cp;

QString Unicode(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// A hint has a short part for the tool tip and, after a bar, a long one for the status bar; a hint
// without a bar is both.
void ApplyHint(QAction* action) {
  const QString hint = action->property("Hint").toString();
  const qsizetype bar = hint.indexOf(QLatin1Char('|'));
  action->setToolTip(bar < 0 ? hint : hint.left(bar));
  action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

// The desktop theme's picture where it has one, else ours.
void ApplyPicture(QAction* action) {
  const QString name = action->property("iconName").toString();
  if (name.isEmpty()) return;
  action->setIcon(QIcon::fromTheme(
      name, QIcon(QStringLiteral(":/pictures/icons/") + name + QStringLiteral(".png"))));
}

// "На строку 7 ведут ответы 2 и 5. " for each row deleted that other lines jump to.
std::string JumpsQuestion(const std::map<std::int32_t, std::vector<std::int32_t>>& jumps) {
  std::string question;
  for (const auto& [target, from] : jumps) {
    question += std::string(kJumpsTo) + IntToText(target + 1);
    question += from.size() == 1 ? kLeadOne : kLeadMany;
    for (std::size_t i = 0; i < from.size(); ++i) {
      if (i > 0) question += i + 1 == from.size() ? std::string(kAnd) : std::string(", ");
      question += IntToText(from[i] + 1);
    }
    question += ". ";
  }
  return question + std::string(kDeleteQuestion);
}

// A floating dock is a window of its own, the editor's still.
bool IsFloatingDockOf(const QWidget* editor, const QWidget* window) {
  return qobject_cast<const QDockWidget*>(window) != nullptr && window->parentWidget() == editor;
}

}  // namespace

TfrmLDEMain::TfrmLDEMain(ModuleDocument& document, QWidget* parent)
    : QMainWindow(parent), document_(document), folder_(ProgramGameFolder()) {
  setupUi(this);
  setObjectName(QStringLiteral("frmLDEMain"));
  ApplyFontHeights(this);
  SetUpActions();
  SetUpHeaderAndTable();
  SetUpStatusBar();
  SetUpDocks();
  SetUpFiles();
  SetUpRowShortcuts();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // The map stands beside the table rather than in its place: the window grows by its share,
    // as far as the screen has room.
    const int wanted = static_cast<int>(width() / (1 - kMapShare));
    resize(std::min(wanted, screen->availableGeometry().width()), height());
    move(screen->availableGeometry().center() - rect().center());
  }
  KeepMapShare();
  resizeDocks({MapDock}, {static_cast<int>(width() * kMapShare)}, Qt::Horizontal);
  window_state::Restore(*this);
  actShowMap->setChecked(!MapDock->isHidden());
  // The table is drawn in every first frame, whatever docks are shown.
  AfterFirstPaint(SG->viewport(), [this] {
    painted_ = true;
    Checks->SetOn(isVisible());
  });
  frmLDEMain = this;
  FormCreate();
}

TfrmLDEMain::~TfrmLDEMain() {
  // The docks hide and the focus moves as the window's widgets go, after this part of the window
  // is gone.
  disconnect(MapDock, nullptr, this, nullptr);
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  if (frmLDEMain == this) frmLDEMain = nullptr;
}

std::string TfrmLDEMain::Language() const {
  return settings::Language(folder_);
}

TfrmLDEMain& EditorWindow() {
  if (frmLDEMain == nullptr) Application()->Adopt(std::make_unique<TfrmLDEMain>(ProgramDocument()));
  return *frmLDEMain;
}

void TfrmLDEMain::SetUpActions() {
  const std::pair<QAction*, void (TfrmLDEMain::*)()> handlers[] = {
      {actQuit, &TfrmLDEMain::actQuitExecute},
      {actAbout, &TfrmLDEMain::actAboutExecute},
      {actHelp, &TfrmLDEMain::actHelpExecute},
      {actAddLine, &TfrmLDEMain::actAddLineExecute},
      {actEdit, &TfrmLDEMain::actEditExecute},
      {actTestDialog, &TfrmLDEMain::actTestDialogExecute},
      {actUp, &TfrmLDEMain::actUpExecute},
      {actDn, &TfrmLDEMain::actDnExecute},
      {actModProperties, &TfrmLDEMain::actModPropertiesExecute},
      {actTestFromHere, &TfrmLDEMain::actTestFromHereExecute},
      {actCheck, &TfrmLDEMain::actCheckExecute},
      {actSaveMap, &TfrmLDEMain::actSaveMapExecute},
      {actUndo, &TfrmLDEMain::actUndoExecute},
      {actRedo, &TfrmLDEMain::actRedoExecute},
      {actInsertLine, &TfrmLDEMain::actInsertLineExecute},
      {actDeleteLines, &TfrmLDEMain::actDeleteLinesExecute},
      {actDuplicate, &TfrmLDEMain::actDuplicateExecute},
      {actCopy, &TfrmLDEMain::actCopyExecute},
      {actCut, &TfrmLDEMain::actCutExecute},
      {actPaste, &TfrmLDEMain::actPasteExecute},
      {actFollowJump, &TfrmLDEMain::actFollowJumpExecute},
      {actBack, &TfrmLDEMain::actBackExecute},
      {actUndoReplaceAll, &TfrmLDEMain::actUndoReplaceAllExecute},
  };
  for (const auto& [action, handler] : handlers) {
    ApplyHint(action);
    ApplyPicture(action);
    ConnectHandler(action, &QAction::triggered, this, handler);
  }
  // The commands the window hands to the units that carry them out.
  for (QAction* action : {actNew, actLoad, actSave, actSaveAs}) {
    ApplyHint(action);
    ApplyPicture(action);
  }
  ApplyHint(actShowMap);
  ApplyHint(actPlaythroughs);
  ConnectHandler(actShowMap, &QAction::triggered, this, &TfrmLDEMain::actShowMapExecute);
  for (QAction* action : ToolBar1->actions()) {
    auto* button = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(action));
    if (button == nullptr) continue;
    button->setAutoRaise(true);
    // A button without a picture shows its caption, which would not fit the others' size.
    if (action->icon().isNull()) {
      button->setToolButtonStyle(Qt::ToolButtonTextOnly);
      button->setFixedHeight(24);
    } else {
      button->setFixedSize(32, 24);
    }
  }
  ToolBar1->setStyleSheet(QStringLiteral("QToolBar::separator { width: 8px; }"));
  actRedo->setShortcuts({actRedo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  QUndoStack& history = document_.History();
  Histories = new QUndoGroup(this);
  Histories->addStack(&history);
  Histories->setActiveStack(&history);
  FollowHistories(*Histories, *actUndo, *actRedo);
  // Another module, from New, Open or the game's loader: the findings were of the one before.
  connect(&document_, &ModuleDocument::Reset, this, [this] {
    Guarded([this] {
      ForgetFindings();
      UpdateTitle();
    });
  });
  ConnectHandler(&document_, &ModuleDocument::FileChanged, this, &TfrmLDEMain::UpdateTitle);
  ConnectHandler(&document_, &ModuleDocument::ChangedElsewhere, this,
                 &TfrmLDEMain::ModuleChangedElsewhere);
  ConnectHandler(&history, &QUndoStack::cleanChanged, this, &TfrmLDEMain::UpdateTitle);
  // The toolkit refreshes the actions' states when the program falls idle.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          [this] {
            if (isVisible()) Guarded([this] { UpdateActions(); });
          });
}

void TfrmLDEMain::SetUpHeaderAndTable() {
  HC->setFixedHeight(kHeaderHeight);
  HC->SetSections({{Unicode("N"), 30, 50},
                   {Unicode("Активный"), 75, 100},
                   {Unicode("Текст"), 550, 0},
                   {Unicode("Переход"), 75, 100},
                   {Unicode("Результат"), 75, 100}});
  HC->installEventFilter(this);
  ConnectHandler(HC, &QHeaderView::sectionResized, this, &TfrmLDEMain::HCSectionResize);

  SG->horizontalHeader()->hide();
  SG->verticalHeader()->hide();
  SG->verticalHeader()->setMinimumSectionSize(1);
  SG->verticalHeader()->setDefaultSectionSize(kRowHeight);
  SG->ShowDocument(document_);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupMenu1->addActions({actAddLine, actEdit, actTestFromHere});
  PopupMenu1->addSeparator();
  PopupMenu1->addActions({actInsertLine, actDeleteLines, actUp, actDn, actDuplicate});
  PopupMenu1->addSeparator();
  PopupMenu1->addActions({actCut, actCopy, actPaste});
  PopupMenu1->addSeparator();
  PopupMenu1->addActions({actFollowJump, actBack});
  connect(SG, &QWidget::customContextMenuRequested, this,
          [this](QPoint at) { PopupMenu1->popup(SG->viewport()->mapToGlobal(at)); });
  ConnectHandler(SG, &ModuleGrid::PointerMoved, this, &TfrmLDEMain::SGMouseMove);
  ConnectHandler(SG, &ModuleGrid::DoubleClicked, this, &TfrmLDEMain::SGDblClick);
  ConnectHandler(SG, &ModuleGrid::KeyPressed, this, &TfrmLDEMain::SGKeyPress);
  SGDiv();
}

// The commands on rows take their keys only in the table and on the map, so that a text field
// elsewhere in the window keeps Delete, Ctrl+C and the others for its own text.
void TfrmLDEMain::SetUpRowShortcuts() {
  for (QAction* action :
       {actInsertLine, actDeleteLines, actUp, actDn, actDuplicate, actCut, actCopy, actPaste}) {
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    SG->addAction(action);
    Map->addAction(action);
  }
}

void TfrmLDEMain::SetUpStatusBar() {
  const int widths[] = {200, 400, 50};
  for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
    StatusPanels[i] = new QLabel(StatusBar1);
    StatusPanels[i]->setFixedWidth(widths[i]);
    StatusBar1->addWidget(StatusPanels[i]);
  }
}

void TfrmLDEMain::SetUpFiles() {
  Files = new ModuleFiles(document_, *CampaignScript, folder_, *mnuRecent, this);
  ConnectHandler(actNew, &QAction::triggered, Files, &ModuleFiles::New);
  ConnectHandler(actLoad, &QAction::triggered, Files, &ModuleFiles::ChooseAndOpen);
  ConnectHandler(actSave, &QAction::triggered, Files, &ModuleFiles::Save);
  ConnectHandler(actSaveAs, &QAction::triggered, Files, &ModuleFiles::SaveAs);
  ConnectHandler(actSaveCampaign, &QAction::triggered, Files, &ModuleFiles::SaveCampaign);
  connect(Files, &ModuleFiles::Opened, this, [this] {
    Guarded([this] {
      ShowHiddenLines();
      ShowOpenModule();
    });
  });
  ConnectHandler(Files, &ModuleFiles::Refreshed, this, &TfrmLDEMain::ShowOpenModule);
  ConnectHandler(Files, &ModuleFiles::Ended, this, &TfrmLDEMain::ShowTable);
  connect(Files, &ModuleFiles::Said, StatusPanels[1], &QLabel::setText);
  connect(Files, &ModuleFiles::CampaignSaved, Checks, &ModuleChecks::CheckCampaign);
}

void TfrmLDEMain::SetUpDocks() {
  MapDock = new QDockWidget(Unicode("Карта"), this);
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
  MapTabs->addTab(campaignScroll, Unicode("Кампания"));
  MapDock->setWidget(MapTabs);
  ConnectHandler(MapTabs, &QTabWidget::currentChanged, this, &TfrmLDEMain::ShowCampaignMap);
  ConnectHandler(CampaignMap, &CampaignMapView::ModuleDoubleClicked, this,
                 &TfrmLDEMain::FollowModule);
  ConnectHandler(CampaignMap, &CampaignMapView::JumpClicked, this, &TfrmLDEMain::FollowJumpAt);
  addDockWidget(Qt::RightDockWidgetArea, MapDock);
  ConnectHandler(Map, &StoryMapView::RowClicked, this, &TfrmLDEMain::SelectRow);
  ConnectHandler(Map, &StoryMapView::RowDoubleClicked, this, &TfrmLDEMain::MapRowDoubleClicked);
  ConnectHandler(Map, &StoryMapView::ModuleDoubleClicked, this, &TfrmLDEMain::FollowModule);
  // Hidden from the dock's own button or by Ctrl+M, the menu's tick says which.
  ConnectHandler(MapDock, &QDockWidget::visibilityChanged, this,
                 &TfrmLDEMain::MapDockVisibilityChanged);
  ConnectHandler(MapDock, &QDockWidget::topLevelChanged, this, &TfrmLDEMain::KeepMapShare);

  ProblemsDock = new QDockWidget(Unicode("Проверка"), this);
  ProblemsDock->setObjectName(QStringLiteral("ProblemsDock"));
  Problems = new ProblemsList(ProblemsDock);
  Problems->setObjectName(QStringLiteral("Problems"));
  ProblemsDock->setWidget(Problems);
  addDockWidget(Qt::BottomDockWidgetArea, ProblemsDock);
  ProblemsDock->hide();
  ConnectHandler(Problems, &ProblemsList::RowChosen, this, &TfrmLDEMain::SelectRow);

  Checks = new ModuleChecks(document_, folder_, this);
  ConnectHandler(Checks, &ModuleChecks::Checked, this, &TfrmLDEMain::ShowFindings);
  SetUpCampaign();
  SetUpFind();
  Playthroughs = new PlaythroughDock(*this);
}

void TfrmLDEMain::FormCreate() {
  // Every hint of the program, in any of its windows, reaches this window's status bar.
  qApp->installEventFilter(this);
  UpdateTitle();
}

bool TfrmLDEMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    Guarded([&] { ShowHint(static_cast<QStatusTipEvent*>(event)->tip()); });
    return true;
  }
  if (watched == HC && event->type() == QEvent::Resize) Guarded([this] { HCResize(); });
  return QMainWindow::eventFilter(watched, event);
}

// "[*]" is where Qt shows the mark of unsaved changes.
void TfrmLDEMain::UpdateTitle() {
  std::string caption =
      Application()->Title + std::string(kTitleSeparator) + std::string(kEditorName);
  const std::filesystem::path& file = document_.FileName();
  if (!file.empty()) caption += std::string(kTitleSeparator) + paths::Display(file.filename());
  setWindowTitle(cp1251::ToUnicode(caption) + QStringLiteral("[*]"));
  setWindowModified(document_.Modified());
}

void TfrmLDEMain::ShowHint(const QString& hint) {
  StatusPanels[1]->setText(hint);
  UpdateTitle();
}

bool TfrmLDEMain::Modified() const {
  return document_.Modified();
}

// The next check or save finds the new module's findings.
void TfrmLDEMain::ForgetFindings() {
  Problems->Show({});
  Map->SetFindings({});
  StatusPanels[2]->clear();
}

// Asked only where the author sees the editor; a hidden one learns of the change at its next
// Save, which asks before writing.
void TfrmLDEMain::ModuleChangedElsewhere() {
  if (isVisible()) Files->OfferReload();
}

QVariantList TfrmLDEMain::Recent() const {
  QVariantList files;
  for (const std::filesystem::path& file : recent_modules::Load()) {
    files.push_back(QFile::decodeName(file.c_str()));
  }
  return files;
}

// The lines past 251 of the module open, said in the status bar until the next hint and among the
// findings for as long as the module is open; empty when there are none.
std::string TfrmLDEMain::HiddenLinesNote() const {
  const module_file::Beyond hidden = document_.HiddenLines();
  if (hidden.first == 0) return {};
  if (hidden.first == hidden.last) {
    return std::string("Строка "_cp) + IntToText(hidden.first) +
           std::string(" не показана: в модуле не больше "_cp) +
           IntToText(module_file::kEditorLines) + std::string(" строки; в файле она останется"_cp);
  }
  return std::string("Строки "_cp) + IntToText(hidden.first) + "\x96" + IntToText(hidden.last) +
         std::string(" не показаны: в модуле не больше "_cp) +
         IntToText(module_file::kEditorLines) + std::string(" строки; в файле они останутся"_cp);
}

void TfrmLDEMain::ShowHiddenLines() {
  const std::string note = HiddenLinesNote();
  if (note.empty()) return;
  StatusPanels[1]->setText(cp1251::ToUnicode(note));
  Problems->Show({{-1, check::Severity::kNote, note, "lines-hidden"}});
  ProblemsDock->show();
}

void TfrmLDEMain::ShowTable() {
  UpdateTitle();
  SG->setFocus();
}

void TfrmLDEMain::ShowOpenModule() {
  UpdateTitle();
  if (modProperties_ != nullptr) ShowProperties(*modProperties_);
  SG->setFocus();
}

void TfrmLDEMain::ShowProperties(TfrmModProperties& properties) {
  properties.AssociateSpinButtons();
  properties.LoadProperties();
  // With no module open there are no numbers to preview; the previews keep what they showed.
  if (!document_.FileName().empty()) {
    properties.ShowUnitStats();
    properties.ShowClassStats();
  }
}

// Made when first asked for, not at start: its forty fields cost more than the window's first
// paint, and most sessions never open it.
TfrmModProperties& TfrmLDEMain::ModProperties() {
  if (modProperties_ == nullptr) {
    modProperties_ = new TfrmModProperties(document_, folder_, this);
    ShowProperties(*modProperties_);
    SG->setFocus();
  }
  return *modProperties_;
}

// The new line is the one the author writes next: Enter then opens it, not the row before.
void TfrmLDEMain::actAddLineExecute() {
  if (!document_.AddLine()) {
    services().ShowMessage({TooManyRows(), std::string(kRowsTitle)});
    SG->setFocus();
    return;
  }
  const int added = document_.Table().RowCount() - 1;
  SG->selectRow(added);
  SG->scrollTo(SG->model()->index(added, 0));
  SG->setFocus();
}

// The table keeps the focus after its own steps; the campaign's leave it in the panel.
void TfrmLDEMain::actUndoExecute() {
  Histories->undo();
  if (Histories->activeStack() == &document_.History()) SG->setFocus();
}

void TfrmLDEMain::actRedoExecute() {
  Histories->redo();
  if (Histories->activeStack() == &document_.History()) SG->setFocus();
}

// The history of what the author works in: the campaign's while the focus is in its panel, the
// module's anywhere else in the window. A dialog over the window changes neither.
void TfrmLDEMain::FollowFocus(QWidget* now) {
  if (now == nullptr) return;
  if (now == CampaignDock || CampaignDock->isAncestorOf(now)) {
    Histories->setActiveStack(&CampaignScript->History());
  } else if (now->window() == this || IsFloatingDockOf(this, now->window())) {
    Histories->setActiveStack(&document_.History());
  }
}

void TfrmLDEMain::actEditExecute() {
  EditSelectedRow();
  SG->setFocus();
}

void TfrmLDEMain::EditSelectedRow() {
  const std::optional<int> row = SG->SelectedRow();
  if (!row) return;
  EditRow = *row;
  SGDblClick();
}

void TfrmLDEMain::SGDblClick() {
  if (EditRow >= 0) {
    if (frmLDEFix == nullptr) frmLDEFix = new TfrmLDEFix(this);
    frmLDEFix->OfferJumpTargets(document_.Table(), module_list::List(folder_, Language()).Names());
    frmLDEFix->Edit(
        document_.Table().CellsOf(EditRow),
        [this, row = EditRow](const ModuleTable::Row& cells) { document_.EditRow(row, cells); },
        lines::AnswerNumber(document_.Table(), EditRow));
  }
  UpdateTitle();
}

void TfrmLDEMain::SGKeyPress(int key) {
  if (key == '\r') EditSelectedRow();
}

// A double click acts on the row under the pointer, which its first click has selected.
void TfrmLDEMain::SGMouseMove(QPoint position) {
  const QModelIndex cell = SG->indexAt(position);
  MouseCol = cell.isValid() ? cell.column() : -1;
  MouseRow = cell.isValid() ? cell.row() : -1;
  EditRow = MouseRow;
}

void TfrmLDEMain::actTestDialogExecute() {
  if (Modified()) Files->Save();
  RunTest();
}

void TfrmLDEMain::actTestFromHereExecute() {
  const QModelIndex selected = SG->currentIndex();
  const std::int32_t row = selected.isValid() ? selected.row() : 0;
  if (Modified()) Files->Save();
  RunTest(row);
}

void TfrmLDEMain::RunTest(std::int32_t row, const QString& note) {
  if (frmLDETest == nullptr) frmLDETest = new TfrmLDETest(document_, this);
  frmLDETest->Play(row, note);
  frmLDETest->exec();
}

void TfrmLDEMain::actCheckExecute() {
  RunChecks();
  ProblemsDock->show();
  ProblemsDock->raise();
}

void TfrmLDEMain::RunChecks() {
  Checks->CheckCampaign();
}

void TfrmLDEMain::ShowFindings() {
  std::vector<story_map::RowFinding> findings = ProblemsList::Place(
      Checks->ModuleFindings(), Checks->ModuleBytes(), Checks->CampaignFindings());
  if (const std::string note = HiddenLinesNote(); !note.empty()) {
    findings.insert(findings.begin(), {-1, check::Severity::kNote, note, "lines-hidden"});
  }
  Problems->Show(std::move(findings));
  std::vector<story_map::RowFinding> onRows;
  for (const story_map::RowFinding& finding : Problems->Findings()) {
    if (finding.row >= 0) onRows.push_back(finding);
  }
  const std::string name = module_search::ScriptName(folder_, document_.FileName());
  const std::string file = CheckerName(folder_, document_.FileName());
  const auto unused = [&](const check::Finding& finding) {
    return finding.code == "module-unused" && finding.file == file;
  };
  const bool unplayed =
      std::any_of(Checks->ModuleFindings().begin(), Checks->ModuleFindings().end(), unused) ||
      std::any_of(Checks->CampaignFindings().begin(), Checks->CampaignFindings().end(), unused);
  Map->SetFindings(std::move(onRows),
                   !name.empty() && script_line::PlaysLast(CampaignScript->Lines(), name),
                   unplayed);
  StatusPanels[2]->setText(QString::number(Problems->ModuleErrors()) + QStringLiteral(" / ") +
                           QString::number(Problems->ModuleWarnings()));
  StatusPanels[2]->setToolTip(Unicode("Ошибки / предупреждения открытого модуля"));
  ShowCampaign();
}

void TfrmLDEMain::actShowMapExecute(bool shown) {
  MapDock->setVisible(shown);
}

void TfrmLDEMain::MapDockVisibilityChanged(bool) {
  if (isVisible()) actShowMap->setChecked(!MapDock->isHidden());
}

// Beside the table, the map is never narrower than its share of the window; floating, it is as
// wide as the author makes it.
void TfrmLDEMain::KeepMapShare() {
  const int share = static_cast<int>(width() * kMapShare);
  MapDock->setMinimumWidth(MapDock->isFloating() ? 0 : share);
}

void TfrmLDEMain::actSaveMapExecute() {
  Map->Settle();
  const Services::FileDialogRequest request{"", "",
                                            std::string("Карта SVG|*.svg|Картинка PNG|*.png"_cp),
                                            "svg", std::string("Сохранить карту"_cp)};
  if (const auto chosen = services().AskSaveFile(request)) {
    if (!Map->Save(QString::fromStdString(chosen->string()))) {
      services().ShowMessage(
          {std::string("Не удалось сохранить карту: "_cp) + paths::Display(*chosen),
           std::string(kMapTitle)});
    }
  }
}

void TfrmLDEMain::SelectRow(int row) {
  if (row < 0 || row >= SG->RowCount()) return;
  SG->selectRow(row);
  SG->scrollTo(SG->model()->index(row, 0));
  EditRow = row;
}

void TfrmLDEMain::MapRowDoubleClicked(int row) {
  SelectRow(row);
  if (row >= 0 && row < SG->RowCount()) SGDblClick();
}

void TfrmLDEMain::actModPropertiesExecute() {
  TfrmModProperties& properties = ModProperties();
  properties.move(frameGeometry().center() - properties.rect().center());
  properties.exec();
}

void TfrmLDEMain::actSaveUpdate() {
  actSave->setEnabled(Modified());
}

void TfrmLDEMain::actModPropertiesUpdate() {
  actModProperties->setEnabled(!document_.FileName().empty());
}

void TfrmLDEMain::UpdateActions() {
  actSaveUpdate();
  actModPropertiesUpdate();
  UpdateRowActions();
}

// Moves need a row to pass, following a jump a module to go to.
void TfrmLDEMain::UpdateRowActions() {
  const std::optional<ModuleDocument::Span> rows = SelectedSpan();
  for (QAction* action : {actDeleteLines, actDuplicate, actCopy, actCut}) {
    action->setEnabled(rows.has_value());
  }
  actUp->setEnabled(rows && rows->first > 0);
  actDn->setEnabled(rows && rows->first + rows->count < SG->RowCount());
  actFollowJump->setEnabled(JumpModule().has_value());
  actBack->setEnabled(!backSteps_.empty());
  actUndoReplaceAll->setEnabled(!replaced_.empty() || openReplaceOnTop_);
}

void TfrmLDEMain::actHelpExecute() {
  ShowAuthorGuide();
}

void TfrmLDEMain::actAboutExecute() {
  services().ShowMessage({std::string(kAbout), std::string(kAboutTitle)});
  SG->setFocus();
}

void TfrmLDEMain::actQuitExecute() {
  close();
}

std::optional<ModuleDocument::Span> TfrmLDEMain::SelectedSpan() const {
  const std::vector<int> rows = SG->SelectedRows();
  if (rows.empty()) return std::nullopt;
  return ModuleDocument::Span{rows.front(), rows.back() - rows.front() + 1};
}

void TfrmLDEMain::SelectRows(ModuleDocument::Span rows) {
  SG->clearSelection();
  if (rows.count <= 0 || rows.first >= SG->RowCount()) return;
  const QAbstractItemModel* model = SG->model();
  const QModelIndex first = model->index(rows.first, 0);
  const int last = std::min(rows.first + rows.count, SG->RowCount()) - 1;
  SG->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  SG->selectionModel()->select(QItemSelection(first, model->index(last, ModuleTable::kColumns - 1)),
                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
  SG->scrollTo(first);
  EditRow = rows.first;
}

bool TfrmLDEMain::RoomFor(std::int32_t added) {
  if (document_.Fits(added)) return true;
  services().ShowMessage({TooManyRows(), std::string(kRowsTitle)});
  return false;
}

void TfrmLDEMain::Select(const std::optional<ModuleDocument::Span>& made) {
  if (made) SelectRows(*made);
  SG->setFocus();
}

void TfrmLDEMain::actUpExecute() {
  if (const auto rows = SelectedSpan()) Select(document_.MoveUp(*rows));
}

void TfrmLDEMain::actDnExecute() {
  if (const auto rows = SelectedSpan()) Select(document_.MoveDown(*rows));
}

void TfrmLDEMain::actInsertLineExecute() {
  const auto rows = SelectedSpan();
  if (RoomFor(1)) Select(document_.InsertLine(rows ? rows->first : SG->RowCount()));
}

bool TfrmLDEMain::MayDelete(ModuleDocument::Span rows) {
  const auto jumps = document_.JumpsInto(rows);
  return jumps.empty() || services().Ask({JumpsQuestion(jumps), std::string(kDeleteTitle)},
                                         {std::string(kDelete), std::string(kCancel)}) == 0;
}

void TfrmLDEMain::actDeleteLinesExecute() {
  const auto rows = SelectedSpan();
  if (rows && MayDelete(*rows)) Select(document_.DeleteLines(*rows));
}

void TfrmLDEMain::actDuplicateExecute() {
  const auto rows = SelectedSpan();
  if (rows && RoomFor(rows->count)) Select(document_.Duplicate(*rows));
}

void TfrmLDEMain::CopyRows(ModuleDocument::Span rows) const {
  rows_clipboard::Put(document_.CellsOf(rows));
}

void TfrmLDEMain::actCopyExecute() {
  if (const auto rows = SelectedSpan()) CopyRows(*rows);
  SG->setFocus();
}

void TfrmLDEMain::actCutExecute() {
  const auto rows = SelectedSpan();
  if (!rows || !MayDelete(*rows)) return;
  CopyRows(*rows);
  Select(document_.CutLines(*rows));
}

void TfrmLDEMain::actPasteExecute() {
  rows_text::Decoded pasted = rows_clipboard::Take();
  if (pasted.rows.empty()) {
    const std::string refusal =
        pasted.tooWide == 0
            ? std::string(kNoRows)
            : std::string(kTooWide).replace(kTooWide.find("%d"), 2, IntToText(pasted.tooWide));
    StatusPanels[1]->setText(cp1251::ToUnicode(refusal));
    SG->setFocus();
    return;
  }
  const auto rows = SelectedSpan();
  if (!RoomFor(static_cast<std::int32_t>(pasted.rows.size()))) return;
  Select(document_.Paste(rows ? rows->first : SG->RowCount(), std::move(pasted.rows)));
}

// "*name" is the game's adventure jump; older modules wrote "#name", which the line editor reads
// the same way.
std::optional<std::string> TfrmLDEMain::JumpModule() const {
  const std::optional<int> row = SG->SelectedRow();
  if (!row) return std::nullopt;
  const std::string& go = document_.Table().Cell(ModuleTable::kGo, *row);
  if (const lines::Jump jump = lines::JumpOf(go); jump.kind == lines::Jump::kModule) {
    return jump.module;
  }
  if (go.size() > 1 && go.front() == '#') return go.substr(1);
  return std::nullopt;
}

void TfrmLDEMain::actFollowJumpExecute() {
  if (const auto name = JumpModule()) FollowModule(*name);
}

// A module never named, whose changes were given up, leaves nothing to come back to.
void TfrmLDEMain::FollowModule(const std::string& name) {
  if (name.empty() || !Files->MayLeave()) return;
  const std::filesystem::path from = document_.FileName();
  const int row = SG->SelectedRow().value_or(0);
  Files->Open(folder_.ModulePath(Language(), name));
  if (!from.empty()) backSteps_.emplace_back(from, row);
  SelectRows({0, 1});
}

void TfrmLDEMain::FollowJumpAt(const std::string& module, int row) {
  FollowModule(module);
  if (module_search::ScriptName(folder_, document_.FileName()) == module) SelectRows({row, 1});
}

void TfrmLDEMain::actBackExecute() {
  if (backSteps_.empty() || !Files->MayLeave()) return;
  const auto [file, row] = backSteps_.back();
  Files->Open(file);
  backSteps_.pop_back();
  SelectRows({row, 1});
}

void TfrmLDEMain::SGDiv() {
  for (int i = 0; i < HC->SectionCount(); ++i) {
    SG->setColumnWidth(i, HC->sectionSize(i) - kGridLineWidth);
  }
}

void TfrmLDEMain::FormResize() {
  SGDiv();
}

void TfrmLDEMain::HCResize() {
  SGDiv();
}

// The section's size as it stands: the header may just have held it to its maximum.
void TfrmLDEMain::HCSectionResize(int index) {
  SG->setColumnWidth(index, HC->sectionSize(index) - kGridLineWidth);
}

// The checks follow the module only while the author can see it, and only once the window has
// been painted: the campaign's checks measure its texts, and the first frame needs none of them.
void TfrmLDEMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (painted_) Checks->SetOn(true);
}

// Closed or hidden, the window is kept as it stands for the next start.
void TfrmLDEMain::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  Checks->SetOn(false);
  window_state::Keep(*this);
}

void TfrmLDEMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Guarded([this] {
    KeepMapShare();
    FormResize();
  });
}

void TfrmLDEMain::closeEvent(QCloseEvent* event) {
  if (!EndsProgram) {
    event->accept();
    return;
  }
  // Until the question is answered the window stays, also when answering it fails.
  event->ignore();
  Guarded([&] {
    // The program ends only when the changes are saved or given up.
    if (!Files->MayLeave()) return;
    Files->EndCleanly();
    event->accept();
    services().EndProgram(0);
  });
}
