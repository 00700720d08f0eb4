// Draws the pictures that the forms and the demo folder carry, and the application's icon, so
// that none comes from elsewhere: skaz-art REPOSITORY writes them into forms/pictures, demo/ and
// data/icons of the repository.
#include <QBrush>
#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

const QRgb kDarkBrown = qRgb(66, 49, 24);
const QRgb kDarkBrownLight = qRgb(74, 49, 24);
const QRgb kGold = qRgb(165, 140, 66);
const QRgb kGoldLight = qRgb(173, 140, 66);

// A small fixed pattern of lighter pixels, so that the gilding is not flat; the same every run.
bool Speckled(int position, int line) {
  return (position * 7 + line * 3) % 11 == 0;
}

QRgb BorderPixel(int line, int position) {
  const bool speckle = Speckled(position, line);
  if (line == 1) return speckle ? kGoldLight : kGold;
  if (line == 2 && speckle) return kDarkBrownLight;
  return kDarkBrown;
}

// Three lines across the strip: dark brown, gold, dark brown.
QImage BorderStrip(int length, bool vertical) {
  QImage strip(vertical ? 3 : length, vertical ? length : 3, QImage::Format_RGB888);
  for (int position = 0; position < length; ++position) {
    for (int line = 0; line < 3; ++line) {
      strip.setPixel(vertical ? line : position, vertical ? position : line,
                     BorderPixel(line, position));
    }
  }
  return strip;
}

// Smooth value noise from a fixed lattice, so that every run draws the same marble.
double Lattice(int x, int y, unsigned seed) {
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double Noise(double x, double y, unsigned seed) {
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const double fx = x - x0;
  const double fy = y - y0;
  const auto smooth = [](double t) { return t * t * (3 - 2 * t); };
  const double top =
      Lattice(x0, y0, seed) + smooth(fx) * (Lattice(x0 + 1, y0, seed) - Lattice(x0, y0, seed));
  const double bottom = Lattice(x0, y0 + 1, seed) +
                        smooth(fx) * (Lattice(x0 + 1, y0 + 1, seed) - Lattice(x0, y0 + 1, seed));
  return top + smooth(fy) * (bottom - top);
}

// Dark red marble: a base of deep red crossed by lighter veins.
QImage Marble(int width, int height, unsigned seed) {
  QImage marble(width, height, QImage::Format_RGB888);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double turbulence = 0;
      for (int octave = 0; octave < 4; ++octave) {
        const double scale = 12.0 / (1 << octave);
        turbulence += Noise(x / scale, y / scale, seed + octave) / (1 << octave);
      }
      const double vein =
          std::pow(std::abs(std::sin((x + y * 0.6) / 9.0 + turbulence * 3.0)), 0.35);
      const double light = 0.35 + 0.65 * (1.0 - vein);
      marble.setPixel(x, y,
                      qRgb(static_cast<int>(60 + 90 * light), static_cast<int>(8 + 22 * light),
                           static_cast<int>(10 + 20 * light)));
    }
  }
  return marble;
}

// A slot: the marble inside a darker rim, so that the cells of a grid stand apart.
QImage SlotTile() {
  QImage tile = Marble(50, 50, 7);
  QPainter painter(&tile);
  painter.setPen(QColor(40, 6, 6));
  painter.drawRect(0, 0, 49, 49);
  painter.setPen(QColor(150, 60, 40));
  painter.drawLine(1, 1, 48, 1);
  painter.drawLine(1, 1, 1, 48);
  return tile;
}

QImage Separator() {
  QImage line(300, 2, QImage::Format_RGB888);
  for (int x = 0; x < 300; ++x) {
    line.setPixel(x, 0, BorderPixel(1, x));
    line.setPixel(x, 1, qRgb(120, 92, 40));
  }
  return line;
}

