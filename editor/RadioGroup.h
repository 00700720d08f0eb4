#pragma once

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

// A framed group of radio buttons, one per item, laid out in columns as the editor's forms were
// designed: a form gives the items and the columns, the group makes and places the buttons. The
// buttons are named Item0, Item1 and so on, so that a script reaches them by name.
class RadioGroup : public QGroupBox {
  Q_OBJECT
  Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
  Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
  Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)

 public:
  explicit RadioGroup(QWidget* parent = nullptr);

  QStringList Items() const { return items_; }
  void SetItems(const QStringList& items);
  int Columns() const { return columns_; }
  // At least 1.
  void SetColumns(int columns);

  // The item selected, -1 for none.
  int ItemIndex() const;
  // Selects Index, or none for -1 or any index outside the items; tells nobody, as only the
  // user's own choice is a click. Before there are items the index waits for them, since a form
  // sets its texts last.
  void SetItemIndex(int index);

  QRadioButton* Button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
  int Count() const { return static_cast<int>(buttons_.size()); }

 Q_SIGNALS:
  // The user picked an item, by pointer or keyboard; ItemIndex is already the new one.
  void Clicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Arrange();

  QStringList items_;
  int columns_ = 1;
  int pending_ = -1;
  QButtonGroup* group_;
  std::vector<QRadioButton*> buttons_;
};
