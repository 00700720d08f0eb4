/*
 * Marks unknown words in text fields and offers replacements in their context menus. Follow()
 * wires a field up: a multi-line field gets a syntax highlighter, a line edit gets Underline() on
 * each change of its text. MenuAt() extends the field's standard menu through AddWordEntries(),
 * which knows nothing of the field and works through two callbacks, one replacing the word and one
 * redrawing the marks. The checks share one dictionary, reached through Dictionary().
 */
#include "editor/SpellingMarks.h"

#include <QAction>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "check/Spelling.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/Services.h"

namespace spelling_marks {
namespace {

constexpr int kMostSuggestions = 5;
constexpr std::string_view kNoDictionary =
    "Словарь русского языка не найден (пакет hunspell-ru), поэтому орфография не проверяется."_cp;
constexpr std::string_view kTitle = "Орфография"_cp;

// The dictionary, said once to be missing; the message waits for the event loop, since the first
// need may come while a text is being laid out.
spelling::Dictionary& Dictionary() {
  spelling::Dictionary& dictionary = spelling::Dictionary::Russian();
  // Shared by all the fields, so the message comes once in a run of the program, however many of
  // them need the dictionary.
  static bool said = false;
  if (!dictionary.Loaded() && !said) {
    said = true;
    QTimer::singleShot(0, [] {
      Guarded([] { services().ShowMessage({std::string(kNoDictionary), std::string(kTitle)}); });
    });
  }
  return dictionary;
}

// A text without a word to check leaves the dictionary unread.
std::vector<spelling::Word> Unknown(const QString& text) {
  if (spelling::WordsOf(text).empty()) return {};
  return Dictionary().Unknown(text);
}

QTextCharFormat Underlined() {
  QTextCharFormat format;
  format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
  format.setUnderlineColor(Qt::red);
  return format;
}

class Highlighter : public QSyntaxHighlighter {
 public:
  using QSyntaxHighlighter::QSyntaxHighlighter;

