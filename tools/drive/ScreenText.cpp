/*
 * Turns the state of the game's windows into text and lays that text out for a terminal.
 * ScreenText picks a builder by the game's Screen number, and the builder reads captions, item
 * slots or a picture name through frmCMain, so the program's windows must exist by then.
 * DrawnScreen wraps the result through LayOut and WrapLine and adds messages, key help and control
 * codes, touching no window. Player compares successive ScreenText results to notice a change, so
 * that text carries neither width nor colour.
 */
#include "tools/drive/ScreenText.h"

#include <QRegularExpression>
#include <QStringList>

#include "engine/ScreenNumbers.h"
#include "items/Inventory.h"
#include "platform/Cp1251.h"
#include "shell/MenuEntries.h"
#include "shell/untCMain.h"
#include "shell/untFField.h"
#include "shell/untFMenu.h"
#include "shell/untFSlots.h"
#include "shell/untHero.h"
#include "widgets/Application.h"
#include "widgets/PictureBox.h"

namespace {

QString Text(const CaptionLabel* label) {
  return cp1251::ToUnicodeLines(label->Caption());
}

QString MenuText() {
  const TfrmFMenu& menu = *frmCMain->frmFMenu1;
  const auto captions = menu.Entries();
  const auto explanations = menu.Explanations();
  QStringList lines{cp1251::ToUnicode(Application()->Title), QString()};
  for (int entry = 0; entry < kMenuEntries; ++entry) {
    // Shown counts from 1, so 0 marks no entry; Selected in SlotsText counts from 0.
    const bool highlighted = menu.Shown == entry + 1;
    QString line =
        (highlighted ? QStringLiteral("  > ") : QStringLiteral("    ")) + Text(captions[entry]);
    if (!captions[entry]->isEnabled()) line += QStringLiteral("  (недоступно)");
    lines << line;
    if (highlighted) lines << QStringLiteral("      ") + Text(explanations[entry]);
  }
  lines << QString() << Text(menu.VersionLabel);
  return lines.join(QLatin1Char('\n'));
}

QString SlotsText() {
  const TfrmFSlots& slots = *frmCMain->frmFSlots1;
  QStringList lines{Text(slots.SlotsTitle), QString()};
  const auto entries = slots.Entries();
  for (int n = 0; n < TfrmFSlots::kEntries; ++n) {
    const CaptionLabel* entry = entries[static_cast<std::size_t>(n)];
    QString line =
        (n == slots.Selected ? QStringLiteral("  > ") : QStringLiteral("    ")) + Text(entry);
    if (!entry->isEnabled()) line += QStringLiteral("  (недоступно)");
    lines << line;
  }
  return lines.join(QLatin1Char('\n'));
}

QString StoryText() {
  const TfrmFField& story = *frmCMain->frmFField1;
  QStringList lines{Text(story.STD), QString()};
  for (const CaptionLabel* answer : story.Answers()) {
    if (!answer->IsEmpty()) lines << Text(answer);
  }
  // The hint must stay last: Player::DrawIfChanged compares the lines before the last and, when
  // they are equal, prints the last one alone.
  lines << QString() << QStringLiteral("~ ") + Text(story.PH);
  return lines.join(QLatin1Char('\n'));
}

// Slots must point to at least count items. ID 0 marks a free slot and is skipped wherever it
// stands; with no item left, the heading in empty gives a line such as "Рюкзак: пусто".
QString SlotLines(const TItem* slots, std::size_t count, const QString& empty) {
  QStringList lines;
  for (std::size_t i = 0; i < count; ++i) {
    const TItem& slot = slots[i];
    if (slot.ID == 0) continue;
    QString name = cp1251::ToUnicode(slot.Name);
    if (name.isEmpty()) name = QStringLiteral("?");
    lines << name + QStringLiteral(": ") + QString::number(slot.Count);
  }
  if (lines.isEmpty()) return empty + QStringLiteral(": пусто");
  return lines.join(QLatin1Char('\n'));
}

QString InventoryText(const QString& besideName, const QString& beside) {
  return QStringLiteral("Рюкзак | ") + besideName + QStringLiteral("\n\n") +
         BackpackLines(frmCMain->inventory()) + QStringLiteral("\n\n") + beside;
}

QString EquipmentText() {
  const TTradersItems& equipment = frmCMain->inventory().EquipmentItems;
  return SlotLines(equipment.data(), Inventory::kEquipmentSlots, QStringLiteral("Снаряжение"));
}

QString HeroText() {
  return QStringLiteral("Герой: ") + frmCMain->frmHero1->Image1->storedPictureName();
}

// The marker a continuation line is indented under: leading spaces, then "N. ", "> " or "~ ".
int MarkerLength(const QString& line) {
  // Each part is optional, so the match succeeds on any line: "  > New" gives 4, "12. Go" gives 4,
  // and plain text gives 0.
  static const QRegularExpression marker(QStringLiteral("^\\s*(?:\\d+\\.\\s|[>~]\\s)?"));
  return static_cast<int>(marker.match(line).capturedLength());
}

const QString kColourEnd = QStringLiteral("\x1b[0m");

}  // namespace

