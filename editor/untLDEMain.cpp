#include "editor/untLDEMain.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QUndoGroup>
#include <QUndoStack>
#include <algorithm>
#include <optional>
#include <vector>

#include "editor/CampaignActions.h"
#include "editor/CampaignDocument.h"
#include "editor/CampaignMapView.h"
#include "editor/FindPanel.h"
#include "editor/HistoryActions.h"
#include "editor/MapDocks.h"
#include "editor/ModuleChecks.h"
#include "editor/ModuleDocument.h"
#include "editor/ModuleFiles.h"
#include "editor/PlaythroughPanel.h"
#include "editor/PlaythroughRun.h"
#include "editor/RecentModules.h"
#include "editor/RowActions.h"
#include "editor/StoryMapView.h"
#include "editor/WindowState.h"
#include "editor/untHelp.h"
#include "editor/untLDEFix.h"
#include "editor/untLDETest.h"
#include "editor/untModProperties.h"
#include "engine/LineRules.h"
#include "engine/ModuleList.h"
#include "engine/ModuleTable.h"
#include "engine/Settings.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "widgets/Application.h"
#include "widgets/DialogPlace.h"
#include "widgets/FirstPaint.h"
#include "widgets/FontHeights.h"
#include "widgets/LazyPictures.h"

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
constexpr std::string_view kAboutTitle = "О программе"_cp;
constexpr std::string_view kAbout =
    "Редактор приключений Сказа: здесь пишут приключения для книги-игры о тёмных лесах Бранноха."_cp;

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
      name, PngIcon(QStringLiteral(":/pictures/icons/") + name + QStringLiteral(".png"))));
}

// A floating dock is a window of its own, the editor's still.
bool IsFloatingDockOf(const QWidget* editor, const QWidget* window) {
  return qobject_cast<const QDockWidget*>(window) != nullptr && window->parentWidget() == editor;
}

}  // namespace

TfrmLDEMain::TfrmLDEMain(ModuleDocument& document, QWidget* parent)
    : QMainWindow(parent), document_(document), folder_(ProgramGameFolder()) {
  ApplyFontHeightInSetup(this);
  setupUi(this);
  setObjectName(QLatin1String(kFormName));
  ApplyFontHeights(this);
  // Menus and floating docks are windows of their own, which Qt draws in the desktop's font rather
  // than their window's: the menu bar's menus, and a dock taken off the window with its title,
  // stood larger than the window.
  for (const char* kind : {"QMenu", "QDockWidget", "QDockWidgetTitle"}) {
    QApplication::setFont(font(), kind);
  }
  SetUpActions();
  SetUpHeaderAndTable();
  SetUpStatusBar();
  SetUpDocks();
  SetUpCampaign();
  SetUpFiles();
  SetUpRows();
  SetUpFind();
  SetUpPlaythroughs();
  GroupBottomDocks();
  SetUpRowShortcuts();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // The map stands beside the table rather than in its place: the window grows by its share,
    // as far as the screen has room.
    const int wanted = static_cast<int>(width() / (1 - kMapShare));
    resize(std::min(wanted, screen->availableGeometry().width()), height());
    move(screen->availableGeometry().center() - rect().center());
  }
  KeepMapShare();
  resizeDocks({Docks->MapDock}, {static_cast<int>(width() * kMapShare)}, Qt::Horizontal);
  window_state::Restore(*this);
  actShowMap->setChecked(!Docks->MapDock->isHidden());
  // The table is drawn in every first frame, whatever docks are shown.
  AfterFirstPaint(SG->viewport(), [this] {
    painted_ = true;
    Docks->Checks->SetOn(isVisible());
  });
  frmLDEMain = this;
  FormCreate();
}

