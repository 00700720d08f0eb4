#pragma once

#include <QWidget>
#include <string>

#include "editor/CampaignMapPicture.h"

// The campaign map on screen, at its own size (the window puts it in a scroll area): a double
// click on a module's box opens the module, a click on a jump's label opens the jumping module at
// that line.
class CampaignMapView : public QWidget {
  Q_OBJECT

 public:
  explicit CampaignMapView(QWidget* parent = nullptr);

  void Show(campaign_map::Graph graph);
  const campaign_map::Picture& picture() const { return picture_; }

 Q_SIGNALS:
  // Names in cp1251; the row is the jumping line's in its module.
  void ModuleDoubleClicked(const std::string& name);
  void JumpClicked(const std::string& module, int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  campaign_map::Picture picture_;
};
