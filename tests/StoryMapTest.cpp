// The story map and the checks in the editor: the map's model from small tables, the map
// following the table, clicks on it, the findings dock, testing from a row and the saved map.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QEventLoop>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QWheelEvent>
#include <QXmlStreamReader>
#include <functional>
#include <set>
#include <thread>

#include "check/Checker.h"
#include "editor/CampaignMapView.h"
#include "editor/MapDocks.h"
#include "editor/ModuleChecks.h"
#include "editor/ModuleDocument.h"
#include "editor/ModuleFiles.h"
#include "editor/PlayScale.h"
#include "editor/PlaythroughPanel.h"
#include "editor/PlaythroughRun.h"
#include "editor/Problems.h"
#include "editor/StoryMapView.h"
#include "editor/untLDEMain.h"
#include "editor/untLDETest.h"
#include "engine/ModuleFile.h"
#include "engine/ModuleList.h"
#include "engine/ModuleTable.h"
#include "engine/ScriptLine.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "tests/ModalDialog.h"
#include "tests/RecordingServices.h"
#include "tests/TestFolder.h"
#include "widgets/Application.h"

namespace {

using story_map::Node;

// The cells are views, so the characters must outlive the row. Literals do; Roads keeps its
// computed numbers in a static vector for the same reason.
struct Row {
  std::string_view face, text, go;
};

void Fill(ModuleTable& table, const std::vector<Row>& rows) {
  table.Clear();
  table.SetRowCount(static_cast<std::int32_t>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto row = static_cast<std::int32_t>(i);
    table.SetCell(ModuleTable::kLine, row, std::to_string(i + 1));
    table.SetCell(ModuleTable::kFace, row, std::string(rows[i].face));
    table.SetCell(ModuleTable::kText, row, std::string(rows[i].text));
    table.SetCell(ModuleTable::kGo, row, std::string(rows[i].go));
  }
}

// Rows with this face are answers and become arrows from the page above them. Only when an answer
// leads to such a row does it get a box too.
const std::string_view kHero = "Герой"_cp;

// "id kind state" for each box, "from>to:label" for each arrow.
std::vector<std::string> Boxes(const story_map::Graph& graph) {
  // The strings keep the order of the graph's nodes, so a test that compares them also pins that
  // order.
  std::vector<std::string> boxes;
  for (const Node& node : graph.nodes) {
    boxes.push_back(node.id + " " + story_map::KindName(node.kind) + " " +
                    story_map::StateName(node.state));
  }
  return boxes;
}

std::vector<std::string> Arrows(const story_map::Graph& graph) {
  // One string is made for each edge, so two answers from a page to the same box stay two entries.
  std::vector<std::string> arrows;
  for (const story_map::Edge& edge : graph.edges) {
    arrows.push_back(edge.from + ">" + edge.to + ":" + edge.label);
  }
  return arrows;
}

// A table and the findings placed on its rows, with the boxes and arrows Build must make of them.
// The rows in the findings count from 0, while the ids in the boxes are line numbers.
struct ModelCase {
  const char* name;
  std::vector<Row> rows;
  std::vector<story_map::RowFinding> findings;
  std::vector<std::string> boxes;
  std::vector<std::string> arrows;
};

// In the first case rows 0 and 3 are pages and the three hero rows turn into arrows; the go of -1
// makes the one "end" box. A go to a line that does not exist draws no arrow at all: with a target
// of 9 the page is broken and the list of arrows stays empty.
TEST(StoryMapModel, BoxesArrowsAndStatesFollowTheGamesRules) {
  const std::vector<ModelCase> cases = {
      {"answers to a line and to the end",
       {{"NPC", "Start", ""},
        {kHero, "Go", "4"},
        {kHero, "Stop", "-1"},
        {"NPC", "Next", ""},
        {kHero, "Back", "1"}},
       {},
       {"1 line ok", "4 line ok", "end end ok"},
       {"1>4:Go", "1>end:Stop", "4>1:Back"}},
      {"a line no answer leads to is unreachable",
       {{"NPC", "Start", ""}, {kHero, "Stop", "-1"}, {"NPC", "Lost", ""}, {kHero, "Out", "-1"}},
       {},
       {"1 line ok", "3 line unreachable", "end end ok"},
       {"1>end:Stop", "3>end:Out"}},
      {"an answer to a line the module lacks breaks its page",
       {{"NPC", "Start", ""}, {kHero, "Away", "9"}},
       {},
       {"1 line broken"},
       {}},
      {"a page without a way on is a dead end",
       {{"NPC", "Start", ""}, {kHero, "Wait", ""}},
       {},
       {"1 line broken"},
       {}},
      {"a module jump leads to the module's box",
       {{"NPC", "Start", ""}, {kHero, "Down", "*cellar"}, {kHero, "Again", "*cellar"}},
       {},
       {"1 line ok", "cellar module ok"},
       {"1>cellar:Down", "1>cellar:Again"}},
      {"a hero line an answer leads to is a box of its own",
       {{"NPC", "Start", ""}, {kHero, "Go", "3"}, {kHero, "Said", "-1"}, {kHero, "More", "1"}},
       {},
       {"1 line ok", "3 line ok", "end end ok"},
       {"1>3:Go", "1>end:Said", "1>1:More", "3>1:More"}},
      {"an error on an answer breaks its page and the module it leads to",
       {{"NPC", "Start", ""}, {kHero, "Down", "*cellar"}, {kHero, "Stop", "-1"}},
       {{1, check::Severity::kError, "no cellar", "go-no-module"}},
       {"1 line broken", "cellar module broken", "end end ok"},
       {"1>cellar:Down", "1>end:Stop"}},
      {"an error on a row breaks its box; a note does not",
       {{"NPC", "Start", ""}, {kHero, "Stop", "-1"}, {"NPC", "Other", ""}, {kHero, "Out", "1"}},
       {{0, check::Severity::kError, "bad", "stuck"},
        {2, check::Severity::kNote, "fine", "res-unknown"}},
       {"1 line broken", "3 line unreachable", "end end ok"},
       {"1>end:Stop", "3>1:Out"}},
  };
  // Expectations that do not stop the test, together with the case's name in the message, let one
  // run report every case that fails.
  for (const ModelCase& c : cases) {
    ModuleTable table;
    Fill(table, c.rows);
    const story_map::Graph graph = story_map::Build(table, c.findings, false);
    EXPECT_EQ(Boxes(graph), c.boxes) << c.name;
    EXPECT_EQ(Arrows(graph), c.arrows) << c.name;
  }
}

// The tip has to carry reasons from two sources: the missing target 9, which Build finds in the
// table itself, and the words of the finding handed in for row 0.
TEST(StoryMapModel, ABrokenBoxSaysWhyInItsTip) {
  ModuleTable table;
  Fill(table, {{"NPC", "Start", ""}, {kHero, "Away", "9"}});
  const story_map::Graph graph = story_map::Build(
      table, {{0, check::Severity::kWarning, "checker's words", "text-cut"}}, false);
  // This must stop the test when it fails, as the lines below read the first node without asking
  // whether there is one.
  ASSERT_EQ(graph.nodes.size(), 1U);
  EXPECT_NE(graph.nodes[0].tip.find("9"), std::string::npos) << graph.nodes[0].tip;
  EXPECT_NE(graph.nodes[0].tip.find("checker's words"), std::string::npos);
}

// A box's caption is broken at blanks, so a share must hold no blank before its sign.
TEST(StoryMapModel, AShareKeepsItsSignWithItsNumber) {
  // The pairs cover an ordinary share, one below a hundredth (1 of 1000) and the whole. The list's
  // type is spelled out because nested braces alone give the loop no type to deduce.
  for (const auto& [shown, played] :
       std::initializer_list<std::pair<int, int>>{{34, 100}, {1, 1000}, {100, 100}}) {
    const QString share = play_scale::Share(shown, played);
    // The no-break space itself is asked for, so both an ordinary blank and a sign joined straight
    // to the number would fail.
    EXPECT_TRUE(share.endsWith(QStringLiteral("\u00a0%"))) << share.toStdString();
  }
}

// The bar that parts lines turns into a blank. With a limit of 15 the cut falls after "In the
// cellar. ", and its full stop merges into the three dots. A word with no blank is cut at the
// limit itself, here after 10 letters. The dots come on top of the limit, so the results are 16
// and 13 characters long.
TEST(StoryMapModel, CaptionsKeepTheFirstWords) {
  EXPECT_EQ(story_map::FirstWords("Short|text", 20), "Short text");
  EXPECT_EQ(story_map::FirstWords("In the cellar. It is dark", 15), "In the cellar...");
  EXPECT_EQ(story_map::FirstWords("Averyverylongwordwithoutblanks", 10), "Averyveryl...");
}

// The map's boxes against the checker's findings for every module the campaign plays of the
// game folder at Source, read as the editor reads it: the lines no player reaches, the dead ends
// and the endings, which both take from one rule. The counts of unreachable lines and of endings.
struct Agreed {
  // Sums over the modules of one folder. An unplayed module adds to the count of unplayed ones but
  // not to the unreachable lines, because the loop moves on before that sum.
  int unreachable = 0;
  int endings = 0;
  int unplayed = 0;
};
// Works on a copy of the folder and checks the campaign once, then picks out each module's
// findings, builds its map from them and compares the two as sets of rows. The counts go back to
// the caller because two empty sets are equal too: without them a folder in which nothing is found
// would pass unnoticed.
Agreed ExpectMapAndCheckerAgree(const std::filesystem::path& source) {
  const TestFolder folder;
  std::filesystem::copy(source, folder.path(), std::filesystem::copy_options::recursive);
  const std::vector<check::Finding> findings = check::CheckCampaign(folder.Game());
  const std::vector<std::string> script = files::LoadLines(folder.path() / "init.txt");
  Agreed agreed;
  for (const module_list::Module& listed : module_list::List(folder.Game(), "ru").modules) {
    ModuleTable table;
    module_file::ReadLines(profile::ProfileReader::FromFile(listed.file), module_file::kEditorLines,
                           table);
    std::vector<check::Finding> module;
    // CheckerName puts the listed file into the form in which the findings name theirs; otherwise
    // the comparison would match nothing and every module would seem free of findings.
    std::copy_if(
        findings.begin(), findings.end(), std::back_inserter(module),
        [&](const check::Finding& f) { return f.file == CheckerName(folder.Game(), listed.file); });
    // A module in UTF-8 is told as that one fault, and its lines are not read at all; one that
    // nothing plays has no player to reach a line or be stuck, and the map shows no dead end.
    const auto has = [&](const char* code) {
      return std::any_of(module.begin(), module.end(),
                         [&](const check::Finding& f) { return f.code == code; });
    };
    if (has("module-utf8")) continue;
    const bool unplayed = has("module-unused");
    // Place turns the findings into findings on table rows. A negative row means that a finding
    // belongs to no row, which is why the loop below tests for it.
    const std::vector<story_map::RowFinding> placed =
        ProblemsList::Place(module, files::ReadAll(listed.file), {});
    // Sets drop order and repetition, so two findings of the same code on one row count as one
    // line.
    std::set<std::int32_t> unreachable;
    std::set<std::int32_t> stuck;
    for (const story_map::RowFinding& finding : placed) {
      if (finding.row >= 0 && finding.code == "unreachable") unreachable.insert(finding.row);
      if (finding.row >= 0 && finding.code == "stuck") stuck.insert(finding.row);
    }
    std::set<std::int32_t> mapUnreachable;
    std::set<std::int32_t> deadEnds;
    const bool last = script_line::PlaysLast(script, listed.name);
    // The map gets the same findings the sets above were filled from, and the two flags that
    // decide whether a page without answers is an ending, a dead end or neither.
    for (const Node& node : story_map::Build(table, placed, last, unplayed).nodes) {
      // Boxes for the end and for other modules stand for no line of this table, so there is no
      // row to compare.
      if (node.kind != Node::kLine) continue;
      // The flag is read in place of the state, since a box has a single state and may have more
      // than one thing to tell.
      if (!node.reached) mapUnreachable.insert(node.row);
      // The state kBroken alone would not do here, as a jump to a missing line gives it too; the
      // word for a dead end in the tip tells the two apart.
      if (node.reached && node.tip.find("Тупик"_cp) != std::string::npos) deadEnds.insert(node.row);
      if (node.state == Node::kEnding) {
        ++agreed.endings;
        EXPECT_TRUE(last) << listed.name << ": an ending outside the last module";
      }
    }
    // This comparison stands before the unplayed modules are skipped, so it holds for them as
    // well; the one for unreachable lines covers only modules that are played.
    EXPECT_EQ(deadEnds, stuck) << listed.name;
    if (unplayed) {
      ++agreed.unplayed;
      continue;
    }
    EXPECT_EQ(mapUnreachable, unreachable) << listed.name;
    agreed.unreachable += static_cast<int>(unreachable.size());
  }
  return agreed;
}

// The counts above zero prove that the comparison had something to compare. The folder of faults
// must yield both unreachable lines and endings, while the demo is only asked for an ending.
TEST(StoryMapModel, AgreesWithTheCheckerOnWhatNoPlayerReachesAndWhereTheCampaignEnds) {
  const Agreed faults =
      ExpectMapAndCheckerAgree(std::filesystem::path(SKAZ_SOURCE_DIR) / "tests/check/faults");
  EXPECT_GT(faults.unreachable, 0);
  EXPECT_GT(faults.endings, 0);
  EXPECT_GT(ExpectMapAndCheckerAgree(std::filesystem::path(SKAZ_SOURCE_DIR) / "demo").endings, 0);
}

// A page without answers is a dead end where a player can be, an ending in the script's last
// module, and neither in a module nothing plays, of which the checks say nothing.
TEST(StoryMapModel, APageWithoutAnswersIsAnEndingOnlyWhereTheCampaignEndsAndNoDeadEndUnplayed) {
  ModuleTable table;
  Fill(table, {{"NPC", "Start", ""}, {kHero, "Go", "3"}, {"NPC", "Nothing more", ""}});
  const auto state = [&](bool last, bool unplayed) {
    return story_map::Build(table, {}, last, unplayed).Find("3")->state;
  };
  EXPECT_EQ(state(false, false), Node::kBroken);
  EXPECT_EQ(state(true, false), Node::kEnding);
  EXPECT_EQ(state(false, true), Node::kOk);
}

TEST(StoryMapLayout, PlacesEveryBoxInsideTheBoundsAndDrawsEveryArrow) {
  ModuleTable table;
  Fill(table, {{"NPC", "Start", ""},
               {kHero, "Go", "4"},
               {kHero, "Stop", "-1"},
               {"NPC", "Next", ""},
               {kHero, "Back", "1"}});
  const story_map::Graph graph = story_map::Build(table, {}, false);
  const story_map::Placement placed =
      story_map::Lay(graph, std::vector<QSizeF>(graph.nodes.size(), QSizeF(80, 24)), 9);
  ASSERT_EQ(placed.nodes.size(), 3U);
  for (const story_map::PlacedNode& node : placed.nodes) {
    EXPECT_TRUE(placed.bounds.contains(node.center));
    EXPECT_EQ(node.size, QSizeF(80, 24));
  }
  // Heights grow downwards in Qt, so the smaller one is the higher box.
  EXPECT_LT(placed.nodes[0].center.y(), placed.nodes[1].center.y()) << "the start is on top";
  for (const story_map::PlacedEdge& edge : placed.edges) EXPECT_GE(edge.curve.size(), 4U);
}

// The event is delivered at once and not queued, so the handler is done when this returns and its
// effect can be checked on the next line. The buttons are those held after the event: the left one
// for a press, none for a release. For a scrolling view the widget must be its viewport, which is
// where such a view receives the mouse.
void Mouse(QWidget* widget, QPoint at, QEvent::Type type, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// A real editor window over a temporary game folder. Tests change the module through Table() or
// the document, settle what runs later or on other threads, and then read the window's docks.
class StoryMapInEditor : public ::testing::Test {
 protected:
  StoryMapInEditor() {
    Application()->Title = "Браннох"_cp;
    window = std::make_unique<TfrmLDEMain>(document);
  }
  // The window refers to the document, so it has to go first. Being declared last it would do so
  // anyway; the reset keeps that true if the members are ever reordered.
  ~StoryMapInEditor() override { window.reset(); }
  ModuleTable& Table() const { return window->SG->Table(); }
  std::vector<std::string> MapBoxes() const {
    // The map follows the table only after a delay, so without settling the graph read here could
    // still be that of the table before the last change.
    window->Docks->Map->Settle();
    return Boxes(window->Docks->Map->graph());
  }

  // The order of the members matters: the document is built on the table, and the window on the
  // document.
  TestFolder folder;
  RecordingServices services;
  ModuleTable table;
  ModuleDocument document{table};
  std::unique_ptr<TfrmLDEMain> window;
};

TEST_F(StoryMapInEditor, FollowsAWriteBackAndAnAddedLine) {
  EXPECT_TRUE(window->actShowMap->isChecked());
  EXPECT_EQ(window->actShowMap->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
  Fill(Table(), {{"NPC", "Start", ""}, {kHero, "Stop", "-1"}});
  EXPECT_EQ(MapBoxes(), (std::vector<std::string>{"1 line ok", "end end ok"}));
  Table().SetCell(ModuleTable::kGo, 1, "3");
  EXPECT_EQ(MapBoxes(), (std::vector<std::string>{"1 line broken"}));
  // The new row has index 2. Once it is numbered 3 the answer finds its target and box 1 is whole
  // again, while the new page, having no answers, is a dead end.
  window->actAddLine->trigger();
  Table().SetCell(ModuleTable::kLine, 2, "3");
  Table().SetCell(ModuleTable::kFace, 2, "NPC");
  Table().SetCell(ModuleTable::kText, 2, "Next");
  EXPECT_EQ(MapBoxes(), (std::vector<std::string>{"1 line ok", "3 line broken"}));
}

TEST_F(StoryMapInEditor, LaysOutALargeTableApartAndShowsOnlyTheLatest) {
  std::vector<Row> rows;
  for (int i = 0; i < 150; ++i) rows.push_back({"NPC", "Page", "-1"});
  Fill(Table(), rows);
  // Past the follow delay, the layout of the filled table is under way apart.
  QEventLoop wait;
  // Timers fire only while an event loop runs, so the test waits in one. Twice the follow delay
  // makes sure that the map has begun to follow before the next change.
  QTimer::singleShot(StoryMapView::kFollowDelay * 2, &wait, &QEventLoop::quit);
  wait.exec();
  // Read after the wait, so a layout that has already arrived is part of the count and cannot be
  // taken for the one that follows.
  const int shown = window->Docks->Map->Shown();
  Table().SetCell(ModuleTable::kText, 0, "Changed");
  window->Docks->Map->Settle();
  // Exactly one more map is shown. Two more would mean that the layout of the table before the
  // change had been drawn as well.
  EXPECT_EQ(window->Docks->Map->Shown(), shown + 1) << "the stale layout is dropped";
  EXPECT_EQ(window->Docks->Map->graph().nodes.size(), 150U);
}

// A layout dropped for a newer one may be freed last by its worker; its items must still go on the
// interface thread, since freeing an item writes the table of every item's data.
TEST(StoryMapItems, AMapFreedApartIsFreedOnTheInterfaceThread) {
  // An item that notes the thread its destructor runs on. It writes through a pointer, so the
  // variable has to outlive the item.
  struct Recorded : QGraphicsRectItem {
    explicit Recorded(std::thread::id* freedOn) : freedOn_(freedOn) {}
    ~Recorded() override { *freedOn_ = std::this_thread::get_id(); }
    std::thread::id* freedOn_;
  };
  // A default thread id stands for no thread at all, so it serves as the mark for "not freed yet".
  std::thread::id freedOn;
  // The pointer goes out of scope at the end of the worker's function, so its deleter is called on
  // the worker, as it is when a worker lets go of a map last.
  std::thread worker([&] {
    std::unique_ptr<QGraphicsItem, StoryMapView::FreeOnInterfaceThread> map(new Recorded(&freedOn));
  });
  // Joining first means the worker is past its deleter, and the variable can be read without a
  // race.
  worker.join();
  EXPECT_EQ(freedOn, std::thread::id()) << "not freed by the worker";
  // The deleter hands the item over as a posted event. Delivering those events here frees the item
  // on this thread, and only then does the variable change.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(freedOn, std::this_thread::get_id());
}

TEST_F(StoryMapInEditor, AClickSelectsTheRowAndADoubleClickOpensTheLineEditor) {
  Fill(Table(), {{"NPC", "Start", ""}, {kHero, "Go", "3"}, {"NPC", "Next", ""}});
  window->show();
  window->Docks->Map->Settle();
  // The point is missing when the map has no such box, so it is tested before it is used.
  const auto point = window->Docks->Map->NodePoint("3");
  ASSERT_TRUE(point);
  QWidget* viewport = window->Docks->Map->viewport();
  Mouse(viewport, *point, QEvent::MouseButtonPress, Qt::LeftButton);
  Mouse(viewport, *point, QEvent::MouseButtonRelease, Qt::NoButton);
  EXPECT_EQ(window->SG->currentIndex().row(), 2);
  bool opened = false;
  // The double click does not return while the modal dialog is open, so the look at the dialog is
  // handed over as a function that runs meanwhile. The object name tells the line editor from any
  // other dialog, and the flag stays false if none opens.
  Answered<QDialog>(
      [&] { Mouse(viewport, *point, QEvent::MouseButtonDblClick, Qt::LeftButton); },
      [&](QDialog& dialog) { opened = dialog.objectName() == QStringLiteral("frmLDEFix"); });
  EXPECT_TRUE(opened);
}

TEST_F(StoryMapInEditor, CtrlWithTheWheelOrPlusAndMinusZoomsAndCtrl0FitsAgain) {
  Fill(Table(), {{"NPC", "Start", ""}, {kHero, "Stop", "-1"}});
  window->show();
  window->Docks->Map->Settle();
  StoryMapView& map = *window->Docks->Map;
  const double fitted = map.Zoom();
  QWidget* viewport = map.viewport();
  // Qt gives 120 for one notch of a common wheel. One notch in and then four notches out (-480)
  // leave the map three notches out, hence smaller than it was when fitted.
  const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF at = viewport->rect().center();
    QWheelEvent event(at, viewport->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
  };
  wheel(120, Qt::NoModifier);
  // An exact comparison is right here, because nothing may touch the zoom; the comparisons further
  // down allow for rounding after multiplying and dividing.
  EXPECT_EQ(map.Zoom(), fitted) << "the wheel alone scrolls";
  wheel(120, Qt::ControlModifier);
  EXPECT_GT(map.Zoom(), fitted);
  wheel(-480, Qt::ControlModifier);
  EXPECT_LT(map.Zoom(), fitted);
  // Keys go to the view itself, unlike the wheel, which goes to its viewport.
  const auto key = [&](Qt::Key pressed) {
    QKeyEvent event(QEvent::KeyPress, pressed, Qt::ControlModifier);
    QApplication::sendEvent(&map, &event);
  };
  const double before = map.Zoom();
  key(Qt::Key_Plus);
  EXPECT_DOUBLE_EQ(map.Zoom(), before * 1.25);
  key(Qt::Key_Minus);
  key(Qt::Key_Minus);
  // One step in and two steps out leave one step out: before * 1.25 / 1.25 / 1.25 is before /
  // 1.25.
  EXPECT_DOUBLE_EQ(map.Zoom(), before / 1.25);
  key(Qt::Key_0);
  EXPECT_DOUBLE_EQ(map.Zoom(), fitted);
}

// A page with five answers, each to a page of its own that ends the adventure.
std::vector<Row> Fan() {
  return {{"NPC", "The gate of the old town", ""}, {kHero, "Ask the way to the mill", "7"},
          {kHero, "Ask about the forest", "8"},    {kHero, "Ask about the town", "9"},
          {kHero, "Ask about the witch", "10"},    {kHero, "Say goodbye and leave", "-1"},
          {"NPC", "The miller is waiting", ""},    {"NPC", "The forest is dark", ""},
          {"NPC", "The town is old", ""},          {"NPC", "The witch lives in the wood", ""}};
}

// The visible texts of the map: the boxes' captions and the answers' labels.
std::vector<QGraphicsSimpleTextItem*> VisibleTexts(const StoryMapView& map) {
  // Captions and labels are both simple text items. The scene owns them, so the pointers must not
  // be kept once a new map may have replaced its items.
  std::vector<QGraphicsSimpleTextItem*> texts;
  for (QGraphicsItem* item : map.scene()->items()) {
    auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item);
    if (text != nullptr && text->isVisible()) texts.push_back(text);
  }
  return texts;
}

TEST_F(StoryMapInEditor, AModuleOpenedIsFittedToTheDockAndNoTextIsDrawnTooSmall) {
  window->resize(1000, 600);
  window->show();
  // The docks get their sizes while events are handled, so the width can be measured only after
  // this. Of a window 1000 wide, 40 % is 400.
  QApplication::processEvents();
  EXPECT_GE(window->Docks->MapDock->width(), 400) << "the map takes at least 40 % of the window";
  Fill(Table(), Fan());
  StoryMapView& map = *window->Docks->Map;
  map.Settle();
  QApplication::processEvents();
  // Fitting may shrink a map but not enlarge it beyond its natural size.
  EXPECT_LE(map.Zoom(), 1.0);
  // The extra pixel allows for rounding.
  EXPECT_LE(map.scene()->sceneRect().width() * map.Zoom(), map.viewport()->width() + 1)
      << "the whole width is in view";

  for (const double zoom : {0.3, 0.8, 1.0, 2.0}) {
    // ZoomBy takes a factor, so the wanted zoom is divided by the present one: going from 0.8 to
    // 1.0 multiplies by 1.25.
    map.ZoomBy(zoom / map.Zoom());
    for (QGraphicsSimpleTextItem* text : VisibleTexts(map)) {
      // The font's size is in the scene's units; times the zoom it gives the pixels on the screen,
      // which is what a reader sees.
      EXPECT_GE(text->font().pixelSize() * map.Zoom(), StoryMapView::kSmallestReadable)
          << text->text().toStdString() << " at " << zoom;
    }
    EXPECT_EQ(map.LabelsShown(), zoom >= 1.0) << zoom;
  }
  map.ZoomBy(0.3 / map.Zoom());
  // The loop above cannot show this: with no visible text at 0.3 its inner part does not run at
  // all.
  EXPECT_TRUE(VisibleTexts(map).empty()) << "too small to read at 0.3";
  const auto box = map.NodePoint("1");
  ASSERT_TRUE(box);
  QString tip;
  // Several items can lie over one point, and not all need have a tip, so those without one are
  // passed over. With the captions hidden, the tip is what still tells the page and its answers.
  for (QGraphicsItem* item : map.items(*box)) {
    if (!item->toolTip().isEmpty()) tip = item->toolTip();
  }
  EXPECT_TRUE(tip.contains(QStringLiteral("The gate")));
  EXPECT_TRUE(tip.contains(QStringLiteral("Ask about the witch"))) << "the answers' labels too";
}

// Five roads parting on the first page, each of sixteen pages one after another: a map wider than
// the dock and far taller.
std::vector<Row> Roads() {
  constexpr int kRoads = 5;
  constexpr int kPages = 16;
  constexpr int kFirstPage = 2 + kRoads;  // after the first page and its answers
  // The lines' numbers as texts, kept for the rows' views of them.
  static const std::vector<std::string> numbers = [] {
    std::vector<std::string> all;
    for (int line = 0; line <= kFirstPage + 2 * kRoads * kPages; ++line) {
      all.push_back(std::to_string(line));
    }
    return all;
  }();
  std::vector<Row> rows{{"NPC", "Five roads part here", ""}};
  for (int road = 0; road < kRoads; ++road) {
    rows.push_back({kHero, "Take this road", numbers[kFirstPage + 2 * road * kPages]});
  }
  for (int road = 0; road < kRoads; ++road) {
    for (int page = 0; page < kPages; ++page) {
      const int line = kFirstPage + 2 * (road * kPages + page);
      rows.push_back({"NPC", "A page of the long road", ""});
      // The last page of a road must end the adventure: line + 2 there is the first page of the
      // next road (37 + 2 = 39), and the roads would run together into one.
      rows.push_back(
          {kHero, "On", page + 1 == kPages ? std::string_view("-1") : numbers[line + 2]});
    }
  }
  return rows;
}

// The view here is as tall as the map fitted to the width beside the vertical scroll bar: fitted
// to the whole width the map is taller and needs the bar, which then leaves it too little width.
TEST_F(StoryMapInEditor, AFittedMapKeepsOneZoomWhetherTheScrollBarShowedOrNot) {
  window->resize(1000, 600);
  window->show();
  QApplication::processEvents();
  Fill(Table(), Roads());
  StoryMapView& map = *window->Docks->Map;
  map.Settle();
  QApplication::processEvents();
  const QRectF bounds = map.scene()->sceneRect();
  // The hint is used because the bar may be hidden at this moment, and then its actual width says
  // nothing.
  const int bar = map.verticalScrollBar()->sizeHint().width();
  // This is the room the viewport would have with no scroll bars, so it is the same whether the
  // bar is showing or not.
  const int width = map.maximumViewportSize().width();
  // The map's height in pixels once its width is scaled to the given room. Bounds of 2000 by 3000
  // in a room of 500 give 750.
  const auto heightAt = [&](double room) { return bounds.height() * room / bounds.width(); };
  // Aims at the height that belongs to a width halfway between the two cases, with half of the bar
  // taken off. The window grows by the same number of pixels that the view is to gain.
  window->resize(1000, window->height() + static_cast<int>(heightAt(width - bar / 2.0)) -
                           map.maximumViewportSize().height());
  QApplication::processEvents();
  // These three conditions make the case the test is about: fitted to the full width the map is
  // too tall, and fitted beside the bar it is not. If they did not hold, the checks below would
  // pass without proving anything.
  ASSERT_EQ(map.maximumViewportSize().width(), width);
  ASSERT_GT(heightAt(width), map.maximumViewportSize().height());
  ASSERT_LT(heightAt(width - bar), map.maximumViewportSize().height());

  const double fitted = map.Zoom();
  // One start is far out and the other far in, so that the fit does not always begin with the
  // scroll bar in the same state.
  for (const double zoom : {0.2, 1.5}) {
    map.ZoomBy(zoom / map.Zoom());
    QApplication::processEvents();
    map.FitWhole();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(map.Zoom(), fitted) << "fitted again from " << zoom;
    EXPECT_LE(bounds.width() * map.Zoom(), map.viewport()->width()) << "the whole width in view";
    // Equal ends of the range mean there is nothing to scroll sideways.
    EXPECT_EQ(map.horizontalScrollBar()->maximum(), map.horizontalScrollBar()->minimum());
    const QScrollBar& vertical = *map.verticalScrollBar();
    EXPECT_EQ(vertical.isVisible(), vertical.maximum() > vertical.minimum())
        << "a scroll bar shows only with something to scroll, fitted from " << zoom;
  }
}

TEST_F(StoryMapInEditor, AnswerLabelsDoNotOverlapEachOtherOrTheBoxes) {
  Fill(Table(), Fan());
  StoryMapView& map = *window->Docks->Map;
  map.Settle();
  // The answers' labels are shown from a zoom of 1.0 on, so a fitted map could hide them all.
  map.ZoomBy(1.0 / map.Zoom());
  std::vector<QRectF> taken;
  for (QGraphicsItem* item : map.scene()->items()) {
    // Qt's simple text items are shape items as well, so the cast alone does not single out the
    // boxes; the data set on an item does.
    if (dynamic_cast<QAbstractGraphicsShapeItem*>(item) != nullptr && item->data(0).isValid()) {
      // Drawn in by one unit on each side, so that a label that merely touches a box's outline is
      // not taken for an overlap.
      taken.push_back(item->sceneBoundingRect().adjusted(1, 1, -1, -1));
    }
  }
  int labels = 0;
  for (QGraphicsSimpleTextItem* text : VisibleTexts(map)) {
    // A box's caption is drawn on its box.
    if (dynamic_cast<QAbstractGraphicsShapeItem*>(text->parentItem()) != nullptr) continue;
    ++labels;
    const QRectF place = text->sceneBoundingRect();
    for (const QRectF& other : taken) {
      EXPECT_FALSE(place.intersects(other)) << text->text().toStdString();
    }
    // Added only after its own comparison, so no label is tested against itself and each pair of
    // labels is tested once.
    taken.push_back(place);
  }
  // One label for each answer of the first page. Without this count the test would pass with no
  // labels shown.
  EXPECT_EQ(labels, 5);
}

TEST_F(StoryMapInEditor, TestsFromTheSelectedRowAfterSaving) {
  Fill(Table(), {{"NPC", "Start", ""}, {kHero, "Go", "3"}, {"NPC", "Next page", ""}});
  document.AddLine();
  // The answer for the file dialog, which the save needs because the document has no file yet. The
  // folder has to exist before the file can be written there.
  services.files.push_back(folder.path() / "modules/ru/here.mdl");
  std::filesystem::create_directories(folder.path() / "modules/ru");
  window->SG->selectRow(2);
  EXPECT_EQ(window->actTestFromHere->shortcut(), QKeySequence(QStringLiteral("Shift+F2")));
  std::string shown;
  Answered<TfrmLDETest>([&] { window->actTestFromHere->trigger(); },
                        [&](TfrmLDETest& dialog) { shown = dialog.STD->Caption(); });
  EXPECT_EQ(shown, "Next page");
  EXPECT_FALSE(window->Modified());
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "modules/ru/here.mdl"));
}

