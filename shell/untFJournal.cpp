/*
 * Joins the pages and answers of a game into one plain text and keeps its end in view. Each
 * ShowEntries call replaces the whole text; showing the frame scrolls again, since the text may
 * have been set while the frame was hidden.
 */
#include "shell/untFJournal.h"

#include <QScrollBar>
#include <QTextCursor>

#include "platform/Cp1251.h"
#include "widgets/FontHeights.h"

namespace {

QString Shown(const std::string& text) {
  return cp1251::ToUnicodeLines(text);
}

}  // namespace

TfrmFJournal::TfrmFJournal(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  ApplyFontHeights(this);
}

void TfrmFJournal::ShowEntries(const std::string& title,
                               const std::vector<Game::JournalEntry>& journal,
                               const std::string& empty) {
  JournalTitle->SetCaption(title);
  QStringList parts;
  for (const Game::JournalEntry& entry : journal) {
    QString part = Shown(entry.Page);
    // An entry with an empty answer is its page alone; otherwise the answer follows on a line of
    // its own after an arrow.
    if (!entry.Answer.empty()) part += QStringLiteral("\n→ ") + Shown(entry.Answer);
    parts << part;
  }
  JournalText->setPlainText(parts.isEmpty() ? Shown(empty) : parts.join(QStringLiteral("\n\n")));
  ScrollToTheEnd();
}

void TfrmFJournal::ScrollToTheEnd() {
  JournalText->moveCursor(QTextCursor::End);
  JournalText->verticalScrollBar()->setValue(JournalText->verticalScrollBar()->maximum());
}

// The text takes the focus, so that the keys scroll it and a screen reader reads it.
void TfrmFJournal::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ScrollToTheEnd();
  JournalText->setFocus(Qt::OtherFocusReason);
}
