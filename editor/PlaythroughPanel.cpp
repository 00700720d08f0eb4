/*
 * Shows the results of random playthroughs of the campaign and lets the author start, cancel and
 * look into them. The dock owns the run and listens to it: each change of the run is passed to the
 * panel, which displays it, and to the maps, which colour their boxes by it. The panel holds no
 * link to the run; it sends signals up, and the dock turns them into a start, a cancel or a test
 * opened at a seed's page. An edit, a save or a change of the campaign script drops the counts,
 * since they tell of files that are no longer so. The text said_ carries the reason for absent
 * counts from the handler that drops them to the next display, so it is set before the run is
 * told.
 */
#include "editor/PlaythroughPanel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QUndoStack>

#include "editor/CampaignActions.h"
#include "editor/CampaignDocument.h"
#include "editor/DockContents.h"
#include "editor/MapDocks.h"
#include "editor/ModuleDocument.h"
#include "editor/ModuleFiles.h"
#include "editor/ModuleSearch.h"
#include "editor/PlayScale.h"
#include "editor/PlaythroughRun.h"
#include "editor/RowActions.h"
#include "editor/StoryMapView.h"
#include "editor/untLDEMain.h"
#include "engine/ModuleList.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/Services.h"

namespace {

// Stays within int, which both the spin box and the progress bar count in.
constexpr std::int32_t kMostPlaythroughs = 10000000;

QString Unicode(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// The line's own number where it has one, as the table's N shows it.
QString LineName(const PlayCounts::Module* module, std::int32_t row) {
  // Rows count from 0 and names from 1: row 4 without a number of its own, or of a module the
  // counts do not hold, is called 5.
  const PlayCounts::Line* line = module != nullptr ? module->AtRow(row) : nullptr;
  return line != nullptr && !line->number.empty() ? cp1251::ToUnicode(line->number)
                                                  : QString::number(row + 1);
}

// One entry of the seed list. A seed with a row stopped on a module's line; a negative row means
// it stopped at an encounter, which is named instead.
QString SeedText(const PlayCounts& counts, const PlaythroughPanel::Listed& listed) {
  const PlayCounts::Seed& seed = listed.seed;
  QString place = seed.row >= 0 ? Unicode("%1, строка %2")
                                      .arg(cp1251::ToUnicode(seed.module),
                                           LineName(counts.Of(seed.module), seed.row))
                                : Unicode("встреча %1").arg(cp1251::ToUnicode(seed.encounter));
  // All four strings go in with one call of arg, so a percent sign inside a module's name is not
  // taken for a placeholder.
  return Unicode("%1: %2 — игра %3, ходов: %4")
      .arg(listed.looped ? Unicode("Зациклилась") : Unicode("Застряла"), place,
           QString::number(seed.seed), play_scale::Count(seed.turns));
}

// A module no playthrough played, or its lines none showed.
std::vector<QString> NeverShown(const PlayCounts& counts) {
  std::vector<QString> never;
  for (const PlayCounts::Module& module : counts.modules) {
    const QString name = cp1251::ToUnicode(module.name);
    // One entry stands for the whole module; listing its lines as well would only repeat that none
    // was shown.
    if (module.played == 0) {
      never.push_back(Unicode("%1: модуль ни разу не играется").arg(name));
      continue;
    }
    QStringList lines;
    for (const PlayCounts::Line& line : module.lines) {
      if (line.shown == 0) lines << LineName(&module, line.row);
    }
    if (!lines.isEmpty()) {
      never.push_back(Unicode("%1: %2 %3")
                          .arg(name, lines.size() == 1 ? Unicode("строка") : Unicode("строки"),
                               lines.join(QStringLiteral(", "))));
    }
  }
  return never;
}

// The swatches come from the same Steps that play_scale::Fill picks from, so a colour changed
// there changes here too.
QWidget* Legend(QWidget* parent) {
  auto* legend = new QWidget(parent);
  auto* row = new QHBoxLayout(legend);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new QLabel(Unicode("Карты: доля игр, показавших рамку:"), legend));
  for (const play_scale::Step& step : play_scale::Steps()) {
    auto* swatch = new QLabel(step.name, legend);
    swatch->setStyleSheet(
        QStringLiteral(
            "background: %1; border: 1px solid #808080; padding: 1px 4px; color: #202020")
            .arg(step.fill.name()));
    row->addWidget(swatch);
  }
  row->addStretch();
  return legend;
}

}  // namespace

