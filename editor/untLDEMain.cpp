#include "editor/untLDEMain.h"

#include <fcntl.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QUndoStack>
#include <algorithm>
#include <optional>
#include <vector>

#include "editor/CampaignDocument.h"
#include "editor/CampaignMapView.h"
#include "editor/ModuleChecks.h"
#include "editor/ModuleDocument.h"
#include "editor/ModuleSearch.h"
#include "editor/Problems.h"
#include "editor/RecentModules.h"
#include "editor/RecoveryKeeper.h"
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
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/SaveFile.h"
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
constexpr std::string_view kOpenTitle = "Открыть модуль"_cp;
constexpr std::string_view kLeaveTitle = "Несохранённые изменения"_cp;
constexpr std::string_view kChangedTitle = "Модуль изменён"_cp;
constexpr std::string_view kSaveTitle = "Сохранить"_cp;
constexpr std::string_view kRowsTitle = "Строки модуля"_cp;
constexpr std::string_view kDeleteTitle = "Удалить строки"_cp;
constexpr std::string_view kMapTitle = "Сохранить карту"_cp;
constexpr std::string_view kAboutTitle = "О программе"_cp;
constexpr std::string_view kRecentTitle = "Недавние"_cp;
constexpr std::string_view kAbout =
    "Редактор приключений Сказа: здесь пишут приключения для книги-игры о тёмных лесах Бранноха."_cp;
constexpr std::string_view kUtf8Question =
    "Модуль записан в UTF-8, а игра читает Windows-1251. Перекодировать?"_cp;
// As is, the game reads such a module in its code page, a letter the code page lacks as "?".
constexpr std::string_view kUtf16Question =
    "Модуль записан в UTF-16, а игра читает Windows-1251. Перекодировать?"_cp;
constexpr std::string_view kRecode = "Перекодировать"_cp;
constexpr std::string_view kAsIs = "Открыть как есть"_cp;
constexpr std::string_view kSaveQuestion = "Приключение изменено. Сохранить изменения?"_cp;
constexpr std::string_view kSave = "Сохранить"_cp;
constexpr std::string_view kDiscard = "Не сохранять"_cp;
constexpr std::string_view kCancel = "Отмена"_cp;
constexpr std::string_view kNewModule = "Новый модуль: "_cp;
constexpr std::string_view kNulInProperties =
    "В свойствах модуля был символ NUL; он удалён, свойства сохранятся без него"_cp;
constexpr std::string_view kUndo = "Отменить"_cp;
constexpr std::string_view kRedo = "Повторить"_cp;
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
// The notice of a module whose folder, or whose own file, is read-only, around its name.
constexpr std::string_view kReadOnlyFolder = "Папка «"_cp;
constexpr std::string_view kReadOnlyFile = "Файл «"_cp;
constexpr std::string_view kReadOnlyClosing =
    "» закрыт для записи. Изменения этого модуля сохраните в свою папку командой "
    "«Сохранить как»."_cp;
constexpr std::string_view kReadOnlyFolderClosing =
    "» закрыта для записи. Изменения этого модуля сохраните в свою папку командой "
    "«Сохранить как»."_cp;
constexpr std::string_view kChangedElsewhere =
    "Модуль изменён другой программой. Загрузить заново?"_cp;
constexpr std::string_view kReload = "Загрузить заново"_cp;
constexpr std::string_view kKeepMine = "Оставить мой"_cp;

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

// The folder the game reads the modules of its language from, relative to the game folder.
std::string LanguageModules(const std::string& language) {
  return "modules/" + language;
}

// The dialogs start where the game reads its modules, so that a name typed there is one it finds.
Services::FileDialogRequest ModuleDialog(const std::filesystem::path& file,
                                         const std::string& language) {
  return {LanguageModules(language), paths::Display(file), std::string("Модуль Kvel|*.mdl"_cp),
          "mdl", std::string("Открыть приключение"_cp)};
}

