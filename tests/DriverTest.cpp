/*
 * Runs short command scripts through a Driver against small Qt windows and compares the report,
 * line by line, with the expected text. RunScript feeds the script in as a stream, starts the
 * driver and stays in the event loop until something ends it. A script names a control by the
 * object names of its window and itself, as in frmTest.Counter, so those names are part of each
 * test. Forced draws and seeds outlive a driver, so randomness is reset after a run.
 */
#include "tools/drive/Driver.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <sstream>

#include "platform/Random.h"
#include "platform/Services.h"
#include "tests/TestFolder.h"
#include "texts/verdax.h"

namespace {

// Counts the pointer events a control receives, as a form's handlers would see them.
class Counter : public QLabel {
 public:
  using QLabel::QLabel;
  int clicks = 0;
  int doubleClicks = 0;
  int moves = 0;

 protected:
  // Counts releases, not presses. Qt sends press, release, double click, release for a double
  // click, so one adds two here and one to doubleClicks.
  void mouseReleaseEvent(QMouseEvent*) override { ++clicks; }
  void mouseDoubleClickEvent(QMouseEvent*) override { ++doubleClicks; }
  void mouseMoveEvent(QMouseEvent*) override { ++moves; }
};

// A window with the kinds of control a script meets: hidden, disabled, an edit, a combo box, and
// a button that opens a modal dialog whose fields the script fills from inside its own loop.
class TestForm : public QWidget {
 public:
  TestForm() {
    setObjectName(QStringLiteral("frmTest"));
    counter = new Counter(this);
    counter->setObjectName(QStringLiteral("Counter"));
    counter->setMouseTracking(true);  // pointer moves without a button reach only such controls
    hidden = new QLabel(QStringLiteral("hidden"), this);
    hidden->setObjectName(QStringLiteral("Hidden"));
    // A child hidden explicitly stays hidden when the form is shown later.
    hidden->hide();
    disabled = new QPushButton(this);
    disabled->setObjectName(QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("Combo"));
    combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    result = new QLabel(this);
    result->setObjectName(QStringLiteral("Result"));
    auto* open = new QPushButton(this);
    open->setObjectName(QStringLiteral("Open"));
    QObject::connect(open, &QPushButton::clicked, [this] { AskName(); });
    under = new Counter(this);
    under->setObjectName(QStringLiteral("Under"));
    auto* column = new QVBoxLayout(this);
    // The casts give the list one element type. Its order is the order of the column from top to
    // bottom.
    for (QWidget* control : {static_cast<QWidget*>(counter), static_cast<QWidget*>(hidden),
                             static_cast<QWidget*>(disabled), static_cast<QWidget*>(combo),
                             static_cast<QWidget*>(result), static_cast<QWidget*>(open),
                             static_cast<QWidget*>(under)}) {
      column->addWidget(control);
    }
    // The layout places the controls when the form is shown, so the geometry of under is real only
    // after this call.
    show();
    // A control laid over another, which then takes the pointer's clicks on it.
    auto* cover = new QLabel(this);
    // The cover is outside the layout and created last, so it lies on top of under. A child added
    // to a window already shown stays invisible until its own show().
    cover->setGeometry(under->geometry());
    cover->show();
  }

  // exec() runs a nested event loop, and the script has to go on inside it to fill Edit1 and click
  // Ok. The dialog lives on the stack until this method returns, so the edit can still be read
  // after exec().
  void AskName() {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("frmAsk"));
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("Edit1"));
    auto* ok = new QPushButton(&dialog);
    ok->setObjectName(QStringLiteral("Ok"));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    // A dialog closed in another way than by Ok leaves the result as it was.
    if (dialog.exec() == QDialog::Accepted) result->setText(edit->text());
  }

  // The form is the Qt parent of these controls and deletes them; the pointers are valid as long
  // as the form is.
  Counter* counter;
  QLabel* hidden;
  QPushButton* disabled;
  QComboBox* combo;
  QLabel* result;
  Counter* under;
};

// The streams are declared before the driver that uses them, so they outlive it. The windows a
// script names must exist before the call.
std::string RunScript(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream report;
  Driver driver(in, report);
  driver.Begin();
  QCoreApplication::exec();
  randomness::Reset();
  return report.str();
}

// Commands that succeed write nothing; only those refused or without a target appear in the
// report.
TEST(Driver, InputReachesOnlyControlsAUserCouldReach) {
  TestForm form;
  EXPECT_EQ(RunScript("click frmTest.Counter\n"
                      "dblclick frmTest.Counter\n"
                      "hover frmTest.Counter\n"
                      "click frmTest.Hidden\n"
                      "click frmTest.Disabled\n"
                      "click frmTest.Under\n"
                      "click frmTest.Nothing\n"),
            "ignored: frmTest.Hidden hidden\n"
            "ignored: frmTest.Disabled disabled\n"
            "ignored: frmTest.Under covered\n"
            "click: no frmTest.Nothing\n");
  // One release from click and two from dblclick make 3.
  EXPECT_EQ(form.counter->clicks, 3) << "a double click ends with a second release";
  EXPECT_EQ(form.counter->doubleClicks, 1);
  // The one move comes from hover; the click commands must add none.
  EXPECT_EQ(form.counter->moves, 1);
  EXPECT_EQ(form.under->clicks, 0);
}