// Breaks at spaces, with continuations indented under the marker. At width 8, "1. abcd efgh" gives
// "1. abcd" and "   efgh". A line that fits is returned untouched, while a wrapped one loses
// repeated spaces between words.
QStringList WrapLine(const QString& line, int width) {
  if (width <= 0 || line.size() <= width) return {line};
  const QString lead = line.left(MarkerLength(line));
  // A marker as wide as half the line would leave the continuations too little room.
  const QString indent(lead.size() * 2 <= width ? lead.size() : 0, QLatin1Char(' '));
  QStringList lines;
  QString current = lead.size() < width ? lead : QString();
  bool hasWord = false;
  const QStringList words = line.mid(lead.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (QString word : words) {
    while (!word.isEmpty()) {
      // One column is kept for the space before a word that is not the first on its line.
      const auto room = width - current.size() - (hasWord ? 1 : 0);
      if (word.size() <= room) {
        if (hasWord) current += QLatin1Char(' ');
        current += word;
        hasWord = true;
        break;
      }
      // The word is tried again on a fresh line. The indent is at most half the width, so room is
      // then at least 1 and the loop ends.
      if (hasWord || room <= 0) {
        lines << current;
        current = indent;
        hasWord = false;
        continue;
      }
      // A word longer than a whole line is cut at the edge, and its rest goes round again.
      current += word.left(room);
      word = word.mid(room);
      lines << current;
      current = indent;
    }
  }
  // After a cut that used up the last word, current holds only the indent and is not added.
  if (hasWord) lines << current;
  return lines;
}

QString LayOut(const QString& text, int width, bool colour) {
  static const QRegularExpression answer(QStringLiteral("^(\\d+\\.)(\\s.*)?$"));
  QStringList out;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    // Wrapping comes before colouring, as the escape codes would otherwise count towards the
    // width.
    QStringList pieces = WrapLine(line, width);
    if (colour && line.startsWith(QStringLiteral("  > "))) {
      // Each piece opens and closes its own colour, so none runs across a line break.
      for (QString& piece : pieces) piece = QStringLiteral("\x1b[1;7m") + piece + kColourEnd;
    } else if (colour) {
      const QRegularExpressionMatch number = answer.match(pieces.front());
      if (number.hasMatch()) {
        pieces.front() =
            QStringLiteral("\x1b[1;33m") + number.captured(1) + kColourEnd + number.captured(2);
      }
    }
    out << pieces;
  }
  return out.join(QLatin1Char('\n'));
}

std::string DrawnScreen(const QString& screen, const QString& said, const TerminalDrawing& how) {
  QString text = LayOut(screen, how.width, how.raw && how.colour);
  if (!said.isEmpty()) text += QStringLiteral("\n\n") + LayOut(said, how.width, false);
  if (how.raw) {
    const QString help =
        QStringLiteral("[1-5 ответ, Enter, Tab рюкзак, C герой, Esc меню, стрелки, q выход]");
    text += QStringLiteral("\n\n") + LayOut(help, how.width, false);
  }
  // Rows are counted after wrapping, with messages and help included. A text of 30 rows on a
  // terminal of 24 gets the rule instead of a clear, so its top can still be scrolled to; rows of
  // 0 means the height is unknown and allows the clear.
  const auto rows = text.count(QLatin1Char('\n')) + 1;
  const bool clear = how.raw && how.redraw && (how.rows <= 0 || rows <= how.rows);
  text = (clear ? QStringLiteral("\x1b[2J\x1b[H") : kScreenRule + QLatin1Char('\n')) + text +
         QLatin1Char('\n');
  // Done last, so that the rule, messages and help get the same line ends as the screen.
  if (how.raw) text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return text.toStdString();
}

QString BackpackLines(const Inventory& items) {
  return SlotLines(items.Backpack.data(), Inventory::kBackpackSlots, QStringLiteral("Рюкзак"));
}

QString ScreenText() {
  switch (frmCMain->game().Screen) {
    case kMenuScreen:
      return MenuText();
    case kStoryScreen:
      return StoryText();
    case kInventoryScreen:
      return InventoryText(QStringLiteral("Снаряжение"), EquipmentText());
    case kHeroScreen:
      return InventoryText(QStringLiteral("Герой"), HeroText());
    case kSlotsScreen:
      return SlotsText();
    default:
      return {};
  }
}
