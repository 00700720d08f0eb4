#pragma once

#include <QIcon>
#include <QProxyStyle>
#include <QString>

// Icons whose pictures are read when first drawn. Qt reads an icon's file as soon as the icon is
// made and, to learn the file's format, loads every image plugin it has, which costs a window
// that shows only a few of its icons more than its first paint.

// The PNG file, read when the icon is first drawn, by Qt's own PNG reader alone.
QIcon PngIcon(const QString& file);

// A style's look, with the pictures of the tool bars' and the menu bars' extension buttons (shown
// only when a bar is too narrow for its buttons) read when first drawn: every menu bar reads them
// as it is made.
class LazyExtensionPictures : public QProxyStyle {
  Q_OBJECT

 public:
  // The style of that name, as QStyleFactory makes it.
  explicit LazyExtensionPictures(const QString& style);

  QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                     const QWidget* widget) const override;
};
