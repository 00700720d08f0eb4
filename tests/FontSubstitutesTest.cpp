#include "graphics/FontSubstitutes.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QString>
#include <QStringList>
#include <string>

namespace {

struct Substitute {
  const char* named;
  const char* drawnWith;
};

class FontSubstitutesTest : public ::testing::TestWithParam<Substitute> {};

// The forms keep the family they name, and where it is not installed they are drawn with the free
// face that has its Cyrillic letters, not with whatever fontconfig would pick for it by itself.
TEST_P(FontSubstitutesTest, DrawsAMissingFamilyWithItsSubstitute) {
  const QString named = QString::fromLatin1(GetParam().named);
  QFont font(named);
  font.setBold(true);
  font.setPixelSize(21);
  EXPECT_EQ(font.family().toStdString(), GetParam().named);
  const char* expected =
      QFontDatabase::families().contains(named) ? GetParam().named : GetParam().drawnWith;
  EXPECT_EQ(QFontInfo(font).family().toStdString(), expected);
}

INSTANTIATE_TEST_SUITE_P(Families, FontSubstitutesTest,
                         ::testing::Values(Substitute{"Georgia", "PT Serif"},
                                           Substitute{"Tahoma", "PT Sans"}),
                         [](const auto& info) { return std::string(info.param.named); });

}  // namespace
