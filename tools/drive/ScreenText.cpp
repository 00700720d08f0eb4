#include "tools/drive/ScreenText.h"

#include <QStringList>

#include "engine/ScreenNumbers.h"
#include "engine/untFField.h"
#include "items/Inventory.h"
#include "platform/Application.h"
#include "platform/Cp1251.h"
#include "shell/MenuEntries.h"
#include "shell/untCMain.h"
#include "shell/untFMenu.h"

namespace {

QString Text(const CaptionLabel* label) {
  return cp1251::ToUnicode(label->Caption()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString MenuText() {
  const TfrmFMenu& menu = *frmCMain->frmFMenu1;
  const CaptionLabel* const captions[] = {menu.MLStart, menu.MLContinue, menu.MLLoad,
                                          menu.MLSave,  menu.MLAuthors,  menu.MLExit};
  const CaptionLabel* const explanations[] = {menu.SLStart, menu.SLContinue, menu.SLLoad,
                                              menu.SLSave,  menu.SLAuthors,  menu.SLExit};
  QStringList lines{cp1251::ToUnicode(Application()->Title), QString()};
  for (int entry = 0; entry < kMenuEntries; ++entry) {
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

QString StoryText() {
  const TfrmFField& story = *frmCMain->frmFField1;
  QStringList lines{Text(story.STD), QString()};
  for (const CaptionLabel* answer : story.Answers()) {
    if (!answer->IsEmpty()) lines << Text(answer);
  }
  lines << QString() << QStringLiteral("~ ") + Text(story.PH);
  return lines.join(QLatin1Char('\n'));
}

// Each slot as the first letter of its item's name and the stack's size; "." when free.
QString BackpackText(const QString& besideName) {
  const Inventory& backpack = frmCMain->inventory();
  QStringList lines{QStringLiteral("Рюкзак") + QStringLiteral(" | ") + besideName, QString()};
  for (int row = 0; row < 10; ++row) {
    QString line;
    for (int column = 0; column < 10; ++column) {
      const TItem& slot = backpack.Backpack[static_cast<std::size_t>(row * 10 + column)];
      QString cell = QStringLiteral(".");
      if (slot.ID != 0) {
        const QString name = cp1251::ToUnicode(slot.Name);
        cell = (name.isEmpty() ? QStringLiteral("?") : name.left(1)) + QString::number(slot.Count);
      }
      line += cell.leftJustified(6);
    }
    lines << line.trimmed();
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

QString ScreenText() {
  switch (frmCMain->game().Screen) {
    case kMenuScreen:
      return MenuText();
    case kStoryScreen:
      return StoryText();
    case kInventoryScreen:
      return BackpackText(QStringLiteral("Снаряжение"));
    case kHeroScreen:
      return BackpackText(QStringLiteral("Герой"));
    default:
      return {};
  }
}
