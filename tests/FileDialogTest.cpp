// Qt's file dialog as the programs show it, on the offscreen platform, answered from inside its
// own event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>
#include <chrono>

#include "tests/TestFolder.h"
#include "widgets/QtServices.h"

namespace {

// The detailed list's columns after the name, which the list fills in as it reads the folder.
TEST(FileDialog, ShowsTheSizeTypeAndDateOfAFileWhole) {
  const TestFolder folder;
  folder.Write("images/npc/guard.jpg", "not much of a picture");
  bool listed = false;
  std::vector<int> cut;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    const QTreeView* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(tree, nullptr);
    // The width a column's texts need, which the tree answers as any list does.
    const QAbstractItemView& files = *tree;
    const bool read = files.model()->rowCount(files.rootIndex()) > 0;
    if (!read && std::chrono::steady_clock::now() < deadline) return;
    // Once read, the columns are sized on the next turn of the loop.
    if (read && !listed) {
      listed = true;
      return;
    }
    const QHeaderView* header = tree->header();
    for (int column = 1; column < header->count(); ++column) {
      if (header->sectionSize(column) < files.sizeHintForColumn(column)) {
        cut.push_back(column);
      }
    }
    dialog->reject();
  });
  poll.start(20);
  QtServices().AskOpenFile(
      {(folder.path() / "images/npc").string(), "guard.jpg", "Pictures|*.jpg", "jpg", ""});
  EXPECT_TRUE(listed) << "the folder was never read";
  EXPECT_EQ(cut, std::vector<int>{});
}

}  // namespace
