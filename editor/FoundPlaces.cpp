/*
 * Serves a list of found places to a view as a read-only table. Show swaps in a whole new list,
 * and data converts a cell's cp1251 text to Unicode each time the view asks, so no converted text
 * is kept.
 */
#include "editor/FoundPlaces.h"

#include "platform/Cp1251.h"

FoundPlaces::FoundPlaces(QObject* parent) : QAbstractTableModel(parent) {}

void FoundPlaces::Show(std::vector<module_search::Place> places) {
  // The list changes between the two reset calls, so that views drop the indexes and row count of
  // the old one.
  beginResetModel();
  places_ = std::move(places);
  endResetModel();
}

int FoundPlaces::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent is a cell, which has no rows under it.
  return parent.isValid() ? 0 : static_cast<int>(places_.size());
}

int FoundPlaces::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 3;
}

QVariant FoundPlaces::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() ||
      static_cast<std::size_t>(index.row()) >= places_.size()) {
    return {};
  }
  const module_search::Place& place = places_[static_cast<std::size_t>(index.row())];
  switch (index.column()) {
    case kModule:
      return cp1251::ToUnicode(place.module);
    case kLine:
      // Rows count from 0 and the lines shown from 1, so row 3 reads as 4.
      return QString::number(place.row + 1);
    case kText:
      return cp1251::ToUnicode(place.text);
    default:
      return {};
  }
}

QVariant FoundPlaces::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kModule:
      return QString::fromUtf8("Модуль");
    case kLine:
      return QString::fromUtf8("Строка");
    case kText:
      return QString::fromUtf8("Текст");
    default:
      return {};
  }
}