// Reading works on hidden and disabled controls too. ItemIndex counts from 0, so 2 selects "c". A
// value with an unclosed quote is refused and echoed as written, while an unknown control and an
// unknown property give the same "no" answer.
TEST(Driver, ReadsAndSetsControls) {
  TestForm form;
  EXPECT_EQ(RunScript("get frmTest.Hidden.Visible\n"
                      "get frmTest.Disabled.Enabled\n"
                      "get frmTest.Hidden.Caption\n"
                      "set frmTest.Combo.ItemIndex 2\n"
                      "get frmTest.Combo.Text\n"
                      "set frmTest.Combo.ItemIndex \"x\n"
                      "set frmTest.Nothing.Text \"x\"\n"
                      "get frmTest.Combo.Nonsense\n"),
            "frmTest.Hidden.Visible = false\n"
            "frmTest.Disabled.Enabled = false\n"
            "frmTest.Hidden.Caption = \"hidden\"\n"
            "frmTest.Combo.Text = \"c\"\n"
            "ignored: set frmTest.Combo.ItemIndex \"x\n"
            "set: no frmTest.Nothing.Text\n"
            "get: no frmTest.Combo.Nonsense\n");
}

TEST(Driver, TheScriptGoesOnInsideAModalDialog) {
  TestForm form;
  EXPECT_EQ(RunScript("click frmTest.Open\n"
                      "set frmAsk.Edit1.Text \"Рати\\u0431ор\"\n"
                      "get frmAsk.Edit1.Text\n"
                      "click frmAsk.Ok\n"
                      "get frmTest.Result.Caption\n"),
            "frmAsk.Edit1.Text = \"Ратибор\"\n"
            "frmTest.Result.Caption = \"Ратибор\"\n");
}

// A window painted red until its counter is clicked, green after.
class PaintedForm : public QWidget {
 public:
  PaintedForm() {
    setObjectName(QStringLiteral("frmPainted"));
    counter = new Counter(this);
    counter->setObjectName(QStringLiteral("Counter"));
    show();
  }
  Counter* counter;

 protected:
  // The colour is chosen at paint time, so a picture tells whether it was painted before or after
  // the click.
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), counter->clicks == 0 ? Qt::red : Qt::green);
  }
};

TEST(Driver, AGrabShowsTheWindowBeforeTheNextCommandsRun) {
  TestFolder folder;
  PaintedForm form;
  EXPECT_EQ(RunScript("grab frmPainted shot.png 200 100\n"
                      "click frmPainted.Counter\n"),
            "");
  EXPECT_EQ(form.counter->clicks, 1);
  const QImage shot(QString::fromStdString((folder.path() / "shot.png").string()));
  ASSERT_EQ(shot.size(), QSize(200, 100));
  // The last pixel of a 200 by 100 picture, counted from 0, lies away from the counter in the top
  // left corner.
  EXPECT_EQ(shot.pixelColor(199, 99), QColor(Qt::red)) << "the picture was taken before the click";
}

// The click handler runs to its end before the next command, so its lines come before "between".
// The single answer serves the open dialog; the save dialog finds none left and is cancelled.
// After EndProgram no further command runs.
TEST(Driver, ReportsWhatTheProgramShowsAndStopsWhenItEnds) {
  TestFolder folder;
  QWidget button;
  button.setObjectName(QStringLiteral("frmButtons"));
  auto* box = new QPushButton(&button);
  box->setObjectName(QStringLiteral("Box"));
  QObject::connect(box, &QPushButton::clicked, [] {
    // Quotes and line breaks are escaped in the report, which keeps a message on one line.
    services().ShowMessage("\"quoted\"\r\nnext");
    services().ShowError("bad");
    const auto chosen = services().AskOpenFile({"modules", "a.mdl", "Module|*.mdl", "mdl", ""});
    services().ShowMessage(chosen ? chosen->filename().string() : "cancelled");
    const auto none = services().AskSaveFile({"modules", "", "", "", ""});
    services().ShowMessage(none ? "chosen" : "cancelled");
  });
  auto* quit = new QPushButton(&button);
  quit->setObjectName(QStringLiteral("Quit"));
  auto* row = new QHBoxLayout(&button);
  row->addWidget(box);
  row->addWidget(quit);
  QObject::connect(quit, &QPushButton::clicked, [] { services().EndProgram(0); });
  button.show();
  EXPECT_EQ(RunScript("answer chosen.mdl\n"
                      "click frmButtons.Box\n"
                      "echo between\n"
                      "frobnicate now\n"
                      "click frmButtons.Quit\n"
                      "echo never\n"),
            "message: \"\\\"quoted\\\"\\r\\nnext\"\n"
            "error: \"bad\"\n"
            "dialog: open initial=modules file=a.mdl\n"
            "message: \"chosen.mdl\"\n"
            "dialog: save initial=modules file=\n"
            "message: \"cancelled\"\n"
            "between\n"
            "ignored: unknown command frobnicate now\n"
            "exit: 0\n");
}

TEST(Driver, ForcesDrawsAndFixesSeeds) {
  // Only x is refused when the command is read: 40 is a number and passes, as no range is known
  // yet.
  std::string report = RunScript("draw 3 x 40 4\nseed -1\nkey 9\n");
  EXPECT_EQ(report,
            "ignored: draw x\n"
            "ignored: seed -1\n"
            "ignored: key 9: no game window\n");
  std::istringstream in("draw 40 4\n");
  std::ostringstream out;
  {
    // The draw is made while the driver still lives. 40 does not fit 1 to 20, so it is reported
    // and skipped, and the next forced value, 4, is returned.
    Driver driver(in, out);
    driver.Begin();
    QCoreApplication::exec();
    EXPECT_EQ(RandomBetween(1, 20), 4);
  }
  EXPECT_EQ(out.str(), "ignored: draw 40\n");
  // This part does not go through RunScript, so it resets the draws itself.
  randomness::Reset();
}

}  // namespace
