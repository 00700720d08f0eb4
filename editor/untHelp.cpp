#include "editor/untHelp.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontDatabase>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "editor/untLDEMain.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "widgets/FontHeights.h"

namespace {

// A line of one character, repeated at least three times, under a line of text.
bool IsUnderline(const QString& line) {
  const QString trimmed = line.trimmed();
  if (trimmed.size() < 3) return false;
  const QChar mark = trimmed.front();
  if (mark != QLatin1Char('=') && mark != QLatin1Char('-')) return false;
  return trimmed.count(mark) == trimmed.size();
}

// The guide is UTF-8; a guide an author saved in the game's code page still reads.
QString Decoded(const std::string& bytes) {
  QString text = QString::fromUtf8(bytes);
  if (text.contains(QChar::ReplacementCharacter)) text = cp1251::ToUnicode(bytes);
  return text;
}

}  // namespace

TfrmHelp::TfrmHelp(QWidget* parent) : QWidget(parent, Qt::Window) {
  setupUi(this);
  setObjectName(QLatin1String(kFormName));
  ApplyFontHeights(this);
  // The guide lines its columns up with blanks.
  Browser->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  Splitter->setSizes({220, 680});
  ConnectHandler(ContentsList, &QListWidget::currentRowChanged, this, &TfrmHelp::ShowHeading);
}

void TfrmHelp::ShowGuide(const std::filesystem::path& guide) {
  try {
    ShowText(Decoded(files::ReadAll(guide)));
  } catch (const std::exception&) {
    ShowText(QStringLiteral("Памятка автору не найдена: ") +
             cp1251::ToUnicode(paths::Display(guide)));
  }
}

void TfrmHelp::ShowText(const QString& text) {
  const QStringList lines = text.split(QLatin1Char('\n'));
  headingLines_.clear();
  ContentsList->blockSignals(true);
  ContentsList->clear();
  for (int line = 0; line + 1 < lines.size(); ++line) {
    const QString heading = lines[line].trimmed();
    if (heading.isEmpty() || !IsUnderline(lines[line + 1])) continue;
    headingLines_.push_back(line);
    ContentsList->addItem(heading);
  }
  ContentsList->blockSignals(false);
  // The headings are made bold before the browser lays the guide out: a change of the text it has
  // laid out in part would lay out the changed lines alone, and jumping to a heading would then
  // show the lines between blank.
  auto* guide = new QTextDocument(Browser);
  guide->setDefaultFont(Browser->font());
  guide->setPlainText(QString(text).remove(QLatin1Char('\r')));
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  for (const int line : headingLines_) {
    QTextCursor heading(guide->findBlockByNumber(line));
    heading.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    heading.mergeCharFormat(bold);
  }
  // The browser's first document goes with the browser's own setting of another; ours go here.
  QTextDocument* shown = Browser->document();
  const bool ours = shown->parent() == Browser;
  Browser->setDocument(guide);
  if (ours) delete shown;
  Browser->verticalScrollBar()->setValue(0);
}

QVariantList TfrmHelp::Contents() const {
  QVariantList contents;
  for (int row = 0; row < ContentsList->count(); ++row) {
    contents.push_back(ContentsList->item(row)->text());
  }
  return contents;
}

// The lines as the browser draws them, each block's laid-out lines where they stand: a line not
// laid out is not drawn, and is not here either.
QString TfrmHelp::Text() const {
  const int top = Browser->verticalScrollBar()->value();
  const int bottom = top + Browser->viewport()->height();
  QStringList shown;
  for (QTextBlock block = Browser->document()->begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    for (int i = 0; layout != nullptr && i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      const double y = layout->position().y() + line.y();
      if (y + line.height() <= top || y >= bottom) continue;
      shown << block.text().mid(line.textStart(), line.textLength());
    }
  }
  return shown.join(QLatin1Char('\n'));
}

void TfrmHelp::ShowHeading(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= headingLines_.size()) return;
  const QTextBlock block =
      Browser->document()->findBlockByNumber(headingLines_[static_cast<std::size_t>(index)]);
  const double top = Browser->document()->documentLayout()->blockBoundingRect(block).top();
  Browser->verticalScrollBar()->setValue(static_cast<int>(top));
}

// Owned by the window it stands over, which goes with the editor window; the pointer forgets it
// when its owner goes first.
TfrmHelp& HelpWindow() {
  static QPointer<TfrmHelp> help;
  if (help == nullptr) help = new TfrmHelp(&EditorWindow());
  return *help;
}

void ShowAuthorGuide() {
  TfrmHelp& help = HelpWindow();
  // A window of the modal dialog's own takes input while the dialog runs; others would not.
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr) owner = &EditorWindow();
  if (help.parentWidget() != owner) {
    const QRect place = help.geometry();
    help.setParent(owner, Qt::Window);
    help.setGeometry(place);
  }
  help.ShowGuide(EditorWindow().Folder().GuidePath());
  help.show();
  help.raise();
  help.activateWindow();
}
