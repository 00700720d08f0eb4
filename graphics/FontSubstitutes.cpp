#include "graphics/FontSubstitutes.h"

#include <QFont>
#include <QStringList>

void InstallFontSubstitutes() {
  QFont::insertSubstitutions(QStringLiteral("Georgia"),
                             {QStringLiteral("PT Serif"), QStringLiteral("DejaVu Serif")});
  QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                             {QStringLiteral("PT Sans"), QStringLiteral("DejaVu Sans")});
}
