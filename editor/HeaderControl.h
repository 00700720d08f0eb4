#pragma once

#include <QHeaderView>
#include <QStandardItemModel>
#include <vector>

// A row of column titles standing on its own above a table, as the editor's header is: its
// sections are sized by the user up to each one's own maximum width, and the table follows them.
class HeaderControl : public QHeaderView {
  Q_OBJECT

 public:
  struct Section {
    QString text;
    int width = 0;
    int maxWidth = 0;  // 0 for none
  };

  explicit HeaderControl(QWidget* parent = nullptr);

  void SetSections(const std::vector<Section>& sections);
  int SectionCount() const { return count(); }
  QString SectionText(int index) const;

 private:
  void KeepWithinMaximum(int index, int oldWidth, int newWidth);

  QStandardItemModel titles_;
  std::vector<int> maxWidths_;
};