PlaythroughPanel::PlaythroughPanel(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  auto* controls = new QHBoxLayout();
  controls->addWidget(new QLabel(Unicode("Игр:"), this));
  Count = new QSpinBox(this);
  Count->setObjectName(QStringLiteral("Count"));
  Count->setRange(1, kMostPlaythroughs);
  Count->setGroupSeparatorShown(true);
  Count->setValue(PlaythroughRun::kDefaultCount);
  controls->addWidget(Count);
  Start = new QPushButton(Unicode("Прогнать"), this);
  Start->setObjectName(QStringLiteral("Start"));
  controls->addWidget(Start);
  Progress = new QProgressBar(this);
  Progress->setObjectName(QStringLiteral("Progress"));
  // The value and the maximum as plain numbers, as in "250 из 1000".
  Progress->setFormat(Unicode("%v из %m"));
  Progress->hide();
  controls->addWidget(Progress, 1);
  Cancel = new QPushButton(Unicode("Отмена"), this);
  Cancel->setObjectName(QStringLiteral("Cancel"));
  Cancel->setEnabled(false);
  controls->addWidget(Cancel);
  // While the progress bar is hidden this keeps the controls to the left; once shown, the bar's
  // stretch factor of 1 takes the free width instead.
  controls->addStretch();
  column->addLayout(controls);

  Summary = new QLabel(this);
  Summary->setObjectName(QStringLiteral("Summary"));
  Summary->setWordWrap(true);
  column->addWidget(Summary);
  column->addWidget(Legend(this));

  auto* lists = new QHBoxLayout();
  auto* neverColumn = new QVBoxLayout();
  neverColumn->addWidget(new QLabel(Unicode("Ни разу не показаны:"), this));
  Never = new QListWidget(this);
  Never->setObjectName(QStringLiteral("NeverList"));
  neverColumn->addWidget(Never);
  lists->addLayout(neverColumn, 1);
  auto* seedColumn = new QVBoxLayout();
  seedColumn->addWidget(new QLabel(Unicode("Застряли и зациклились:"), this));
  Seeds = new QListWidget(this);
  Seeds->setObjectName(QStringLiteral("SeedList"));
  seedColumn->addWidget(Seeds);
  PlaySeed = new QPushButton(Unicode("Сыграть в тесте"), this);
  PlaySeed->setObjectName(QStringLiteral("PlaySeed"));
  PlaySeed->setToolTip(Unicode("Открыть тест на странице, где эта игра застряла или зациклилась"));
  PlaySeed->setEnabled(false);
  seedColumn->addWidget(PlaySeed, 0, Qt::AlignLeft);
  lists->addLayout(seedColumn, 1);
  column->addLayout(lists, 1);

  connect(Seeds, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { Q_EMIT SeedChosen(Seeds->row(item)); });
  // The row is -1 when no item is current, and then there is nothing to play.
  connect(Seeds, &QListWidget::currentRowChanged, this,
          [this](int row) { PlaySeed->setEnabled(row >= 0); });
  connect(PlaySeed, &QPushButton::clicked, this, [this] {
    if (Seeds->currentRow() >= 0) Q_EMIT SeedChosen(Seeds->currentRow());
  });
  // Puts the panel in its state without results; it touches nearly every widget, so it comes after
  // all of them are made.
  ShowCounts(nullptr);
}

void PlaythroughPanel::ShowRunning(std::int64_t played, std::int32_t total) {
  // The range goes before the value, because QProgressBar ignores a value outside its range.
  Progress->setRange(0, total);
  // The smaller of the two is taken while still 64 bits wide, so the cast to int cannot overflow.
  Progress->setValue(static_cast<int>(std::min<std::int64_t>(played, total)));
  Progress->show();
  Cancel->setEnabled(true);
  Summary->setText(Unicode("Игры идут…"));
}

