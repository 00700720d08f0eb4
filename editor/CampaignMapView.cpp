/*
 * Shows the campaign map at its natural size and turns mouse clicks into signals. Show replaces
 * the stored picture; painting and both mouse handlers read that same picture, so a position in
 * the widget serves as a point of the picture unconverted.
 */
#include "editor/CampaignMapView.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/ErrorBoundary.h"

CampaignMapView::CampaignMapView(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
}

void CampaignMapView::Show(campaign_map::Graph graph) {
  picture_ = campaign_map::LayOut(std::move(graph), font());
  // At least one pixel each way: bounds of 0 by 0 give a widget of 1 by 1.
  setFixedSize(picture_.placement.bounds.size().toSize().expandedTo(QSize(1, 1)));
  update();
}

void CampaignMapView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  campaign_map::Paint(painter, picture_);
}

void CampaignMapView::mousePressEvent(QMouseEvent* event) {
  Guarded([&] {
    if (const auto edge = picture_.JumpAt(event->position())) {
      const campaign_map::Edge& jump = picture_.graph.edges[*edge];
      Q_EMIT JumpClicked(jump.from, jump.row);
    }
  });
}

void CampaignMapView::mouseDoubleClickEvent(QMouseEvent* event) {
  Guarded([&] {
    if (const auto node = picture_.NodeAt(event->position())) {
      if (!picture_.graph.nodes[*node].missing) {
        Q_EMIT ModuleDoubleClicked(picture_.graph.nodes[*node].name);
      }
    }
  });
}
