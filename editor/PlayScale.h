#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <vector>

// The one scale both maps colour their boxes by after a run of playthroughs: how large a share of
// the playthroughs showed the box, grey for none.
namespace play_scale {

struct Step {
  QColor fill;
  QString name;  // what share of the playthroughs the colour stands for
};

// From none to every one, in the order of the legend.
const std::vector<Step>& Steps();

// The fill of a box Shown of Played playthroughs showed.
QColor Fill(std::int64_t shown, std::int64_t played);

// «34 %», «меньше 1 %», «ни разу».
QString Share(std::int64_t shown, std::int64_t played);

// A count with its thousands set apart: «10 000».
QString Count(std::int64_t count);

// «1 игру», «4 игры», «10 000 игр»: the count with the word in the form it takes.
QString Games(std::int64_t count);

}  // namespace play_scale