// A portrait: a hooded figure against a dusky sky, told apart by the Tint of the hood and cloak
// and the Skin of the face.
QImage Portrait(QColor tint, unsigned seed, QColor skin = QColor(214, 186, 160)) {
  QImage portrait(128, 200, QImage::Format_RGB888);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 128; ++x) {
      const double mist = Noise(x / 16.0, y / 16.0, seed) * 0.3;
      const double depth = y / 200.0;
      portrait.setPixel(x, y,
                        qRgb(static_cast<int>(30 + 60 * (1 - depth) + 40 * mist),
                             static_cast<int>(25 + 40 * (1 - depth) + 30 * mist),
                             static_cast<int>(45 + 70 * (1 - depth) + 40 * mist)));
    }
  }
  QPainter painter(&portrait);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(tint.darker(250));
  QPainterPath cloak;
  cloak.moveTo(14, 200);
  cloak.cubicTo(18, 140, 34, 118, 64, 112);
  cloak.cubicTo(94, 118, 110, 140, 114, 200);
  cloak.closeSubpath();
  painter.drawPath(cloak);
  painter.setBrush(tint.darker(180));
  painter.drawEllipse(QPointF(64, 82), 30, 38);
  painter.setBrush(skin);
  painter.drawEllipse(QPointF(64, 88), 17, 22);
  painter.setBrush(QColor(40, 30, 30));
  painter.drawEllipse(QPointF(57, 86), 2.5, 2);
  painter.drawEllipse(QPointF(71, 86), 2.5, 2);
  painter.setBrush(QColor(Qt::transparent));
  painter.setPen(QPen(QColor(165, 140, 66), 2));
  painter.drawLine(QPointF(48, 150), QPointF(80, 150));
  return portrait;
}

// An encounter scene, 128 x 200 like a portrait: a sky, a ground, and the Draw of what the hero
// meets.
QImage Scene(QColor sky, QColor ground, unsigned seed, void (*draw)(QPainter&)) {
  QImage scene(128, 200, QImage::Format_RGB888);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 128; ++x) {
      const double grain = Noise(x / 10.0, y / 10.0, seed) * 0.25;
      const QColor base = y < 120 ? sky.lighter(100 + (120 - y) / 3) : ground;
      scene.setPixel(x, y,
                     qRgb(std::min(255, static_cast<int>(base.red() * (0.85 + grain))),
                          std::min(255, static_cast<int>(base.green() * (0.85 + grain))),
                          std::min(255, static_cast<int>(base.blue() * (0.85 + grain)))));
    }
  }
  QPainter painter(&scene);
  painter.setRenderHint(QPainter::Antialiasing);
  draw(painter);
  return scene;
}

void DrawTrees(QPainter& painter) {
  for (int tree = 0; tree < 5; ++tree) {
    const double x = 10 + tree * 27;
    const double height = 70 + (tree * 37) % 40;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(50, 35, 25));
    painter.drawRect(QRectF(x - 3, 140 - 20, 6, 30));
    painter.setBrush(QColor(20, 60 + tree * 8, 30));
    QPolygonF crown;
    crown << QPointF(x, 140 - height) << QPointF(x + 16, 125) << QPointF(x - 16, 125);
    painter.drawPolygon(crown);
  }
}

void DrawRoad(QPainter& painter) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(140, 120, 90));
  QPolygonF road;
  road << QPointF(58, 120) << QPointF(70, 120) << QPointF(118, 200) << QPointF(10, 200);
  painter.drawPolygon(road);
  painter.setBrush(QColor(90, 80, 70));
  painter.drawRect(QRectF(96, 96, 4, 30));
  painter.drawRect(QRectF(88, 100, 20, 6));
}

void DrawCoins(QPainter& painter) {
  for (int coin = 0; coin < 9; ++coin) {
    const int row = coin / 3;  // three rows of three, each a little further back
    const int column = coin % 3;
    const QPointF centre(34 + column * 28 + row * 6, 168 - row * 12);
    painter.setPen(QPen(QColor(120, 90, 20), 2));
    painter.setBrush(QColor(230, 190, 70));
    painter.drawEllipse(centre, 14, 8);
  }
}

void DrawGems(QPainter& painter) {
  const QPointF gems[] = {{40, 160}, {64, 150}, {88, 165}, {60, 178}};
  for (const QPointF& gem : gems) {
    QPolygonF shape;
    shape << gem + QPointF(0, -14) << gem + QPointF(11, -3) << gem + QPointF(0, 14)
          << gem + QPointF(-11, -3);
    painter.setPen(QPen(QColor(90, 0, 20), 2));
    painter.setBrush(QColor(215, 25, 65));
    painter.drawPolygon(shape);
  }
}

void DrawChest(QPainter& painter) {
  painter.setPen(QPen(QColor(50, 30, 10), 2));
  painter.setBrush(QColor(120, 70, 30));
  painter.drawRect(QRectF(24, 140, 80, 44));
  painter.drawChord(QRectF(24, 118, 80, 44), 0, 180 * 16);
  painter.setBrush(QColor(200, 170, 60));
  painter.drawRect(QRectF(58, 150, 12, 14));
}

// The item pictures: a plain background that the empty item leaves out when it is drawn
// transparently, and coins or gems on it.
constexpr QRgb kItemBackground = qRgb(255, 0, 255);