// The last module's page without answers is where the campaign ends, drawn so; the same page in a
// module the script plays earlier is a dead end.
TEST_F(StoryMapInEditor, ThePageThatEndsTheCampaignIsAnEndingNotADeadEnd) {
  // Both files hold this same text, so only their places in init.txt can make their boxes differ.
  const std::string module = "[1]\r\nLine=1\r\nFace=NPC\r\nText=Start\r\nGo=\r\nRes=\r\n";
  folder.Write("modules/ru/first.mdl", module);
  folder.Write("modules/ru/last.mdl", module);
  folder.Write("init.txt", "*first\r\n*last\r\n");
  // The old window is destroyed before the new one is made. Assigning the new one straight away
  // would build it first, and two windows would share the document for a moment.
  window.reset();
  window = std::make_unique<TfrmLDEMain>(document);
  const std::pair<const char*, const char*> cases[] = {{"last", "1 line ending"},
                                                       {"first", "1 line broken"}};
  for (const auto& [name, box] : cases) {
    window->Files->Open(folder.path() / "modules/ru" / (std::string(name) + ".mdl"));
    // The checks settle before the map is read, because their findings are part of what the map is
    // built from.
    window->Docks->Checks->Settle();
    EXPECT_EQ(MapBoxes(), (std::vector<std::string>{box})) << name;
  }
}

