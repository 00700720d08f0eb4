#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class QWindow;

// Input as a person gives it: mouse and key events handed to the window system's queue of the
// top-level window, which delivers them as the desktop would, through a graphics view and its
// scene to the widgets it shows, to whatever is under the pointer or has the focus.
namespace window_input {

// Where the window system puts the pointer to reach a point of a widget.
struct Aim {
  QWindow* window = nullptr;
  QPoint point;  // in the window
  // Why a person could not reach the point: "hidden" (not shown, or outside its window) or
  // "covered" (another control is there); empty when the pointer gets there.
  QString refusal;
};

// The point Point of Target, mapped through the windows and the graphics views that show it.
Aim AimAt(QWidget* target, QPoint point);

void Move(const Aim& aim);
void Click(const Aim& aim, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void DoubleClick(const Aim& aim);

// Presses and releases Key, typing Text, with Modifiers held, on the window that has the keyboard
// focus; false when no window has it.
bool Type(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace window_input
