#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "editor/ModuleSearch.h"

// The places a find gave, for the «Найдено» dock: the module, the line and the text around each.
// A view asks only for the rows it shows, so that tens of thousands of places cost their records
// and no more; their texts are made when a row is drawn.
class FoundPlaces : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kModule, kLine, kText };
  explicit FoundPlaces(QObject* parent = nullptr);

  void Show(std::vector<module_search::Place> places);
  const std::vector<module_search::Place>& Places() const { return places_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<module_search::Place> places_;
};