// The checks wait for the window's first paint, and then follow the module unasked.
TEST_F(StoryMapInEditor, TheChecksStartOnceTheWindowIsPainted) {
  folder.Write("modules/ru/start.mdl",
               "[1]\r\nLine=1\r\nFace=NPC\r\nText=Start\r\n"
               "[2]\r\nLine=2\r\nFace=" +
                   std::string(kHero) + "\r\nText=Go\r\nGo=9\r\n");
  window->Files->Open(folder.path() / "modules/ru/start.mdl");
  QApplication::processEvents();
  // Events have been handled by now, so an empty list means that the check is waiting and not
  // merely that its result has yet to be delivered.
  EXPECT_TRUE(window->Docks->Checks->ModuleFindings().empty())
      << "no check before the window is shown";
  QEventLoop checked;
  // Connected before the window is shown, so the signal cannot come too early to be heard.
  QObject::connect(window->Docks->Checks, &ModuleChecks::Checked, &checked, &QEventLoop::quit);
  // An upper limit on the wait: if no check ever starts, the loop still ends and the expectation
  // below fails instead of the test hanging.
  QTimer::singleShot(10000, &checked, &QEventLoop::quit);
  window->show();
  checked.exec();
  EXPECT_FALSE(window->Docks->Checks->ModuleFindings().empty())
      << "the jump to a line the module lacks";
}