QImage ItemPicture(int kind) {
  QImage item(48, 48, QImage::Format_RGB888);
  item.fill(kind == 0 ? kItemBackground : qRgb(52, 10, 12));
  QPainter painter(&item);
  painter.setRenderHint(QPainter::Antialiasing);
  if (kind == 1) {
    for (int coin = 0; coin < 4; ++coin) {
      const QPointF centre(14 + coin * 6, 34 - coin * 6);
      painter.setPen(QPen(QColor(120, 90, 20), 1.5));
      painter.setBrush(QColor(222, 180, 60));
      painter.drawEllipse(centre, 10, 7);
    }
  } else if (kind == 2) {
    const QPointF gems[] = {{16, 30}, {30, 22}, {30, 36}};
    for (const QPointF& gem : gems) {
      QPolygonF shape;
      shape << gem + QPointF(0, -9) << gem + QPointF(8, -2) << gem + QPointF(0, 9)
            << gem + QPointF(-8, -2);
      painter.setPen(QPen(QColor(90, 0, 20), 1.5));
      painter.setBrush(QColor(210, 20, 60));
      painter.drawPolygon(shape);
    }
  }
  return item;
}

// The tool-bar pictures, for a desktop whose icon theme lacks them. Each is drawn on a 16 x 16
// grid at four times the size and averaged down, so that edges on the grid stay sharp and slopes
// come out smooth. Outlines are one grid unit wide and run along half units, where they cover
// whole pixels.
constexpr int kIconSize = 16;
constexpr int kIconScale = 4;

// A fill that is lighter at the top, the same for every picture so that they look alike.
QBrush Shaded(QColor colour, double top, double bottom) {
  QLinearGradient gradient(0, top, 0, bottom);
  gradient.setColorAt(0, colour.lighter(125));
  gradient.setColorAt(1, colour);
  return gradient;
}