TfrmLDEMain::~TfrmLDEMain() {
  // The docks hide and the focus moves as the window's widgets go, after this part of the window
  // is gone.
  disconnect(Docks->MapDock, nullptr, this, nullptr);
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
      {actEdit, &TfrmLDEMain::actEditExecute},
      {actTestDialog, &TfrmLDEMain::actTestDialogExecute},
      {actModProperties, &TfrmLDEMain::actModPropertiesExecute},
      {actTestFromHere, &TfrmLDEMain::actTestFromHereExecute},
      {actCheck, &TfrmLDEMain::actCheckExecute},
      {actSaveMap, &TfrmLDEMain::actSaveMapExecute},
      {actUndo, &TfrmLDEMain::actUndoExecute},
      {actRedo, &TfrmLDEMain::actRedoExecute},
  };
  for (const auto& [action, handler] : handlers) {
    ApplyHint(action);
    ApplyPicture(action);
    ConnectHandler(action, &QAction::triggered, this, handler);
  }
  // The commands the window hands to the units that carry them out.
  for (QAction* action : {actNew, actLoad, actSave, actSaveAs, actAddLine, actInsertLine,
                          actDeleteLines, actUp, actDn, actDuplicate, actCut, actCopy, actPaste,
                          actFollowJump, actBack, actUndoReplaceAll}) {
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
      Docks->ForgetFindings();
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
  // The header stands apart from the table, so it scrolls sideways only when told.
  connect(SG->horizontalScrollBar(), &QScrollBar::valueChanged, HC, &QHeaderView::setOffset);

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
  ConnectHandler(SG, &ModuleGrid::DoubleClicked, this, &TfrmLDEMain::EditLine);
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
    Docks->Map->addAction(action);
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
  Files = new ModuleFiles(document_, *Campaigns->Script, folder_, *mnuRecent, this);
  ConnectHandler(Campaigns, &CampaignActions::ModuleChosen, Files, &ModuleFiles::OpenNamed);
  ConnectHandler(actNew, &QAction::triggered, Files, &ModuleFiles::New);
  ConnectHandler(actLoad, &QAction::triggered, Files, &ModuleFiles::ChooseAndOpen);
  ConnectHandler(actSave, &QAction::triggered, Files, &ModuleFiles::Save);
  ConnectHandler(actSaveAs, &QAction::triggered, Files, &ModuleFiles::SaveAs);
  ConnectHandler(actSaveCampaign, &QAction::triggered, Files, &ModuleFiles::SaveCampaign);
  connect(Files, &ModuleFiles::Opened, this, [this] {
    Guarded([this] {
      Docks->ShowHiddenLines();
      ShowOpenModule();
    });
  });
  ConnectHandler(Files, &ModuleFiles::Refreshed, this, &TfrmLDEMain::ShowOpenModule);
  ConnectHandler(Files, &ModuleFiles::Ended, this, &TfrmLDEMain::ShowTable);
  connect(Files, &ModuleFiles::Said, StatusPanels[1], &QLabel::setText);
  connect(Files, &ModuleFiles::CampaignSaved, Docks->Checks, &ModuleChecks::CheckCampaign);
}

void TfrmLDEMain::SetUpRows() {
  Rows = new RowActions(document_, *SG, *Files, folder_,
                        {actAddLine, actInsertLine, actDeleteLines, actUp, actDn, actDuplicate,
                         actCut, actCopy, actPaste, actFollowJump, actBack},
                        this);
  connect(Rows, &RowActions::Said, StatusPanels[1], &QLabel::setText);
  ConnectHandler(Docks->CampaignMap, &CampaignMapView::ModuleDoubleClicked, Rows,
                 &RowActions::FollowModule);
  ConnectHandler(Docks->CampaignMap, &CampaignMapView::JumpClicked, Rows,
                 &RowActions::FollowJumpAt);
  ConnectHandler(Docks->Map, &StoryMapView::ModuleDoubleClicked, Rows, &RowActions::FollowModule);
}

void TfrmLDEMain::SetUpCampaign() {
  Campaigns = new CampaignActions(
      document_, folder_,
      {actShowCampaign, actAddToCampaign, actCampaignUp, actCampaignDown, actCampaignRemove},
      *this);
  N6->insertActions(actSaveCampaign, {Campaigns->UndoAction, Campaigns->RedoAction});
  Histories->addStack(&Campaigns->Script->History());
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { Guarded([&] { FollowFocus(now); }); });
  ConnectHandler(Campaigns->Script, &CampaignDocument::Changed, Docks, &MapDocks::ShowCampaign);
  connect(Campaigns, &CampaignActions::Reloaded, Docks->Checks, &ModuleChecks::CheckCampaign);
}

void TfrmLDEMain::DrawCampaignMap() {
  Docks->DrawCampaignMap();
}

void TfrmLDEMain::SetUpFind() {
  Search =
      new FindPanel(document_, *Files, folder_, {actFind, actReplace, actUndoReplaceAll}, *this);
  ConnectHandler(Search, &FindPanel::RowChosen, Docks, &MapDocks::SelectRow);
}