// The status bar counts every finding of the open module, those of its file as a whole (a
// portrait it names and the folder lacks) as well as those on its lines.
TEST_F(StoryMapInEditor, TheStatusBarCountsTheOpenModulesFindingsOfItsFileToo) {
  // The script plays the module, so being unused cannot add a finding of its own to the count.
  folder.Write("init.txt", "*clean\r\n");
  folder.Write("modules/ru/clean.mdl",
               "[Main]\r\nImage=missing.jpg\r\n"
               "[1]\r\nLine=1\r\nFace=NPC\r\nText=Start\r\n"
               "[2]\r\nLine=2\r\nFace=" +
                   std::string(kHero) + "\r\nText=Stop\r\nGo=-1\r\n");
  services.files.push_back(folder.path() / "modules/ru/clean.mdl");
  window->actLoad->trigger();
  window->actCheck->trigger();
  window->Docks->Checks->Settle();
  const auto& findings = window->Docks->Problems().Findings();
  ASSERT_TRUE(std::any_of(findings.begin(), findings.end(), [](const auto& f) {
    return f.code == "portrait-missing" && f.severity == check::Severity::kWarning;
  }));
  // Errors stand before the stroke and warnings after it; the one warning is the missing portrait,
  // which lies on no row.
  EXPECT_EQ(window->StatusPanels[2]->text(), QStringLiteral("0 / 1"));
}