 protected:
  void highlightBlock(const QString& text) override {
    Guarded([&] {
      for (const spelling::Word& word : Unknown(text)) {
        // Word positions count from the start of the block's text, which is also what setFormat
        // expects.
        setFormat(static_cast<int>(word.start), static_cast<int>(word.length), Underlined());
      }
    });
  }
};

// A line edit draws formats only of an input method's text; an event without text but with
// formats, placed from the cursor, lays them over the text typed.
void Underline(QLineEdit* edit) {
  QList<QInputMethodEvent::Attribute> formats;
  for (const spelling::Word& word : Unknown(edit->text())) {
    formats.append({QInputMethodEvent::TextFormat,
                    static_cast<int>(word.start) - edit->cursorPosition(),
                    static_cast<int>(word.length), Underlined()});
  }
  // Sent even when no word is unknown: an empty list clears the marks left by the previous text.
  QInputMethodEvent event(QString(), formats);
  QCoreApplication::sendEvent(edit, &event);
}

using Replace = std::function<void(const spelling::Word&, const QString&)>;

// The suggestions for the unknown word at At of Text and «Добавить в словарь», above the menu's
// own entries; nothing for a known word or none there.
void AddWordEntries(QMenu* menu, const QString& text, qsizetype at, const Replace& replace,
                    const std::function<void()>& added) {
  std::optional<spelling::Word> found;
  for (const spelling::Word& word : Unknown(text)) {
    // The position just after the last letter counts too, since a click there puts the cursor at
    // the word's end: start 3 and length 4 match 3 to 7.
    if (word.start <= at && at <= word.start + word.length) found = word;
  }
  if (!found) return;
  const QString word = text.mid(found->start, found->length);
  // Entries are inserted before this action, so they keep their order above the standard ones. In
  // an empty menu it is null, and insertAction then appends.
  QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().front();
  const QStringList suggestions = Dictionary().Suggestions(word);
  for (qsizetype i = 0; i < std::min<qsizetype>(suggestions.size(), kMostSuggestions); ++i) {
    auto* suggestion = new QAction(suggestions[i], menu);
    QObject::connect(
        suggestion, &QAction::triggered, menu,
        [replace, word = *found, text = suggestions[i]] { Guarded([&] { replace(word, text); }); });
    menu->insertAction(first, suggestion);
  }
  if (suggestions.isEmpty()) {
    auto* none = new QAction(QString::fromUtf8("Нет вариантов"), menu);
    none->setEnabled(false);
    menu->insertAction(first, none);
  }
  auto* add = new QAction(QString::fromUtf8("Добавить в словарь"), menu);
  add->setObjectName(QStringLiteral("actAddWord"));
  QObject::connect(add, &QAction::triggered, menu, [word, added] {
    Guarded([&] {
      Dictionary().Add(word);
      // Called after Add(), so that the marks are worked out again with the word already known.
      added();
    });
  });
  menu->insertAction(first, add);
  menu->insertSeparator(first);
}

}  // namespace

void Follow(QPlainTextEdit* edit) {
  // The document becomes the highlighter's parent and deletes it; MenuAt() also finds it there as
  // a child.
  new Highlighter(edit->document());
  // Without this policy Qt would show the standard menu itself and not emit the signal handled
  // below.
  edit->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(edit, &QWidget::customContextMenuRequested, edit, [edit](QPoint position) {
    Guarded([&] {
      QMenu* menu = MenuAt(edit, position);
      // popup() returns at once, so the menu cannot be deleted here and has to delete itself when
      // closed.
      menu->setAttribute(Qt::WA_DeleteOnClose);
      // A scroll area reports the position in its viewport's coordinates, so the viewport does the
      // mapping.
      menu->popup(edit->viewport()->mapToGlobal(position));
    });
  });
}

void Follow(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textChanged, edit,
                   [edit] { Guarded([&] { Underline(edit); }); });
  edit->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(edit, &QWidget::customContextMenuRequested, edit, [edit](QPoint position) {
    Guarded([&] {
      QMenu* menu = MenuAt(edit, position);
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(edit->mapToGlobal(position));
    });
  });
}

QMenu* MenuAt(QPlainTextEdit* edit, QPoint position) {
  QMenu* menu = edit->createStandardContextMenu(position);
  const QTextCursor cursor = edit->cursorForPosition(position);
  const QTextBlock block = cursor.block();
  const Replace replace = [edit, block](const spelling::Word& word, const QString& text) {
    // The word's offsets count from its block, while the cursor's count from the start of the
    // document: in a block at 120, a word at 4 of length 6 is selected from 124 to 130.
    // insertText() then replaces that selection.
    QTextCursor selection(block);
    selection.setPosition(block.position() + static_cast<int>(word.start));
    selection.setPosition(block.position() + static_cast<int>(word.start + word.length),
                          QTextCursor::KeepAnchor);
    selection.insertText(text);
  };
  AddWordEntries(menu, block.text(), cursor.positionInBlock(), replace, [edit] {
    // A new word in the dictionary changes no text, so nothing else would prompt the highlighter
    // to check the blocks again.
    for (auto* highlighter : edit->document()->findChildren<QSyntaxHighlighter*>()) {
      highlighter->rehighlight();
    }
  });
  return menu;
}

QMenu* MenuAt(QLineEdit* edit, QPoint position) {
  QMenu* menu = edit->createStandardContextMenu();
  const Replace replace = [edit](const spelling::Word& word, const QString& text) {
    // insert() replaces the selected text, so selecting the word first makes this a replacement;
    // the textChanged that follows redraws the marks.
    edit->setSelection(static_cast<int>(word.start), static_cast<int>(word.length));
    edit->insert(text);
  };
  AddWordEntries(menu, edit->text(), edit->cursorPositionAt(position), replace,
                 [edit] { Underline(edit); });
  return menu;
}

}  // namespace spelling_marks