// Rebuilds the whole panel from Counts, or from nothing when they are null. Said is shown only
// without counts, and an empty one gives way to the hint on how to start.
void PlaythroughPanel::ShowCounts(const PlayCounts* counts, const QString& said) {
  Progress->hide();
  Cancel->setEnabled(false);
  Never->clear();
  Seeds->clear();
  seeds_.clear();
  PlaySeed->setEnabled(false);
  if (counts == nullptr) {
    Summary->setText(!said.isEmpty()
                         ? said
                         : Unicode("Игры не прогнаны. «Прогнать» сыграет кампанию "
                                   "со случайными ответами столько раз, сколько задано."));
    return;
  }
  QString summary = Unicode("Сыграно: %1; дошли до конца: %2; застряли: %3; зациклились: %4.")
                        .arg(play_scale::Count(counts->played), play_scale::Count(counts->ended),
                             play_scale::Count(counts->stuck), play_scale::Count(counts->looped));
  // Stuck seeds first, then looped ones, and the list widget is filled in the same order: with two
  // stuck and one looped, row 2 is the looped one. SeedChosen sends that row, and the dock uses it
  // as an index into these seeds, so the two must stay in step.
  for (const PlayCounts::Seed& seed : counts->stuckSeeds) seeds_.push_back({seed, false});
  for (const PlayCounts::Seed& seed : counts->loopedSeeds) seeds_.push_back({seed, true});
  // The totals count every such playthrough, while the seeds stop at this many of each kind; the
  // summary says so when the list is shorter than the total.
  const auto kept = static_cast<std::int64_t>(CampaignPlays::kKeptSeeds);
  if (counts->stuck > kept) summary += Unicode(" В списке первые %1 застрявших.").arg(kept);
  if (counts->looped > kept) summary += Unicode(" В списке первые %1 зациклившихся.").arg(kept);
  Summary->setText(summary);
  for (const QString& line : NeverShown(*counts)) Never->addItem(line);
  for (const Listed& listed : seeds_) Seeds->addItem(SeedText(*counts, listed));
}

// The window's action, document and campaigns must exist by now, as their signals are connected
// here. Docks is used only in the handlers.
PlaythroughDock::PlaythroughDock(TfrmLDEMain& window)
    : QDockWidget(Unicode("Прогоны"), &window), window_(window) {
  setObjectName(QStringLiteral("PlaythroughsDock"));
  Run = new PlaythroughRun(window.Folder(), this);
  window.addDockWidget(Qt::BottomDockWidgetArea, this);
  hide();
  // The panel is built when the dock is first shown, so the handlers must cope with panel_ being
  // null.
  MakeContentsOnFirstShow(*this, [this] { Panel(); });

  ConnectHandler(window.actPlaythroughs, &QAction::triggered, this,
                 &PlaythroughDock::actPlaythroughsExecute);
  ConnectHandler(Run, &PlaythroughRun::Progress, this, &PlaythroughDock::ShowProgress);
  ConnectHandler(Run, &PlaythroughRun::Changed, this, &PlaythroughDock::ShowRun);
  window_.actPlaythroughs->setText(
      Unicode("Прогнать %1").arg(play_scale::Games(PlaythroughRun::kDefaultCount)));

  // An edit or an undo of the open module, but not the new history of a module opened.
  ModuleDocument& document = window.Document();
  // Undoing back to the start still counts as an edit, because count() includes the undone
  // commands.
  connect(&document.History(), &QUndoStack::indexChanged, this, [this] {
    if (window_.Document().History().count() > 0) Guarded([this] { CampaignChanged(); });
  });
  ConnectHandler(&document, &ModuleDocument::ChangedElsewhere, this,
                 &PlaythroughDock::CampaignChanged);
  ConnectHandler(&document, &ModuleDocument::FileChanged, this, &PlaythroughDock::CampaignChanged);
  // Another module opened leaves the counts valid; only the map has to look up the plays under the
  // new module's name.
  ConnectHandler(&document, &ModuleDocument::Reset, this, &PlaythroughDock::ShowOnMap);
  ConnectHandler(window.Campaigns->Script, &CampaignDocument::Changed, this,
                 &PlaythroughDock::CampaignChanged);
}

PlaythroughPanel& PlaythroughDock::Panel() {
  if (panel_ != nullptr) return *panel_;
  panel_ = new PlaythroughPanel(this);
  panel_->setObjectName(QStringLiteral("Playthroughs"));
  ConnectHandler(panel_->Start, &QPushButton::clicked, this,
                 &PlaythroughDock::actPlaythroughsExecute);
  connect(panel_->Cancel, &QPushButton::clicked, this, [this] {
    Guarded([this] {
      // Set first, since the run may report the change before Cancel returns, and ShowRunOnPanel
      // then reads this text.
      said_ = Unicode("Прогон отменён: ничего не подсчитано.");
      Run->Cancel();
    });
  });
  ConnectHandler(panel_, &PlaythroughPanel::SeedChosen, this, &PlaythroughDock::PlaySeed);
  connect(panel_->Count, &QSpinBox::valueChanged, this, [this](int count) {
    // The action names the count chosen, in the right form: 21 gives "Прогнать 21 игру".
    window_.actPlaythroughs->setText(Unicode("Прогнать %1").arg(play_scale::Games(count)));
  });
  // A run may have begun or ended before the panel existed, so it catches up here; panel_ is
  // already set, or this would do nothing.
  ShowRunOnPanel();
  SetContents(*this, *panel_);
  return *panel_;
}