TEST_F(StoryMapInEditor, TheFindingsDockListsTheModulesFaultsByLine) {
  const std::string module =
      "[1]\r\nLine=1\r\nFace=NPC\r\nText=Start\r\nGo=\r\nRes=\r\n"
      "[2]\r\nLine=2\r\nFace=" +
      std::string(kHero) +
      "\r\nText=\r\nGo=-1\r\nRes=\r\n"
      "[3]\r\nLine=3\r\nFace=" +
      std::string(kHero) + "\r\nText=Stop\r\nGo=-1\r\nRes=\r\n";
  folder.Write("modules/ru/faulty.mdl", module);
  services.files.push_back(folder.path() / "modules/ru/faulty.mdl");
  window->actLoad->trigger();
  window->actCheck->trigger();
  window->Docks->Checks->Settle();
  EXPECT_EQ(window->actCheck->shortcut(), QKeySequence(QStringLiteral("F7")));
  // The window has not been shown, so visible would be false for any dock; hidden tells whether
  // the dock itself was put away.
  EXPECT_FALSE(window->Docks->ProblemsDock->isHidden());
  const auto& findings = window->Docks->Problems().Findings();
  const auto empty = std::find_if(findings.begin(), findings.end(), [](const auto& f) {
    return f.row == 1 && f.severity == check::Severity::kWarning;
  });
  ASSERT_NE(empty, findings.end()) << "the empty answer on line 2";
  // The tree has one item for each finding. The index of a finding is used below as the index of
  // its item, so both must also keep the same order.
  EXPECT_EQ(window->Docks->Problems().topLevelItemCount(), static_cast<int>(findings.size()));
  const auto onRows = [&](check::Severity severity) {
    return std::count_if(findings.begin(), findings.end(),
                         [&](const auto& f) { return f.row >= 0 && f.severity == severity; });
  };
  const auto warnings = onRows(check::Severity::kWarning);
  EXPECT_EQ(window->StatusPanels[2]->text(), QString::number(onRows(check::Severity::kError)) +
                                                 QStringLiteral(" / ") + QString::number(warnings));
  EXPECT_GE(warnings, 1);
  const auto index = static_cast<int>(empty - findings.begin());
  // The items have places on the screen only once the window is shown, and the double click needs
  // such a place.
  window->show();
  QTreeWidgetItem* item = window->Docks->Problems().topLevelItem(index);
  const QPoint at = window->Docks->Problems().visualItemRect(item).center();
  Mouse(window->Docks->Problems().viewport(), at, QEvent::MouseButtonDblClick, Qt::LeftButton);
  EXPECT_EQ(window->SG->currentIndex().row(), 1);
}

