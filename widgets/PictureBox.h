#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <string>

#include "graphics/Pictures.h"

// The image control: draws its picture at the picture's own size, from the top-left corner or
// centred, clipped to its box. Drawn transparently, the pixels of the colour of the picture's
// bottom-left pixel are left out, as the toolkit draws a transparent bitmap. It remembers where
// its picture came from: a file, or a picture stored with its form.
class PictureBox : public QWidget {
  Q_OBJECT
  // Set from the designer files: the name of a picture of forms/pictures, such as
  // "border_side.bmp".
  Q_PROPERTY(QString storedPicture READ storedPictureName WRITE setStoredPicture)
  Q_PROPERTY(bool center READ center WRITE setCenter)
  Q_PROPERTY(bool transparent READ transparent WRITE setTransparent)
  Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)

 public:
  explicit PictureBox(QWidget* parent = nullptr);

  // Raises the picture loader's error and then keeps the picture it had.
  void LoadFromFile(const std::filesystem::path& file);
  void setStoredPicture(const QString& name);
  // A copy of a picture, with where it came from.
  void Assign(const pictures::Picture& picture);
  void AssignPicture(const PictureBox& other) { Assign(other.content_); }
  void ClearPicture();

  const pictures::Picture& content() const { return content_; }
  const QImage& picture() const;
  // The file the picture came from; empty for a stored picture or none.
  const std::filesystem::path& sourceFile() const { return content_.file; }
  // The name of the stored picture it shows; empty for a file or none.
  QString storedPictureName() const { return content_.storedName; }

  bool center() const { return center_; }
  void setCenter(bool on);
  bool transparent() const { return transparent_; }
  void setTransparent(bool on);
  bool autoSize() const { return autoSize_; }
  void setAutoSize(bool on);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Refresh();
  // A stored picture is decoded when it is first drawn or asked for, so that frames that are not
  // on screen cost nothing at start.
  void Decode() const;

  mutable pictures::Picture content_;
  mutable QImage drawn_;  // the picture as painted: with the transparent colour left out when asked
  mutable bool pending_ = false;
  bool center_ = false;
  bool transparent_ = false;
  bool autoSize_ = false;
};