// Whether the game finds File by a name of its language's modules.
bool GameReads(const GameFolder& game, const std::filesystem::path& file,
               const std::string& language) {
  const module_list::Modules modules = module_list::List(game, language);
  const module_list::Module* reached = modules.Reached(module_list::NameOf(game, file, language));
  std::error_code error;
  return reached != nullptr && std::filesystem::equivalent(reached->file, file, error);
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// By the rights this process writes with, which for root may be fewer than its own: an installed
// game folder is read-only, and a module of it must be saved elsewhere; so is a file whose own
// mode forbids writing it, which a plain editor would not write either.
bool IsReadOnly(const std::filesystem::path& file) {
  return !file.empty() && !save_file::MayWrite(file);
}

bool InReadOnlyFolder(const std::filesystem::path& file) {
  return ::faccessat(AT_FDCWD, FolderOf(file).c_str(), W_OK, AT_EACCESS) != 0;
}

// «В строках 3, 7 был символ NUL; он удалён».
std::string NulDroppedNotice(const std::vector<std::int32_t>& lines) {
  std::string numbers;
  for (const std::int32_t line : lines) {
    if (!numbers.empty()) numbers += ", ";
    numbers += IntToText(line);
  }
  return std::string(lines.size() == 1 ? "В строке "_cp : "В строках "_cp) + numbers +
         std::string(" был символ NUL; он удалён"_cp);
}

// The user's own folder of modules in the game's language, $XDG_DATA_HOME/skaz/modules/LANG, made
// when it does not exist yet. A folder that cannot be made leaves the dialog to open where it
// can: the author still chooses where to save.
std::filesystem::path UserModuleFolder(const std::string& language) {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  const std::filesystem::path folder =
      std::filesystem::path(QFile::encodeName(data).toStdString()) / "skaz" / "modules" /
      paths::FromDisplay(language).filename();
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

// Save As of a read-only module starts in the user's own folder, the module's name proposed.
Services::FileDialogRequest SaveDialog(const std::filesystem::path& file,
                                       const std::string& language) {
  Services::FileDialogRequest request = ModuleDialog(file, language);
  request.title = "Сохранить приключение"_cp;
  if (IsReadOnly(file)) {
    request.initialFolder = paths::Display(UserModuleFolder(language));
    request.fileName = paths::Display(file.filename());
  }
  return request;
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

// The step a history action would take, after its own name.
QString StepCaption(std::string_view action, const QString& step) {
  const QString name = cp1251::ToUnicode(action);
  return step.isEmpty() ? name : name + QStringLiteral(": ") + step;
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
  SetUpRowShortcuts();
  ShowRecent();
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
  // The docks hide as the window's widgets go, after this part of the window is gone.
  disconnect(MapDock, nullptr, this, nullptr);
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
      {actSave, &TfrmLDEMain::actSaveExecute},
      {actAddLine, &TfrmLDEMain::actAddLineExecute},
      {actLoad, &TfrmLDEMain::actLoadExecute},
      {actNew, &TfrmLDEMain::actNewExecute},
      {actEdit, &TfrmLDEMain::actEditExecute},
      {actSaveAs, &TfrmLDEMain::actSaveAsExecute},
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
  ApplyHint(actShowMap);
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
  ConnectHandler(&history, &QUndoStack::indexChanged, this, &TfrmLDEMain::UpdateHistoryActions);
  UpdateHistoryActions();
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
  // Saved, or undone back to the save: nothing is left to recover.
  connect(&history, &QUndoStack::cleanChanged, this, [this](bool clean) {
    Guarded([this] { UpdateTitle(); });
    if (clean && recovery_ != nullptr) Guarded([this] { recovery_->Keep(); });
  });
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

bool TfrmLDEMain::ReadOnlyModule() const {
  return IsReadOnly(document_.FileName());
}

void TfrmLDEMain::actNewExecute() {
  if (MayLeaveModule()) document_.New();
}

// The next check or save finds the new module's findings.
void TfrmLDEMain::ForgetFindings() {
  Problems->Show({});
  Map->SetFindings({});
  StatusPanels[2]->clear();
}

void TfrmLDEMain::actLoadExecute() {
  if (!MayLeaveModule()) return;
  if (const auto chosen = services().AskOpenFile(ModuleDialog(document_.FileName(), Language()))) {
    OpenModule(*chosen);
  } else {
    ShowOpenModule();
  }
}

// A module in UTF-8 would read as garbage, one in UTF-16 would lose the letters the code page
// lacks; the author says whether to recode it.
ModuleDocument::Encoding TfrmLDEMain::EncodingOf(const std::filesystem::path& file) {
  const ModuleDocument::Encoding written = WrittenEncoding(file);
  if (written == ModuleDocument::Encoding::kCodePage) return written;
  const std::string_view question =
      written == ModuleDocument::Encoding::kUtf8 ? kUtf8Question : kUtf16Question;
  const std::size_t answer = services().Ask({std::string(question), std::string(kOpenTitle)},
                                            {std::string(kRecode), std::string(kAsIs)});
  return answer == 0 ? written : ModuleDocument::Encoding::kCodePage;
}

void TfrmLDEMain::OpenModule(const std::filesystem::path& file) {
  document_.Open(file, EncodingOf(file));
  recent_modules::Add(file);
  ShowRecent();
  ShowOpenModule();
  // The status bar says what a file not there yet becomes, and nothing of an earlier one.
  const std::string status =
      document_.NewFile() ? std::string(kNewModule) + paths::Display(file.filename()) : "";
  StatusPanels[1]->setText(cp1251::ToUnicode(status));
  ShowHiddenLines();
  if (!document_.DroppedNulLines().empty()) {
    services().ShowMessage(
        {NulDroppedNotice(document_.DroppedNulLines()), std::string(kOpenTitle)});
  }
  if (document_.DroppedNulInProperties()) {
    services().ShowMessage({std::string(kNulInProperties), std::string(kOpenTitle)});
  }
  if (ReadOnlyModule()) {
    services().ShowMessage({InReadOnlyFolder(file)
                                ? std::string(kReadOnlyFolder) + paths::Display(FolderOf(file)) +
                                      std::string(kReadOnlyFolderClosing)
                                : std::string(kReadOnlyFile) + paths::Display(file.filename()) +
                                      std::string(kReadOnlyClosing),
                            std::string(kOpenTitle)});
  }
}

// Asked only where the author sees the editor; a hidden one learns of the change at its next
// Save, which asks before writing.
void TfrmLDEMain::ModuleChangedElsewhere() {
  if (!isVisible()) return;
  const std::size_t reply =
      services().Ask({std::string(kChangedElsewhere), std::string(kChangedTitle)},
                     {std::string(kReload), std::string(kKeepMine)});
  if (reply == 0) OpenModule(document_.FileName());
}

void TfrmLDEMain::OpenRecent(const std::filesystem::path& file) {
  if (!MayLeaveModule()) return;
  if (!files::IsReadable(file)) {
    recent_modules::Remove(file);
    ShowRecent();
    services().ShowMessage({std::string("Модуля "_cp) + paths::Display(file) +
                                std::string(" больше нет; он убран из недавних."_cp),
                            std::string(kRecentTitle)});
    return;
  }
  OpenModule(file);
}

QVariantList TfrmLDEMain::Recent() const {
  QVariantList files;
  for (const std::filesystem::path& file : recent_modules::Load()) {
    files.push_back(QFile::decodeName(file.c_str()));
  }
  return files;
}

void TfrmLDEMain::ShowRecent() {
  mnuRecent->clear();
  const std::vector<std::filesystem::path> files = recent_modules::Load();
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::filesystem::path file = files[i];
    QAction* entry = mnuRecent->addAction(QString::number(i + 1) + QStringLiteral(". ") +
                                          QFile::decodeName(file.c_str()));
    entry->setObjectName(QStringLiteral("actRecent") + QString::number(i + 1));
    entry->setStatusTip(QFile::decodeName(file.c_str()));
    connect(entry, &QAction::triggered, this, [this, file] { Guarded([&] { OpenRecent(file); }); });
  }
  mnuRecent->setEnabled(!files.empty());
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

void TfrmLDEMain::actSaveExecute() {
  if (document_.FileName().empty() || ReadOnlyModule()) {
    actSaveAsExecute();
    SG->setFocus();
    return;
  }
  const bool saved = SavedAsking([this](Overwrite overwrite) { document_.Save(overwrite); });
  if (!saved) {
    SG->setFocus();
    return;
  }
  if (CampaignScript->Modified()) actSaveCampaignExecute();
  UpdateTitle();
  SayWhetherTheGameSees();
  SG->setFocus();
}

// Another program's change found by the save itself, immediately before it would have written
// over it, is asked about; nothing is written unless the author says so.
bool TfrmLDEMain::SavedAsking(const std::function<void(Overwrite)>& save) {
  try {
    save(Overwrite::kIfUnchanged);
    return true;
  } catch (const save_file::ChangedElsewhere&) {
    const std::size_t reply =
        services().Ask({std::string(save_file::kOverwriteQuestion), std::string(kSaveTitle)},
                       {std::string(save_file::kOverwrite), std::string(save_file::kCancel)});
    if (reply != 0) return false;
  }
  save(Overwrite::kAnyway);
  return true;
}

void TfrmLDEMain::actSaveAsExecute() {
  if (const auto chosen = services().AskSaveFile(SaveDialog(document_.FileName(), Language()))) {
    document_.SaveAs(*chosen);
    UpdateTitle();
    SayWhetherTheGameSees();
  }
  SG->setFocus();
}

// Once for each file, after it is written: a module saved where the game never looks is one the
// author would otherwise look for in the game in vain.
void TfrmLDEMain::SayWhetherTheGameSees() {
  const std::filesystem::path& file = document_.FileName();
  std::error_code error;
  if (file == unseenSaid_ || !std::filesystem::exists(file, error) ||
      GameReads(folder_, file, Language())) {
    return;
  }
  unseenSaid_ = file;
  services().ShowMessage(std::string("Игра читает модули только из "_cp) +
                         LanguageModules(Language()) +
                         std::string("/: этот модуль она не увидит"_cp));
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

void TfrmLDEMain::actUndoExecute() {
  document_.History().undo();
  SG->setFocus();
}

void TfrmLDEMain::actRedoExecute() {
  document_.History().redo();
  SG->setFocus();
}

void TfrmLDEMain::UpdateHistoryActions() {
  const QUndoStack& history = document_.History();
  actUndo->setEnabled(history.canUndo());
  actUndo->setText(StepCaption(kUndo, history.canUndo() ? history.undoText() : QString()));
  actRedo->setEnabled(history.canRedo());
  actRedo->setText(StepCaption(kRedo, history.canRedo() ? history.redoText() : QString()));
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
  if (Modified()) actSaveExecute();
  RunTest();
}

void TfrmLDEMain::actTestFromHereExecute() {
  const QModelIndex selected = SG->currentIndex();
  const std::int32_t row = selected.isValid() ? selected.row() : 0;
  if (Modified()) actSaveExecute();
  RunTest(row);
}

void TfrmLDEMain::RunTest(std::int32_t row) {
  if (frmLDETest == nullptr) frmLDETest = new TfrmLDETest(document_, this);
  frmLDETest->Play(row);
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
  Map->SetFindings(std::move(onRows),
                   !name.empty() && script_line::PlaysLast(CampaignScript->Lines(), name));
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
  UpdateHistoryActions();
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
  if (name.empty() || !MayLeaveModule()) return;
  const std::filesystem::path from = document_.FileName();
  const int row = SG->SelectedRow().value_or(0);
  OpenModule(folder_.ModulePath(Language(), name));
  if (!from.empty()) backSteps_.emplace_back(from, row);
  SelectRows({0, 1});
}

void TfrmLDEMain::FollowJumpAt(const std::string& module, int row) {
  FollowModule(module);
  if (module_search::ScriptName(folder_, document_.FileName()) == module) SelectRows({row, 1});
}

void TfrmLDEMain::actBackExecute() {
  if (backSteps_.empty() || !MayLeaveModule()) return;
  const auto [file, row] = backSteps_.back();
  OpenModule(file);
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

void TfrmLDEMain::BeginRecovery() {
  if (recovery_ != nullptr) return;
  recovery_ = new RecoveryKeeper(document_, this);
  recovery_->Offer();
  ShowOpenModule();
}

void TfrmLDEMain::KeepChanges() {
  if (recovery_ != nullptr) recovery_->Keep();
}

bool TfrmLDEMain::MayLeaveModule() {
  if (!Modified()) return true;
  const std::size_t answer =
      services().Ask({std::string(kSaveQuestion), std::string(kLeaveTitle)},
                     {std::string(kSave), std::string(kDiscard), std::string(kCancel)});
  if (answer == 1) {
    if (recovery_ != nullptr) recovery_->Forget();
    return true;
  }
  if (answer != 0) return false;
  Guarded([this] { actSaveExecute(); });
  return !Modified();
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
    if (!MayLeaveModule()) return;
    // Saved or given up: a clean end leaves nothing to recover.
    if (recovery_ != nullptr) recovery_->Forget();
    event->accept();
    services().EndProgram(0);
  });
}