// The checks describe the table as it stands: an edit's error reaches the findings, the status
// bar's counts and the map at once, its undoing takes it away, and nothing is written.
TEST_F(StoryMapInEditor, AnEditTurnsABoxRedAndBackWithoutASave) {
  const std::string module =
      "[1]\r\nLine=1\r\nFace=NPC\r\nText=Start\r\nGo=\r\nRes=\r\n"
      "[2]\r\nLine=2\r\nFace=" +
      std::string(kHero) + "\r\nText=Stop\r\nGo=-1\r\nRes=\r\n";
  folder.Write("init.txt", "*fine\r\n");
  const std::filesystem::path file = folder.Write("modules/ru/fine.mdl", module);
  window->Files->Open(file);
  window->show();
  // The order is needed: the findings go into the map, so the checks have to be done before the
  // map is settled and read.
  const auto settled = [&] {
    window->Docks->Checks->Settle();
    return MapBoxes();
  };
  EXPECT_EQ(settled(), (std::vector<std::string>{"1 line ok", "end end ok"}));
  EXPECT_EQ(window->StatusPanels[2]->text(), QStringLiteral("0 / 0"));
  ModuleTable::Row answer = Table().CellsOf(1);
  answer[ModuleTable::kGo] = "7";
  // The whole row is handed to the document and not written to the table cell by cell, which puts
  // the edit into the history that is undone below.
  document.EditRow(1, answer);
  EXPECT_EQ(settled(), (std::vector<std::string>{"1 line broken"}));
  EXPECT_EQ(window->StatusPanels[2]->text(), QStringLiteral("1 / 0"));
  ASSERT_FALSE(window->Docks->Problems().Findings().empty());
  EXPECT_EQ(window->Docks->Problems().Findings().front().row, 1);
  document.History().undo();
  EXPECT_EQ(settled(), (std::vector<std::string>{"1 line ok", "end end ok"}));
  EXPECT_EQ(window->StatusPanels[2]->text(), QStringLiteral("0 / 0"));
  // The text on the disk is compared as a whole, so any write along the way, even of equal cells
  // in another layout, would show.
  EXPECT_EQ(folder.Read("modules/ru/fine.mdl"), module);
}

