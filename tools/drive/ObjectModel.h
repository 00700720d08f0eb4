#pragma once

#include <QAction>
#include <QObject>
#include <QVariant>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

// How the driver names what the program shows: a window or frame by its object name (or
// "Application"), then components and fields by their names, then a property; arrays and records
// with brackets: frmCMain.Image1.Picture, frmCMain.Screen, frmCMain.GameText[10].
namespace model {

struct Segment {
  QString name;
  std::optional<QString> index;  // the text between the brackets
};

std::vector<Segment> Split(const QString& path);

// The component a path names, for the input commands.
QWidget* FindWidget(const QString& path);
QObject* FindObject(const QString& path);

// The window Action belongs to, whose menus and tool bars show it.
QWidget* ActionWindow(const QAction* action);

// Runs the idle refresh of the actions' states of Action's window, as the toolkit does when the
// program falls idle with the window shown: a command that reads or clicks an action then sees it
// as the player would, whether or not the loop fell idle since the last change.
void RefreshActions(QAction* action);

// The widget and the point of it that a path to a part of a view names: a box of the story map,
// frmLDEMain.Map.Node[LINE], or a finding of the checks, frmLDEMain.Problems.Item[N]. The part is
// scrolled into view first. Empty when the path names no such part.
std::optional<std::pair<QWidget*, QPoint>> PartPoint(const QString& path);

// The value a path names, as JSON; empty when the path names nothing.
std::optional<std::string> Get(const QString& path);

enum class SetResult { kDone, kNoPath, kHidden, kDisabled };

// Sets the value a path names. A control's value is changed as the user's own change would be,
// with its handlers, and only on a control the user could reach.
SetResult Set(const QString& path, const QVariant& value);

}  // namespace model
