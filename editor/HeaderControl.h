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
  // Its sections take the widths they are given and its owner fixes its height, so the hint is
  // that height alone. Qt's own measures every title in bold, as a highlighted section is drawn
  // (this header's never are), which loaded a bold face that nothing here draws with.
  QSize sizeHint() const override;

 private:
  void KeepWithinMaximum(int index, int oldWidth, int newWidth);

  QStandardItemModel titles_;
  std::vector<int> maxWidths_;
};