// F7 checks the whole campaign apart from the user-interface thread, which stays free for the
// author: an edit made while it runs is what the module's findings describe once it is done, the
// older module check dropped, and the campaign's findings are kept.
TEST_F(StoryMapInEditor, AnEditWhileTheCampaignCheckRunsIsWhatTheFindingsDescribe) {
  const std::string module =
      "[1]\r\nLine=1\r\nFace=NPC\r\nText=Start\r\nGo=\r\nRes=\r\n"
      "[2]\r\nLine=2\r\nFace=" +
      std::string(kHero) + "\r\nText=Stop\r\nGo=-1\r\nRes=\r\n";
  // The script also names a module that has no file. That gives the campaign check a finding
  // outside the open module, which must outlive the edit.
  folder.Write("init.txt", "*fine\r\n*missing\r\n");
  const std::filesystem::path file = folder.Write("modules/ru/fine.mdl", module);
  window->Files->Open(file);
  // The check started by opening the file is finished before the counter is connected, so it
  // cannot be counted below.
  window->Docks->Checks->Settle();
  int checked = 0;
  QObject::connect(window->Docks->Checks, &ModuleChecks::Checked, [&] { ++checked; });
  window->actCheck->trigger();
  // No events have been handled since the trigger, so a result counted here would mean that the
  // check had run inside the trigger and held up the interface.
  EXPECT_EQ(checked, 0) << "the campaign is checked on a thread of its own";
  ModuleTable::Row answer = Table().CellsOf(1);
  answer[ModuleTable::kGo] = "7";
  document.EditRow(1, answer);
  window->Docks->Checks->Settle();
  // At least one and not an exact number, because how many checks report depends on how their ends
  // fall in time.
  EXPECT_GE(checked, 1);
  const auto& campaign = window->Docks->Checks->CampaignFindings();
  EXPECT_TRUE(std::any_of(campaign.begin(), campaign.end(),
                          [](const check::Finding& f) { return f.code == "module-missing"; }));
  const auto& findings = window->Docks->Problems().Findings();
  EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), [](const auto& f) {
    return f.row == 1;
  })) << "the jump to line 7, made while the campaign was checked";
  // Only the open module's error is counted; the missing module is an error of the campaign and
  // stays out of these numbers.
  EXPECT_EQ(window->StatusPanels[2]->text(), QStringLiteral("1 / 0"));
}

TEST_F(StoryMapInEditor, SavesTheMapAsSvgAndPng) {
  Fill(Table(), {{"NPC", "Start", ""}, {kHero, "Stop", "-1"}});
  window->Docks->Map->Settle();
  services.files.push_back(folder.path() / "map.svg");
  window->actSaveMap->trigger();
  QFile svg(QString::fromStdString((folder.path() / "map.svg").string()));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&svg);
  QString root;
  QString texts;
  // The reader is at its end after an error too, so the loop stops on a damaged file as well, and
  // whether the file was sound can be asked only afterwards.
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    // The first element met is the root; later ones leave the name as it is.
    if (root.isEmpty()) root = xml.name().toString();
    if (xml.name() == QStringLiteral("text")) texts += xml.readElementText();
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(root, QStringLiteral("svg"));
  EXPECT_TRUE(texts.contains(QStringLiteral("Start"))) << texts.toStdString();
  const std::string png = (folder.path() / "map.png").string();
  // Saved by a direct call with the path, so no file dialog has to be answered this time.
  ASSERT_TRUE(window->Docks->Map->Save(QString::fromStdString(png)));
  EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
}

}  // namespace

namespace {

// The centre of a box or of a jump's label of the campaign map, in its widget.
QPoint CampaignBoxPoint(const CampaignMapView& map, const std::string& name) {
  const campaign_map::Picture& picture = map.picture();
  for (std::size_t i = 0; i < picture.graph.nodes.size(); ++i) {
    if (picture.graph.nodes[i].name == name) {
      // Nodes and their places share one index. The widget draws from its own corner, so the
      // corner of the bounds is taken off: a centre at (50, 10) with bounds starting at (-20, -30)
      // lies at (70, 40).
      return (picture.placement.nodes[i].center - picture.placement.bounds.topLeft()).toPoint();
    }
  }
  // A fatal assertion cannot be used in a function that returns a value, so the failure is
  // recorded and the test goes on with the point (0, 0).
  ADD_FAILURE() << "no box " << name;
  return {};
}

}  // namespace