QPen Outline(QColor colour) {
  return QPen(colour, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

QImage Icon(void (*draw)(QPainter&)) {
  QImage canvas(kIconSize * kIconScale, kIconSize * kIconScale,
                QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  {
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kIconScale, kIconScale);
    draw(painter);
  }
  return canvas.scaled(kIconSize, kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_ARGB32);
}

const QColor kPaper(250, 250, 247);
const QColor kPaperEdge(120, 120, 120);
const QColor kGreen(70, 170, 50);
const QColor kGreenEdge(35, 100, 25);
const QColor kBlue(55, 110, 200);
const QColor kBlueEdge(25, 60, 130);

// A sheet with its top right corner folded down, Width units wide from Left.
void DrawSheet(QPainter& painter, double left, double width, bool written) {
  const double right = left + width;
  QPainterPath sheet;
  sheet.moveTo(left, 1.5);
  sheet.lineTo(right - 3, 1.5);
  sheet.lineTo(right, 4.5);
  sheet.lineTo(right, 14.5);
  sheet.lineTo(left, 14.5);
  sheet.closeSubpath();
  painter.setPen(Outline(kPaperEdge));
  painter.setBrush(kPaper);
  painter.drawPath(sheet);
  QPolygonF fold;
  fold << QPointF(right - 3, 1.5) << QPointF(right - 3, 4.5) << QPointF(right, 4.5);
  // A mitre at the fold's sharp corners would stick out past the sheet.
  painter.setPen(QPen(kPaperEdge, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  painter.setBrush(QColor(215, 215, 210));
  painter.drawPolygon(fold);
  if (!written) return;
  painter.setPen(QPen(QColor(160, 160, 165), 1, Qt::SolidLine, Qt::FlatCap));
  for (double line = 6.5; line < 13; line += 2) {
    painter.drawLine(QPointF(left + 2, line), QPointF(right - 2, line));
  }
}

// A pencil lying from its Tip to its Back end, three units thick.
void DrawPencil(QPainter& painter, QPointF tip, QPointF back) {
  const QPointF along = back - tip;
  const double length = std::hypot(along.x(), along.y());
  const QPointF d = along / length;
  const QPointF n(-d.y(), d.x());
  const double half = 1.5;
  const QPointF wood = tip + d * 3.0;
  const QPointF lead = tip + d * 1.2;
  const QPointF band = back - d * 2.0;
  painter.setPen(QPen(QColor(80, 55, 20), 0.75, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  QPolygonF body;
  body << wood + n * half << band + n * half << band - n * half << wood - n * half;
  painter.setBrush(QColor(245, 190, 40));
  painter.drawPolygon(body);
  QPolygonF end;
  end << band + n * half << back + n * half << back - n * half << band - n * half;
  painter.setBrush(QColor(225, 120, 120));
  painter.drawPolygon(end);
  QPolygonF point;
  point << tip << wood + n * half << wood - n * half;
  painter.setBrush(QColor(240, 210, 165));
  painter.drawPolygon(point);
  QPolygonF graphite;
  graphite << tip << lead + n * (half * 0.4) << lead - n * (half * 0.4);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(60, 60, 60));
  painter.drawPolygon(graphite);
}

void DrawDisk(QPainter& painter) {
  QPainterPath disk;
  disk.moveTo(1.5, 1.5);
  disk.lineTo(12.5, 1.5);
  disk.lineTo(14.5, 3.5);
  disk.lineTo(14.5, 14.5);
  disk.lineTo(1.5, 14.5);
  disk.closeSubpath();
  painter.setPen(Outline(QColor(25, 45, 95)));
  painter.setBrush(Shaded(QColor(55, 95, 170), 1, 15));
  painter.drawPath(disk);
  // The metal shutter at the top, with the window onto the disk.
  painter.setPen(Outline(QColor(90, 95, 105)));
  painter.setBrush(Shaded(QColor(200, 205, 212), 1, 7));
  painter.drawRect(QRectF(4.5, 1.5, 7, 5));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(45, 50, 60));
  painter.drawRect(QRectF(9, 2.5, 1.5, 3));
  // The label.
  painter.setPen(Outline(QColor(150, 150, 150)));
  painter.setBrush(kPaper);
  painter.drawRect(QRectF(3.5, 8.5, 9, 6));
  painter.setPen(QPen(QColor(170, 170, 175), 1, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(QPointF(5, 10.5), QPointF(11, 10.5));
  painter.drawLine(QPointF(5, 12.5), QPointF(11, 12.5));
}

void DrawNewIcon(QPainter& painter) {
  DrawSheet(painter, 3.5, 9, false);
}

void DrawOpenIcon(QPainter& painter) {
  const QColor edge(135, 95, 25);
  QPainterPath back;
  back.moveTo(1.5, 13.5);
  back.lineTo(1.5, 2.5);
  back.lineTo(5.5, 2.5);
  back.lineTo(7, 4.5);
  back.lineTo(12.5, 4.5);
  back.lineTo(12.5, 13.5);
  back.closeSubpath();
  painter.setPen(Outline(edge));
  painter.setBrush(Shaded(QColor(200, 150, 55), 2, 14));
  painter.drawPath(back);
  painter.setPen(Outline(kPaperEdge));
  painter.setBrush(kPaper);
  painter.drawRect(QRectF(3.5, 5.5, 7, 4));
  QPolygonF front;
  front << QPointF(1.5, 13.5) << QPointF(4.5, 7.5) << QPointF(15.5, 7.5) << QPointF(12.5, 13.5);
  painter.setPen(QPen(edge, 1, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
  painter.setBrush(Shaded(QColor(235, 185, 75), 7, 14));
  painter.drawPolygon(front);
}

void DrawSaveAsIcon(QPainter& painter) {
  DrawDisk(painter);
  DrawPencil(painter, QPointF(8.5, 14.8), QPointF(15.2, 8.1));
}

void DrawAddIcon(QPainter& painter) {
  QPolygonF plus;
  plus << QPointF(5.5, 1.5) << QPointF(10.5, 1.5) << QPointF(10.5, 5.5) << QPointF(14.5, 5.5)
       << QPointF(14.5, 10.5) << QPointF(10.5, 10.5) << QPointF(10.5, 14.5) << QPointF(5.5, 14.5)
       << QPointF(5.5, 10.5) << QPointF(1.5, 10.5) << QPointF(1.5, 5.5) << QPointF(5.5, 5.5);
  painter.setPen(Outline(kGreenEdge));
  painter.setBrush(Shaded(kGreen, 1, 15));
  painter.drawPolygon(plus);
}

// A green plus of arms Half wide around Centre, Reach long from it.
void DrawPlus(QPainter& painter, QPointF centre, double reach, double half) {
  const double x = centre.x();
  const double y = centre.y();
  QPolygonF plus;
  plus << QPointF(x - half, y - reach) << QPointF(x + half, y - reach)
       << QPointF(x + half, y - half) << QPointF(x + reach, y - half)
       << QPointF(x + reach, y + half) << QPointF(x + half, y + half)
       << QPointF(x + half, y + reach) << QPointF(x - half, y + reach)
       << QPointF(x - half, y + half) << QPointF(x - reach, y + half)
       << QPointF(x - reach, y - half) << QPointF(x - half, y - half);
  painter.setPen(Outline(kGreenEdge));
  painter.setBrush(Shaded(kGreen, y - reach, y + reach));
  painter.drawPolygon(plus);
}

// One row of a table, from Top, as wide as the picture.
void DrawRow(QPainter& painter, double top, QColor fill) {
  painter.setPen(Outline(kPaperEdge));
  painter.setBrush(fill);
  painter.drawRect(QRectF(1.5, top, 13, 3));
  painter.drawLine(QPointF(5.5, top), QPointF(5.5, top + 3));
}

void DrawInsertRowIcon(QPainter& painter) {
  DrawRow(painter, 8.5, QColor(200, 225, 190));
  DrawRow(painter, 11.5, kPaper);
  DrawPlus(painter, QPointF(8, 4), 3.5, 1.5);
}

void DrawDeleteIcon(QPainter& painter) {
  DrawSheet(painter, 2.5, 10, true);
  painter.setPen(QPen(QColor(120, 20, 15), 4, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(8, 8), QPointF(14, 14));
  painter.drawLine(QPointF(14, 8), QPointF(8, 14));
  painter.setPen(QPen(QColor(220, 55, 40), 2, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(8, 8), QPointF(14, 14));
  painter.drawLine(QPointF(14, 8), QPointF(8, 14));
}

// A blue arrow pointing up, or, turned over, down.
void DrawStraightArrow(QPainter& painter, bool down) {
  if (down) {
    painter.translate(0, 16);
    painter.scale(1, -1);
  }
  QPolygonF arrow;
  arrow << QPointF(8, 1.5) << QPointF(14.5, 8) << QPointF(10.5, 8) << QPointF(10.5, 14.5)
        << QPointF(5.5, 14.5) << QPointF(5.5, 8) << QPointF(1.5, 8);
  painter.setPen(QPen(kBlueEdge, 1, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
  painter.setBrush(Shaded(kBlue, 1, 15));
  painter.drawPolygon(arrow);
}

void DrawUpIcon(QPainter& painter) {
  DrawStraightArrow(painter, false);
}

void DrawDownIcon(QPainter& painter) {
  DrawStraightArrow(painter, true);
}

// Two sheets, the second before and below the first.
void DrawCopyIcon(QPainter& painter) {
  painter.save();
  painter.translate(-1, -1);
  painter.scale(0.75, 0.75);
  DrawSheet(painter, 1.5, 11, true);
  painter.restore();
  painter.save();
  painter.translate(4, 4);
  painter.scale(0.75, 0.75);
  DrawSheet(painter, 1.5, 11, true);
  painter.restore();
}

void DrawDuplicateIcon(QPainter& painter) {
  DrawRow(painter, 1.5, kPaper);
  DrawRow(painter, 5.5, QColor(200, 225, 190));
  DrawPlus(painter, QPointF(11, 11.5), 3, 1.25);
}

void DrawCutIcon(QPainter& painter) {
  const QPen steel(QColor(90, 95, 105), 1.5, Qt::SolidLine, Qt::RoundCap);
  painter.setPen(steel);
  painter.drawLine(QPointF(5, 1.5), QPointF(10.5, 10));
  painter.drawLine(QPointF(11, 1.5), QPointF(5.5, 10));
  painter.setPen(QPen(QColor(150, 30, 25), 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QPointF(4.5, 12), 2.5, 2.5);
  painter.drawEllipse(QPointF(11.5, 12), 2.5, 2.5);
}

void DrawPasteIcon(QPainter& painter) {
  painter.setPen(Outline(QColor(95, 60, 25)));
  painter.setBrush(Shaded(QColor(185, 130, 70), 2, 15));
  painter.drawRoundedRect(QRectF(1.5, 2.5, 11, 12), 1, 1);
  painter.setPen(Outline(QColor(90, 95, 105)));
  painter.setBrush(Shaded(QColor(200, 205, 212), 1, 4));
  painter.drawRect(QRectF(4.5, 1.5, 5, 3));
  painter.save();
  painter.translate(6, 5);
  painter.scale(0.6, 0.65);
  DrawSheet(painter, 1.5, 13, true);
  painter.restore();
}

// A blue arrow turning back to the left, or, mirrored, on to the right.
void DrawTurnArrow(QPainter& painter, bool mirrored) {
  if (mirrored) {
    painter.translate(16, 0);
    painter.scale(-1, 1);
  }
  QPainterPath bend;
  bend.moveTo(13, 14);
  bend.cubicTo(15, 7, 10.5, 3.5, 6, 6);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kBlueEdge, 4, Qt::SolidLine, Qt::RoundCap));
  painter.drawPath(bend);
  painter.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap));
  painter.drawPath(bend);
  QPolygonF head;
  head << QPointF(1.5, 8) << QPointF(7, 1.5) << QPointF(9, 10.5);
  painter.setPen(QPen(kBlueEdge, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(kBlue);
  painter.drawPolygon(head);
}

void DrawUndoIcon(QPainter& painter) {
  DrawTurnArrow(painter, false);
}

void DrawRedoIcon(QPainter& painter) {
  DrawTurnArrow(painter, true);
}

void DrawEditIcon(QPainter& painter) {
  DrawSheet(painter, 1.5, 10, true);
  DrawPencil(painter, QPointF(5, 13.5), QPointF(15, 3.5));
}

void DrawPlayIcon(QPainter& painter) {
  QPolygonF triangle;
  triangle << QPointF(3.5, 1.5) << QPointF(14.5, 8) << QPointF(3.5, 14.5);
  painter.setPen(QPen(kGreenEdge, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Shaded(kGreen, 1, 15));
  painter.drawPolygon(triangle);
}

void DrawBlueDisc(QPainter& painter) {
  painter.setPen(Outline(kBlueEdge));
  QRadialGradient light(QPointF(6, 5), 9);
  light.setColorAt(0, kBlue.lighter(150));
  light.setColorAt(1, kBlue);
  painter.setBrush(light);
  painter.drawEllipse(QPointF(8, 8), 6.5, 6.5);
}

void DrawHelpIcon(QPainter& painter) {
  DrawBlueDisc(painter);
  QPainterPath hook;
  hook.arcMoveTo(QRectF(5.8, 3.6, 4.4, 4.4), 160);
  hook.arcTo(QRectF(5.8, 3.6, 4.4, 4.4), 160, -230);
  hook.quadTo(QPointF(8, 8.3), QPointF(8, 9.6));
  painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(hook);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawEllipse(QPointF(8, 11.9), 1.1, 1.1);
}

void DrawAboutIcon(QPainter& painter) {
  DrawBlueDisc(painter);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawEllipse(QPointF(8, 4.9), 1.15, 1.15);
  painter.drawRect(QRectF(7, 7, 2, 5.5));
}

// A written sheet with a green tick over it: the checks.
void DrawCheckIcon(QPainter& painter) {
  DrawSheet(painter, 1.5, 10, true);
  QPainterPath tick;
  tick.moveTo(5, 9.5);
  tick.lineTo(8.5, 13);
  tick.lineTo(15, 4.5);
  painter.setPen(QPen(kGreenEdge, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(tick);
  painter.setPen(QPen(kGreen, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(tick);
}

// A sheet of fields, each with its value: the module's properties.
void DrawPropertiesIcon(QPainter& painter) {
  DrawSheet(painter, 2.5, 11, false);
  for (double top = 5.5; top < 13; top += 3) {
    painter.setPen(Outline(kBlueEdge));
    painter.setBrush(Shaded(kBlue, top, top + 2));
    painter.drawRect(QRectF(4.5, top, 2, 2));
    painter.setPen(QPen(QColor(160, 160, 165), 1, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(8, top + 1), QPointF(11.5, top + 1));
  }
}

void DrawExitIcon(QPainter& painter) {
  painter.setPen(Outline(QColor(120, 20, 15)));
  painter.setBrush(Shaded(QColor(205, 45, 35), 1, 15));
  painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
  painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(5, 5), QPointF(11, 11));
  painter.drawLine(QPointF(11, 5), QPointF(5, 11));
}

// The application's icon, on a 256-unit square: a dark forest under a gold moon, rising from an
// open book, inside the game window's dark brown and gold.
constexpr int kAppIconUnits = 256;

void DrawFir(QPainter& painter, double x, double base, double height, double width) {
  // The right side from the top down: each tier ends in a branch tip and steps back in under it,
  // as a fir's branches do; the left side mirrors it on the way back up.
  constexpr int kTiers = 3;
  std::vector<QPointF> right;
  for (int tier = 1; tier <= kTiers; ++tier) {
    const double y = base - height + height * tier / kTiers;
    const double half = width / 2 * tier / kTiers;
    right.emplace_back(half, y);
    right.emplace_back(half * 0.45, y - height * 0.06);
  }
  QPolygonF fir;
  fir << QPointF(x, base - height);
  for (const QPointF& point : right) fir << QPointF(x + point.x(), point.y());
  for (auto point = right.rbegin(); point != right.rend(); ++point) {
    fir << QPointF(x - point->x(), point->y());
  }
  painter.drawPolygon(fir);
}

QPainterPath BookPage(double edge, double spine) {
  QPainterPath page;
  page.moveTo(spine, 170);
  page.cubicTo(spine + (edge - spine) * 0.35, 150, spine + (edge - spine) * 0.7, 148, edge, 156);
  page.lineTo(edge, 206);
  page.cubicTo(spine + (edge - spine) * 0.7, 198, spine + (edge - spine) * 0.35, 200, spine, 218);
  page.closeSubpath();
  return page;
}

void DrawAppIcon(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor gold(kGold);
  // The dusk behind the trees glows towards the book, so that the dark firs stand out.
  QLinearGradient dusk(0, 20, 0, 200);
  dusk.setColorAt(0, QColor(kDarkBrown).darker(160));
  dusk.setColorAt(0.6, QColor(kDarkBrown));
  dusk.setColorAt(1, QColor(150, 96, 40));
  painter.setPen(QPen(gold, 8));
  painter.setBrush(dusk);
  painter.drawRoundedRect(QRectF(12, 12, 232, 232), 36, 36);

  QPainterPath moon;
  moon.addEllipse(QPointF(182, 64), 24, 24);
  QPainterPath shadow;
  shadow.addEllipse(QPointF(170, 56), 21, 21);
  painter.setPen(Qt::NoPen);
  painter.setBrush(gold.lighter(130));
  painter.drawPath(moon.subtracted(shadow));

  painter.setBrush(QColor(24, 30, 18));
  DrawFir(painter, 76, 168, 92, 60);
  DrawFir(painter, 184, 168, 84, 56);
  DrawFir(painter, 128, 170, 136, 84);

  // The covers show as a gold rim under the pages.
  painter.setPen(QPen(QColor(kDarkBrown), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(gold);
  painter.drawPath(BookPage(32, 128).translated(0, 10));
  painter.drawPath(BookPage(224, 128).translated(0, 10));
  painter.setBrush(QColor(236, 218, 170));
  painter.drawPath(BookPage(38, 128));
  painter.drawPath(BookPage(218, 128));
  painter.setPen(QPen(gold.darker(130), 3, Qt::SolidLine, Qt::RoundCap));
  for (int line = 0; line < 3; ++line) {
    const double y = 176 + line * 10;
    painter.drawLine(QPointF(58, y), QPointF(110, y + 4));
    painter.drawLine(QPointF(146, y + 4), QPointF(198, y));
  }
}

QImage AppIcon(int size) {
  QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  {
    QPainter painter(&icon);
    painter.scale(static_cast<double>(size) / kAppIconUnits,
                  static_cast<double>(size) / kAppIconUnits);
    DrawAppIcon(painter);
  }
  return icon.convertToFormat(QImage::Format_ARGB32);
}

// The same drawing as vectors. The generator writes only what it is given and the drawing, no
// date, so the file is the same every run.
bool SaveAppIconSvg(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  QSvgGenerator svg;
  svg.setFileName(QString::fromStdString(file.string()));
  svg.setSize(QSize(kAppIconUnits, kAppIconUnits));
  svg.setViewBox(QRect(0, 0, kAppIconUnits, kAppIconUnits));
  svg.setTitle(QStringLiteral("Skaz"));
  svg.setDescription(QStringLiteral("The icon of Skaz: a dark forest rising from an open book"));
  QPainter painter;
  if (painter.begin(&svg)) {
    // The generator writes the painter's font on every group, and a font without a size as -1,
    // which readers refuse; the icon has no text, so any sized font does.
    painter.setFont(QFont(QStringLiteral("sans-serif"), 12));
    DrawAppIcon(painter);
    if (painter.end()) return true;
  }
  std::fprintf(stderr, "skaz-art: cannot write %s\n", file.c_str());
  return false;
}

// The format follows the file's extension, as the program reads it.
const char* FormatOf(const std::filesystem::path& file) {
  if (file.extension() == ".bmp") return "BMP";
  if (file.extension() == ".png") return "PNG";
  return "JPG";
}

bool Save(const QImage& picture, const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  if (picture.save(QString::fromStdString(file.string()), FormatOf(file))) return true;
  std::fprintf(stderr, "skaz-art: cannot write %s\n", file.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skaz-art REPOSITORY\n");
    return 2;
  }
  QCoreApplication application(argc, argv);
  const std::filesystem::path root = argv[1];
  const std::filesystem::path forms = root / "forms" / "pictures";
  const std::filesystem::path icons = forms / "icons";
  const std::filesystem::path demo = root / "demo" / "images";
  // The desktop finds the application's icon by its name in the hicolor theme's folder of a size.
  const auto appIcon = [&root](const char* size, const char* extension) {
    return root / "data" / "icons" / "hicolor" / size / "apps" /
           (std::string("org.skaz.skaz") + extension);
  };
  const std::vector<std::pair<QImage, std::filesystem::path>> pictures = {
      {BorderStrip(699, true), forms / "border_vertical.bmp"},
      {BorderStrip(1000, false), forms / "border_horizontal.bmp"},
      {SlotTile(), forms / "slot_tile.bmp"},
      {Separator(), forms / "separator.bmp"},
      {Marble(175, 198, 11), forms / "texture.bmp"},
      {Portrait(QColor(90, 110, 160), 3), forms / "equipment_portrait.jpg"},
      {Portrait(QColor(150, 90, 60), 5), forms / "hero_portrait.jpg"},
      {Portrait(QColor(70, 50, 110), 17, QColor(150, 140, 175)),
       demo / "races" / "darkelf" / "female" / "1.jpg"},
      {Portrait(QColor(120, 125, 135), 21), demo / "npc" / "guard.jpg"},
      {Portrait(QColor(150, 140, 120), 23, QColor(225, 200, 175)), demo / "npc" / "miller.jpg"},
      {Portrait(QColor(40, 70, 45), 29, QColor(190, 200, 170)), demo / "npc" / "witch.jpg"},
      {Portrait(QColor(130, 40, 40), 31), demo / "npc" / "elder.jpg"},
      {Scene(QColor(60, 80, 70), QColor(30, 50, 30), 41, DrawTrees), demo / "add" / "forest.jpg"},
      {Scene(QColor(110, 120, 150), QColor(70, 90, 50), 43, DrawRoad), demo / "add" / "road.jpg"},
      {Scene(QColor(50, 40, 40), QColor(60, 45, 30), 47, DrawCoins), demo / "add" / "findgold.jpg"},
      {Scene(QColor(40, 40, 60), QColor(50, 40, 50), 53, DrawGems), demo / "add" / "findruby.jpg"},
      {Scene(QColor(50, 60, 50), QColor(60, 50, 30), 59, DrawChest), demo / "add" / "chest.jpg"},
      {ItemPicture(0), demo / "items" / "0.bmp"},
      {ItemPicture(1), demo / "items" / "1.bmp"},
      {ItemPicture(2), demo / "items" / "2.bmp"},
      {Icon(DrawNewIcon), icons / "document-new.png"},
      {Icon(DrawOpenIcon), icons / "document-open.png"},
      {Icon(DrawDisk), icons / "document-save.png"},
      {Icon(DrawSaveAsIcon), icons / "document-save-as.png"},
      {Icon(DrawAddIcon), icons / "list-add.png"},
      {Icon(DrawEditIcon), icons / "document-edit.png"},
      {Icon(DrawUndoIcon), icons / "edit-undo.png"},
      {Icon(DrawRedoIcon), icons / "edit-redo.png"},
      {Icon(DrawPlayIcon), icons / "media-playback-start.png"},
      {Icon(DrawHelpIcon), icons / "help-contents.png"},
      {Icon(DrawAboutIcon), icons / "help-about.png"},
      {Icon(DrawCheckIcon), icons / "tools-check-spelling.png"},
      {Icon(DrawPropertiesIcon), icons / "document-properties.png"},
      {Icon(DrawExitIcon), icons / "application-exit.png"},
      {Icon(DrawInsertRowIcon), icons / "edit-table-insert-row-above.png"},
      {Icon(DrawDeleteIcon), icons / "edit-delete.png"},
      {Icon(DrawUpIcon), icons / "go-up.png"},
      {Icon(DrawDownIcon), icons / "go-down.png"},
      {Icon(DrawDuplicateIcon), icons / "edit-duplicate.png"},
      {Icon(DrawCopyIcon), icons / "edit-copy.png"},
      {Icon(DrawCutIcon), icons / "edit-cut.png"},
      {Icon(DrawPasteIcon), icons / "edit-paste.png"},
      {AppIcon(48), appIcon("48x48", ".png")},
      {AppIcon(256), appIcon("256x256", ".png")},
  };
  bool ok = SaveAppIconSvg(appIcon("scalable", ".svg"));
  for (const auto& [picture, file] : pictures) {
    ok = Save(picture, file) && ok;
  }
  return ok ? 0 : 1;
}