void TfrmLDEMain::SetUpPlaythroughs() {
  Playthroughs = new PlaythroughDock(*this);
  Docks->Attach(*Campaigns, *Playthroughs->Run);
  // A replace in all modules and its undo write the files the playthroughs played.
  ConnectHandler(Search, &FindPanel::ModulesWritten, Playthroughs,
                 &PlaythroughDock::CampaignChanged);
}

// The lists below the table share one place as tabs, each shown whole in the table's width: side by
// side, the dock shown second got what little the first left it.
void TfrmLDEMain::GroupBottomDocks() {
  tabifyDockWidget(Docks->ProblemsDock, Search->Dock);
  tabifyDockWidget(Docks->ProblemsDock, Playthroughs);
}

void TfrmLDEMain::SetUpDocks() {
  Docks = new MapDocks(document_, folder_, *SG, {*StatusPanels[1], *StatusPanels[2]}, *this);
  ConnectHandler(Docks, &MapDocks::RowOpened, this, &TfrmLDEMain::EditLine);
  // Hidden from the dock's own button or by Ctrl+M, the menu's tick says which.
  ConnectHandler(Docks->MapDock, &QDockWidget::visibilityChanged, this,
                 &TfrmLDEMain::MapDockVisibilityChanged);
  ConnectHandler(Docks->MapDock, &QDockWidget::topLevelChanged, this, &TfrmLDEMain::KeepMapShare);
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

void TfrmLDEMain::MakeDockContents() {
  Campaigns->Panel();
  Playthroughs->Panel();
  Search->Found();
  Docks->Problems();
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
  if (now == Campaigns->Dock || Campaigns->Dock->isAncestorOf(now)) {
    Histories->setActiveStack(&Campaigns->Script->History());
  } else if (now->window() == this || IsFloatingDockOf(this, now->window())) {
    Histories->setActiveStack(&document_.History());
  }
}

void TfrmLDEMain::actEditExecute() {
  EditSelectedRow();
  SG->setFocus();
}

void TfrmLDEMain::EditSelectedRow() {
  if (const std::optional<int> row = SG->SelectedRow()) EditLine(*row);
}

void TfrmLDEMain::EditLine(std::int32_t row) {
  if (row >= 0) {
    if (frmLDEFix == nullptr) frmLDEFix = new TfrmLDEFix(this);
    frmLDEFix->OfferJumpTargets(document_.Table(), module_list::List(folder_, Language()).Names());
    frmLDEFix->Edit(
        document_.Table().CellsOf(row),
        [this, row](const ModuleTable::Row& cells) { document_.EditRow(row, cells); },
        lines::AnswerNumber(document_.Table(), row));
  }
  UpdateTitle();
}

void TfrmLDEMain::SGKeyPress(int key) {
  if (key == '\r') EditSelectedRow();
}

void TfrmLDEMain::SGMouseMove(QPoint position) {
  const QModelIndex cell = SG->indexAt(position);
  MouseCol = cell.isValid() ? cell.column() : -1;
  MouseRow = cell.isValid() ? cell.row() : -1;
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
  CentreOnParent(*frmLDETest);
  frmLDETest->exec();
}

void TfrmLDEMain::actCheckExecute() {
  RunChecks();
  Docks->ProblemsDock->show();
  Docks->ProblemsDock->raise();
}

void TfrmLDEMain::RunChecks() {
  Docks->Checks->CheckCampaign();
}

void TfrmLDEMain::actShowMapExecute(bool shown) {
  Docks->MapDock->setVisible(shown);
}

void TfrmLDEMain::MapDockVisibilityChanged(bool) {
  if (isVisible()) actShowMap->setChecked(!Docks->MapDock->isHidden());
}

// Beside the table, the map is never narrower than its share of the window; floating, it is as
// wide as the author makes it.
void TfrmLDEMain::KeepMapShare() {
  const int share = static_cast<int>(width() * kMapShare);
  Docks->MapDock->setMinimumWidth(Docks->MapDock->isFloating() ? 0 : share);
}

void TfrmLDEMain::actSaveMapExecute() {
  Docks->SaveMap();
}

void TfrmLDEMain::actModPropertiesExecute() {
  TfrmModProperties& properties = ModProperties();
  CentreOnParent(properties);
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
  Rows->UpdateActions();
  Search->UpdateActions();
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
  if (painted_) Docks->Checks->SetOn(true);
}

// Closed or hidden, the window is kept as it stands for the next start.
void TfrmLDEMain::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  Docks->Checks->SetOn(false);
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
    if (!Files->MayEnd()) return;
    Files->EndCleanly();
    event->accept();
    services().EndProgram(0);
  });
}