// The Кампания tab draws the campaign from the disk; a double click on a box opens its module,
// a click on a jump's label opens the jumping module at its line.
TEST_F(StoryMapInEditor, TheCampaignTabOpensModulesAndJumps) {
  std::filesystem::copy(std::filesystem::path(SKAZ_SOURCE_DIR) / "demo", folder.path(),
                        std::filesystem::copy_options::recursive);
  window.reset();
  window = std::make_unique<TfrmLDEMain>(document);
  window->resize(1200, 700);
  window->show();
  ASSERT_EQ(window->Docks->MapTabs->tabText(1), QStringLiteral("Кампания"));
  window->Docks->MapTabs->setCurrentIndex(1);
  window->Docks->Checks->Settle();
  const CampaignMapView& map = *window->Docks->CampaignMap;
  ASSERT_EQ(map.picture().graph.nodes.size(), 5U);
  EXPECT_EQ(map.picture().graph.nodes[0].name, "prologue");

  // The event goes to the widget itself and not to a viewport, as the point is in the widget's own
  // coordinates.
  Mouse(window->Docks->CampaignMap, CampaignBoxPoint(map, "ruins"), QEvent::MouseButtonDblClick,
        Qt::LeftButton);
  EXPECT_EQ(document.FileName().filename(), "ruins.mdl");

  const campaign_map::Picture& picture = map.picture();
  const auto jump = std::find_if(
      picture.graph.edges.begin(), picture.graph.edges.end(),
      [](const campaign_map::Edge& edge) { return edge.kind == campaign_map::Edge::kJump; });
  ASSERT_NE(jump, picture.graph.edges.end());
  const auto index = static_cast<std::size_t>(jump - picture.graph.edges.begin());
  // Copied before the click: opening the module may redraw the picture, and the iterator into its
  // edges must not be used after that.
  const int row = jump->row;
  // The press alone is enough to open the jump; no release is sent.
  Mouse(window->Docks->CampaignMap, picture.LabelRect(index).center().toPoint(),
        QEvent::MouseButtonPress, Qt::LeftButton);
  EXPECT_EQ(document.FileName().filename(), "mill.mdl");
  EXPECT_EQ(window->SG->SelectedRow(), std::optional<int>(row));
}

// Two jumps from the mill to the cellar run side by side; their labels, and every other, stay
// clear of each other and of the boxes, and inside the picture.
TEST_F(StoryMapInEditor, TheCampaignMapsLabelsDoNotOverlap) {
  std::filesystem::copy(std::filesystem::path(SKAZ_SOURCE_DIR) / "demo", folder.path(),
                        std::filesystem::copy_options::recursive);
  const campaign_map::Picture picture =
      campaign_map::LayOut(campaign_map::Read(folder.Game()), window->font());
  std::vector<QRectF> taken;
  for (const story_map::PlacedNode& node : picture.placement.nodes) {
    // Boxes are placed by their centres in the coordinates of the bounds, while LabelRect already
    // counts from the picture's corner. The boxes are moved to the same origin, or the comparison
    // would mix two systems.
    QRectF box(QPointF(), node.size);
    box.moveCenter(node.center - picture.placement.bounds.topLeft());
    taken.push_back(box);
  }
  const QRectF whole(QPointF(), picture.placement.bounds.size());
  int fromMill = 0;
  for (std::size_t i = 0; i < picture.graph.edges.size(); ++i) {
    const campaign_map::Edge& edge = picture.graph.edges[i];
    // An edge without a label has no text that could cover anything.
    if (edge.label.empty()) continue;
    if (edge.kind == campaign_map::Edge::kJump && edge.from == "mill") ++fromMill;
    const QRectF label = picture.LabelRect(i);
    for (const QRectF& other : taken) EXPECT_FALSE(label.intersects(other)) << edge.label;
    EXPECT_TRUE(whole.contains(label)) << edge.label;
    taken.push_back(label);
  }
  // Makes sure that the demo still holds the pair of parallel jumps, the hardest case for placing
  // labels; without it the test would lose its point silently.
  EXPECT_EQ(fromMill, 2);
}

// The Кампания tab reads the modules' files again only when one changed, and so sees each change.
TEST_F(StoryMapInEditor, TheCampaignTabFollowsTheFilesOnTheDisk) {
  std::filesystem::copy(std::filesystem::path(SKAZ_SOURCE_DIR) / "demo", folder.path(),
                        std::filesystem::copy_options::recursive);
  window.reset();
  window = std::make_unique<TfrmLDEMain>(document);
  window->show();
  window->Docks->MapTabs->setCurrentIndex(1);
  window->Docks->Checks->Settle();
  // A reference into the map and not a copy, so after the redraw below the same name shows the new
  // graph.
  const campaign_map::Graph& graph = window->Docks->CampaignMap->picture().graph;
  ASSERT_EQ(graph.nodes.size(), 5U);
  const std::string stamp = campaign_map::FilesStamp(folder.Game());
  EXPECT_EQ(campaign_map::FilesStamp(folder.Game()), stamp) << "nothing changed";
  folder.Write("modules/ru/extra.mdl", "[1]\r\nLine=1\r\nFace=NPC\r\nText=x\r\n");
  // One more file is enough to change the stamp, though none of the modules already there was
  // touched.
  EXPECT_NE(campaign_map::FilesStamp(folder.Game()), stamp);
  window->DrawCampaignMap();
  ASSERT_EQ(graph.nodes.size(), 6U);
  // The script does not decide whether a module is drawn: one that is only a file in the folder
  // gets a box too, after the others.
  EXPECT_EQ(graph.nodes.back().name, "extra");
  EXPECT_EQ(graph.nodes.back().lines, 1);
}

// Playthroughs on the maps: a run cancelled counts nothing and leaves the map as it was; a run that
// ends counts every box of the open module, and an edit drops the counts again.
TEST_F(StoryMapInEditor, PlaythroughsColourTheMapUntilTheModuleChanges) {
  std::filesystem::copy(std::filesystem::path(SKAZ_SOURCE_DIR) / "demo", folder.path(),
                        std::filesystem::copy_options::recursive);
  window.reset();
  window = std::make_unique<TfrmLDEMain>(document);
  window->Files->Open(folder.path() / "modules/ru/prologue.mdl");
  PlaythroughRun& run = *window->Playthroughs->Run;
  const auto counted = [&] {
    window->Docks->Map->Settle();
    const std::vector<story_map::Node>& nodes = window->Docks->Map->graph().nodes;
    // A negative number means that the box has no count. Zero is a count: the box was not shown in
    // any of the playthroughs.
    return std::count_if(nodes.begin(), nodes.end(),
                         [](const story_map::Node& node) { return node.shown >= 0; });
  };

  // So many playthroughs that the run cannot be over before it is cancelled two lines further
  // down.
  run.Start(100000000);
  EXPECT_TRUE(run.Running());
  run.Cancel();
  EXPECT_FALSE(run.Running());
  // Waits until the worker is done, so a result that came in after the cancelling would be seen by
  // the checks below.
  run.Settle();
  EXPECT_EQ(run.Counts(), nullptr) << "a run cancelled counts nothing";
  EXPECT_EQ(counted(), 0);

  run.Start(50);
  run.Settle();
  ASSERT_NE(run.Counts(), nullptr);
  EXPECT_EQ(run.Counts()->played, 50);
  EXPECT_EQ(counted(), static_cast<std::ptrdiff_t>(window->Docks->Map->graph().nodes.size()) - 1)
      << "every box but the end of a module before the last";
  // The prologue opens the campaign, so each of the 50 playthroughs shows its first line once.
  EXPECT_EQ(window->Docks->Map->graph().Find("1")->shown, 50);

  window->actAddLine->trigger();
  // The counts are gone as soon as the action returns, with no settling in between, so numbers for
  // the old lines cannot be drawn on the changed module.
  EXPECT_EQ(run.Counts(), nullptr);
  EXPECT_EQ(counted(), 0);
}