// The playthroughs play the files, so the open module is saved first, as for the test.
void PlaythroughDock::actPlaythroughsExecute() {
  show();
  raise();
  if (window_.Modified()) window_.Files->Save();
  // Still modified means the save did not go through, and a run would play the old file.
  if (window_.Modified()) return;
  // Cleared after the save, which may itself lead to CampaignChanged and leave its text here.
  said_.clear();
  Run->Start(Panel().Count->value());
}

void PlaythroughDock::ShowProgress() {
  // Progress that comes when no run is going is passed over, or it would bring the bar back over
  // the results.
  if (Run->Running() && panel_ != nullptr) panel_->ShowRunning(Run->Played(), Run->Total());
}

void PlaythroughDock::ShowRun() {
  ShowRunOnPanel();
  ShowOnMap();
  window_.Docks->ShowCampaignMap();
}

void PlaythroughDock::ShowRunOnPanel() {
  if (panel_ == nullptr) return;
  if (Run->Running()) {
    panel_->ShowRunning(Run->Played(), Run->Total());
  } else {
    panel_->ShowCounts(Run->Counts().get(), said_);
  }
}

// Without counts the module's name, which asks the disk for the folder's language and modules,
// colours nothing.
void PlaythroughDock::ShowOnMap() {
  const std::shared_ptr<const PlayCounts>& counts = Run->Counts();
  window_.Docks->Map->SetPlays(
      counts, counts ? module_search::ScriptName(window_.Folder(), window_.Document().FileName())
                     : std::string());
}

void PlaythroughDock::CampaignChanged() {
  // With nothing to drop the text stays: after a cancel, the next edit does not replace the
  // message about it.
  if (!Run->Counts() && !Run->Running()) return;
  said_ = Unicode("Модуль или кампания изменились: итоги прогона сброшены.");
  Run->Drop();
}

// Opens the test where the chosen playthrough stopped. It needs a module page to open, so an
// encounter or a module the counts do not hold ends in a message instead.
void PlaythroughDock::PlaySeed(int item) {
  const auto& seeds = Panel().ListedSeeds();
  if (item < 0 || static_cast<std::size_t>(item) >= seeds.size() || !Run->Counts()) return;
  // A copy, because following the module below may save or change something, which drops the run
  // and clears the panel's list.
  const auto [seed, looped] = seeds[static_cast<std::size_t>(item)];
  const std::string title("Прогоны"_cp);
  if (seed.row < 0) {
    services().ShowMessage(
        {cp1251::FromUnicode(Unicode("Игра %1 застряла на встрече «%2»: тест играет только "
                                     "страницы модулей.")
                                 .arg(seed.seed)
                                 .arg(cp1251::ToUnicode(seed.encounter))),
         title});
    return;
  }
  if (Run->Counts()->Of(seed.module) == nullptr) {
    services().ShowMessage(
        {cp1251::FromUnicode(Unicode("Модуля «%1» нет: игра %2 застряла на его пустой странице.")
                                 .arg(cp1251::ToUnicode(seed.module))
                                 .arg(seed.seed)),
         title});
    return;
  }
  // Compares by key the script names of the open module and the seed's. It is asked again after
  // FollowModule, so it must read the document anew each time.
  const auto open = [&] {
    return module_list::Key(module_search::ScriptName(
               window_.Folder(), window_.Document().FileName())) == module_list::Key(seed.module);
  };
  if (!open()) window_.Rows->FollowModule(seed.module);
  // The author kept the module open, or it could not be opened.
  if (!open()) return;
  const QString note =
      Unicode("игра %1 %2 здесь (ходов: %3)")
          .arg(QString::number(seed.seed), looped ? Unicode("зациклилась") : Unicode("застряла"),
               play_scale::Count(seed.turns));
  window_.Docks->SelectRow(seed.row);
  window_.RunTest(seed.row, note);
}
