/*
 * Lets a script reach the running program by dotted paths: a form, a control in it, a property of
 * that. Split cuts a path into segments, and Walk starts at FindRoot and resolves the rest one
 * segment at a time, to an object or a value. Get encodes that value as JSON, Set writes through
 * the control or the field the value came from, and PartPoint finds a point on an item of a list
 * or a map. Lists drawn from the editor's checks, maps and playthroughs are settled before they
 * are read, so a read can do pending work and make windows that were not there yet.
 */
#include "tools/drive/ObjectModel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QQueue>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QValidator>

#include "editor/CampaignMapView.h"
#include "editor/CampaignPanel.h"
#include "editor/FindPanel.h"
#include "editor/HeaderControl.h"
#include "editor/MapDocks.h"
#include "editor/ModuleChecks.h"
#include "editor/ModuleDocument.h"
#include "editor/ModuleGrid.h"
#include "editor/PlaythroughPanel.h"
#include "editor/PlaythroughRun.h"
#include "editor/Problems.h"
#include "editor/RadioGroup.h"
#include "editor/StoryMapView.h"
#include "editor/untHelp.h"
#include "editor/untLDEMain.h"
#include "editor/untModProperties.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/GameFolder.h"
#include "platform/Paths.h"
#include "shell/DInv.h"
#include "shell/SlotImages.h"
#include "shell/untCMain.h"
#include "shell/untFStat.h"
#include "texts/GameTexts.h"
#include "tools/drive/Json.h"
#include "widgets/PictureBox.h"

namespace model {
namespace {

// The title as the window's frame shows it: Qt's placeholder "[*]" is the mark of unsaved changes.
QString ShownTitle(const QWidget& window) {
  QString title = window.windowTitle();
  title.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
  return title;
}

// Forms and frames are named frm...; a search for a component stays inside its own form.
bool IsForm(const QObject* object) {
  return object->objectName().startsWith(QStringLiteral("frm"));
}

// Resolves the first name of a path. The parts made on demand are made here first, and then the
// search goes breadth first through the top-level windows, so the match nearest a window wins.
// Null when nothing has the name.
QObject* FindRoot(const QString& name) {
  if (name == QStringLiteral("Application")) return QCoreApplication::instance();
  // The editor window is made when first needed; to a script, as to a player, it is always there.
  // So are the parts of its docks, which it makes when a dock is first shown.
  if (name == QLatin1String(TfrmLDEMain::kFormName) && frmCMain != nullptr) {
    EditorWindow().MakeDockContents();
    return &EditorWindow();
  }
  // So is its help window, which is on screen only after F1.
  if (name == QLatin1String(TfrmHelp::kFormName) && frmCMain != nullptr) return &HelpWindow();
  // And its module properties dialog, made when first asked for.
  if (name == QLatin1String(TfrmModProperties::kFormName) && frmCMain != nullptr) {
    return &EditorWindow().ModProperties();
  }
  // So are the inventory's slot controls, which the game makes at their first show.
  if (frmCMain != nullptr &&
      (name == frmCMain->frmFStat1->objectName() || name == frmCMain->frmDInv1->objectName())) {
    // There is no return here: the call makes the slot controls, and the search below then finds
    // the frame by its name like any other object.
    frmCMain->ShowInventorySlots();
  }
  QQueue<QObject*> queue;
  // The windows are queued before any of their children, so a window with the name is found ahead
  // of a control that shares it.
  for (QWidget* window : QApplication::topLevelWidgets()) queue.enqueue(window);
  while (!queue.isEmpty()) {
    QObject* object = queue.dequeue();
    if (object->objectName() == name) return object;
    for (QObject* child : object->children()) queue.enqueue(child);
  }
  return nullptr;
}

// Searches breadth first below the form, which is not itself a candidate. Where two components
// share a name, the shallower one is returned.
QObject* FindComponent(QObject* form, const QString& name) {
  QQueue<QObject*> queue;
  for (QObject* child : form->children()) queue.enqueue(child);
  while (!queue.isEmpty()) {
    QObject* object = queue.dequeue();
    if (object->objectName() == name) return object;
    // A nested form can be found by its own name, but its children are not queued. With frmB
    // inside frmA, a button of frmB is reached as frmA.frmB.button and not as frmA.button.
    if (IsForm(object)) continue;
    for (QObject* child : object->children()) queue.enqueue(child);
  }
  return nullptr;
}

// Fields of the program's own classes are properties named like the fields, with a capital
// letter; Qt's own properties all begin with a small one.
std::optional<QMetaProperty> Field(const QObject* object, const QString& name) {
  // The capital is required before the lookup, so a path cannot reach Qt's own properties, such as
  // objectName, by this way.
  if (name.isEmpty() || !name[0].isUpper()) return std::nullopt;
  const int index = object->metaObject()->indexOfProperty(name.toLatin1().constData());
  if (index < 0) return std::nullopt;
  return object->metaObject()->property(index);
}

// A form that hands its state to a model, a gadget, carries it as the property "model"; the
// model's fields read and write as the form's own.
struct ModelField {
  // Points into the form's model and does not own it, so it must not outlive the form's hold on
  // that model.
  void* gadget = nullptr;
  QMetaProperty property;
};

std::optional<ModelField> FindModelField(const QObject* object, const QString& name) {
  if (name.isEmpty() || !name[0].isUpper()) return std::nullopt;
  // An object without the property yields an invalid variant, whose type has no flags, so the next
  // test turns it away too.
  const QVariant model = object->property("model");
  if (!model.metaType().flags().testFlag(QMetaType::PointerToGadget)) return std::nullopt;
  const QMetaObject* meta = model.metaType().metaObject();
  const int index = meta->indexOfProperty(name.toLatin1().constData());
  if (index < 0) return std::nullopt;
  // The variant holds a pointer to the model, and constData gives the address of that pointer,
  // hence the one dereference. The result stays usable after the local variant is gone, because it
  // points at the model itself.
  return ModelField{*static_cast<void* const*>(model.constData()), meta->property(index)};
}

std::optional<QMetaProperty> GadgetField(const QVariant& record, const QString& name) {
  // Types that are not gadgets, such as int or QString, have no meta-object, so a path cannot go
  // further into them.
  const QMetaObject* meta = record.metaType().metaObject();
  if (meta == nullptr) return std::nullopt;
  const int index = meta->indexOfProperty(name.toLatin1().constData());
  if (index < 0) return std::nullopt;
  return meta->property(index);
}

// A control's own show/hide flag, whether or not its window is on screen.
bool OwnVisible(const QWidget* widget) {
  // isVisible on a child is false whenever a parent is hidden, so the child's own attributes are
  // read instead. A child that nobody has shown or hidden yet may carry the hidden state without
  // the explicit mark, and it counts as visible.
  if (widget->isWindow()) return widget->isVisible();
  return !(widget->testAttribute(Qt::WA_WState_Hidden) &&
           widget->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

// A file as an author names it: from the game folder when it lies inside it, else in full.
QString GameFile(const std::filesystem::path& path) {
  if (path.empty()) return {};
  const std::filesystem::path file = path.lexically_normal();
  // The comparison is of the path's text and does not touch the disk. From a root /g, the file
  // /g/maps/a.txt gives maps/a.txt, while /h/a.txt gives ../h/a.txt, whose leading ".." marks it
  // as outside. Paths with no common root give an empty result, which also counts as outside.
  const std::filesystem::path relative = file.lexically_relative(ProgramGameFolder().Root());
  const bool inside = !relative.empty() && *relative.begin() != "..";
  return QString::fromStdString((inside ? relative : file).generic_string());
}

QString PictureSource(const PictureBox* box) {
  // A picture stored with the form is told by its name behind "form:", ahead of any source file. A
  // box with neither gives an empty text.
  if (!box->storedPictureName().isEmpty()) {
    return QStringLiteral("form:") + box->storedPictureName();
  }
  return GameFile(box->sourceFile());
}

int FontHeight(const QFont& font) {
  // Qt gives a pixel size of -1 for a font set in points. Such a size is converted at 96 dots to
  // the inch, so 9 points make 12 pixels.
  if (font.pixelSize() > 0) return font.pixelSize();
  return qRound(font.pointSizeF() * 96.0 / 72.0);
}

std::optional<QVariant> ActionProperty(QAction* action, const QString& name) {
  if (name == QStringLiteral("Caption")) return QVariant(action->text());
  // The whole hint, both its parts; the tool tip and the status tip each hold one.
  if (name == QStringLiteral("Hint")) return QVariant(action->property("Hint").toString());
  // Every shortcut of the action, "; " between two.
  if (name == QStringLiteral("ShortCut")) {
    return QVariant(QKeySequence::listToString(action->shortcuts(), QKeySequence::PortableText));
  }
  if (name == QStringLiteral("Visible")) return QVariant(action->isVisible());
  if (name == QStringLiteral("Enabled")) {
    // The editor works out its actions' states in UpdateActions, so that has to run before the
    // flag is read, or the answer may be that of an earlier state.
    RefreshActions(action);
    return QVariant(action->isEnabled());
  }
  return std::nullopt;
}

// The editor's checks pending are made first, and its map laid out, so that a script reads what
// the screen is about to show.
void SettleEditor() {
  // With no editor made yet there is nothing pending, and this call does not make one.
  if (frmLDEMain == nullptr) return;
  frmLDEMain->Docks->Checks->Settle();
  frmLDEMain->Playthroughs->Run->Settle();
  frmLDEMain->Docks->Map->Settle();
}

// A count of the playthroughs, or null before a run has counted any.
QVariant PlayCount(std::int64_t count) {
  return count < 0 ? QVariant::fromValue(nullptr) : QVariant(static_cast<qint64>(count));
}

// A box's line is its number when it is a line of the module, else its module's name or "end".
QVariant NodeName(const std::string& id) {
  bool isNumber = false;
  const int number = QString::fromStdString(id).toInt(&isNumber);
  // The text of a box that is not a line is converted from cp1251, so a script may get a number or
  // a string under the same key and must expect both.
  return isNumber ? QVariant(number) : QVariant(cp1251::ToUnicode(id));
}

std::optional<QVariant> MapProperty(StoryMapView& map, const QString& name) {
  // Other names are turned away before anything is settled. ControlProperty then goes on to the
  // properties that the map shares with other widgets.
  if (name != QStringLiteral("Nodes") && name != QStringLiteral("Edges")) return std::nullopt;
  SettleEditor();
  // Settling comes before the graph is taken, so that the loop does not run over boxes which
  // pending work is about to replace.
  map.Settle();
  const story_map::Graph& graph = map.graph();
  QVariantList list;
  if (name == QStringLiteral("Edges")) {
    for (const story_map::Edge& edge : graph.edges) {
      list.push_back(QVariantMap{{QStringLiteral("from"), NodeName(edge.from)},
                                 {QStringLiteral("to"), NodeName(edge.to)},
                                 {QStringLiteral("label"), cp1251::ToUnicode(edge.label)}});
    }
    return QVariant(list);
  }
  for (std::size_t i = 0; i < graph.nodes.size(); ++i) {
    const story_map::Node& node = graph.nodes[i];
    // Placements match the boxes by index. A box beyond the end of the placement list is still
    // reported, with its centre at 0, 0.
    const QPointF at =
        i < map.placement().nodes.size() ? map.placement().nodes[i].center : QPointF();
    QVariantMap record{
        {QStringLiteral("line"), NodeName(node.id)},
        {QStringLiteral("kind"), QString::fromLatin1(story_map::KindName(node.kind))},
        {QStringLiteral("state"), QString::fromLatin1(story_map::StateName(node.state))},
        {QStringLiteral("x"), qRound(at.x())},
        {QStringLiteral("y"), qRound(at.y())}};
    // A negative count means no run has counted this box, and then both keys are left out.
    // MapMember differs: it keeps its keys and gives null.
    if (node.shown >= 0) {
      record.insert(QStringLiteral("shown"), PlayCount(node.shown));
      record.insert(QStringLiteral("ended"), PlayCount(node.ended));
    }
    list.push_back(record);
  }
  return QVariant(list);
}

std::optional<QVariant> CampaignMapProperty(const CampaignMapView& map, const QString& name) {
  if (name != QStringLiteral("Nodes") && name != QStringLiteral("Edges")) return std::nullopt;
  SettleEditor();
  // The map is drawn before its picture is read, because the graph reported here is the one held
  // in that picture.
  frmLDEMain->DrawCampaignMap();
  const campaign_map::Graph& graph = map.picture().graph;
  QVariantList list;
  if (name == QStringLiteral("Edges")) {
    for (const campaign_map::Edge& edge : graph.edges) {
      list.push_back(QVariantMap{
          {QStringLiteral("from"), cp1251::ToUnicode(edge.from)},
          {QStringLiteral("to"), cp1251::ToUnicode(edge.to)},
          {QStringLiteral("kind"), QString::fromLatin1(campaign_map::KindName(edge.kind))},
          {QStringLiteral("line"), edge.line}});
    }
    return QVariant(list);
  }
  for (const campaign_map::Node& node : graph.nodes) {
    QVariantMap record{{QStringLiteral("name"), cp1251::ToUnicode(node.name)},
                       {QStringLiteral("lines"), node.lines},
                       {QStringLiteral("errors"), node.errors},
                       {QStringLiteral("warnings"), node.warnings},
                       {QStringLiteral("missing"), node.missing},
                       {QStringLiteral("unused"), node.unused}};
    // The campaign's count is named played in the node but goes out as "shown", the key that the
    // story map's records use as well.
    if (node.played >= 0) {
      record.insert(QStringLiteral("shown"), PlayCount(node.played));
      record.insert(QStringLiteral("ended"), PlayCount(node.ended));
    }
    list.push_back(record);
  }
  return QVariant(list);
}

std::optional<QVariant> ProblemsProperty(const ProblemsList& problems, const QString& name) {
  if (name != QStringLiteral("Items")) return std::nullopt;
  SettleEditor();
  QVariantList list;
  for (const story_map::RowFinding& finding : problems.Findings()) {
    list.push_back(QVariantMap{
        {QStringLiteral("line"), finding.row + 1},
        {QStringLiteral("severity"), QString::fromLatin1(check::SeverityName(finding.severity))},
        {QStringLiteral("text"), cp1251::ToUnicode(finding.text)}});
  }
  return QVariant(list);
}

std::optional<QVariant> CampaignProperty(const CampaignPanel& campaign, const QString& name) {
  // Items gives one record for each entry of the campaign, while Unused gives a plain list of
  // module names. The line of an entry is passed on as it is, with no 1 added.
  if (name != QStringLiteral("Items") && name != QStringLiteral("Unused")) return std::nullopt;
  SettleEditor();
  QVariantList list;
  if (name == QStringLiteral("Unused")) {
    for (const std::string& module : campaign.Unused()) list.push_back(cp1251::ToUnicode(module));
    return QVariant(list);
  }
  for (const CampaignPanel::Item& item : campaign.Items()) {
    list.push_back(QVariantMap{
        {QStringLiteral("line"), item.line},
        {QStringLiteral("kind"), QString::fromLatin1(CampaignPanel::KindName(item.kind))},
        {QStringLiteral("name"), cp1251::ToUnicode(item.name)},
        {QStringLiteral("exists"), item.exists},
        {QStringLiteral("errors"), item.errors},
        {QStringLiteral("warnings"), item.warnings}});
  }
  return QVariant(list);
}

std::optional<QVariant> PlaythroughsProperty(const PlaythroughPanel& panel, const QString& name) {
  if (name != QStringLiteral("Seeds") && name != QStringLiteral("Never")) return std::nullopt;
  SettleEditor();
  QVariantList list;
  if (name == QStringLiteral("Never")) {
    // These texts are read from the list widget itself, so they are what the panel shows, in its
    // order.
    for (int i = 0; i < panel.Never->count(); ++i) list.push_back(panel.Never->item(i)->text());
    return QVariant(list);
  }
  for (const PlaythroughPanel::Listed& listed : panel.ListedSeeds()) {
    list.push_back(
        QVariantMap{{QStringLiteral("seed"), static_cast<qulonglong>(listed.seed.seed)},
                    {QStringLiteral("verdict"),
                     listed.looped ? QStringLiteral("looped") : QStringLiteral("stuck")},
                    {QStringLiteral("module"), cp1251::ToUnicode(listed.seed.module)},
                    {QStringLiteral("line"), listed.seed.row < 0 ? QVariant::fromValue(nullptr)
                                                                 : QVariant(listed.seed.row + 1)},
                    {QStringLiteral("encounter"), cp1251::ToUnicode(listed.seed.encounter)},
                    {QStringLiteral("turns"), listed.seed.turns}});
  }
  return QVariant(list);
}

// Answers the names that are neither components nor declared fields. The special classes come
// first, and each of them falls through to the general widget properties when it does not know the
// name. An action is the exception: it is no widget, so its answer is final.
std::optional<QVariant> ControlProperty(QObject* object, const QString& name) {
  if (auto* action = qobject_cast<QAction*>(object)) return ActionProperty(action, name);
  if (auto* map = qobject_cast<StoryMapView*>(object)) {
    if (auto value = MapProperty(*map, name)) return value;
  }
  if (const auto* campaignMap = qobject_cast<CampaignMapView*>(object)) {
    if (auto value = CampaignMapProperty(*campaignMap, name)) return value;
  }
  if (const auto* problems = qobject_cast<ProblemsList*>(object)) {
    if (auto value = ProblemsProperty(*problems, name)) return value;
  }
  if (const auto* panel = qobject_cast<PlaythroughPanel*>(object)) {
    if (auto value = PlaythroughsProperty(*panel, name)) return value;
  }
  if (const auto* campaign = qobject_cast<CampaignPanel*>(object)) {
    if (auto value = CampaignProperty(*campaign, name)) return value;
  }
  // The list of found places is recognised by being that very object, since its class alone would
  // not tell it from other lists.
  if (frmLDEMain != nullptr && object == &frmLDEMain->Search->Found() &&
      name == QStringLiteral("Items")) {
    QVariantList list;
    for (const module_search::Place& place : frmLDEMain->Search->Places()) {
      list.push_back(QVariantMap{{QStringLiteral("module"), cp1251::ToUnicode(place.module)},
                                 {QStringLiteral("line"), place.row + 1},
                                 {QStringLiteral("text"), cp1251::ToUnicode(place.text)}});
    }
    return QVariant(list);
  }
  if (const auto* grid = qobject_cast<ModuleGrid*>(object)) {
    if (name == QStringLiteral("Row")) {
      // Row counts from 0 like the grid's model, unlike the "line" keys of the records, and is -1
      // when no cell is current.
      return QVariant(grid->currentIndex().isValid() ? grid->currentIndex().row() : -1);
    }
    if (name == QStringLiteral("Selection")) {
      QVariantList rows;
      for (const int row : grid->SelectedRows()) rows.push_back(row);
      return QVariant(rows);
    }
  }
  // What follows needs a widget. Other objects have no further properties, and the walk fails
  // there.
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return std::nullopt;
  // The caption depends on the class: the title for a window, the text for a label or button, the
  // title for a group box. Another control has no caption, and this returns nothing instead of an
  // empty text.
  if (name == QStringLiteral("Caption")) {
    if (widget->isWindow()) return QVariant(ShownTitle(*widget));
    if (auto* label = qobject_cast<QLabel*>(widget)) return QVariant(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return QVariant(button->text());
    if (auto* group = qobject_cast<QGroupBox*>(widget)) return QVariant(group->title());
    return std::nullopt;
  }
  if (name == QStringLiteral("Text")) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return QVariant(edit->text());
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return QVariant(combo->currentText());
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
      return QVariant(plain->toPlainText());
    }
    if (auto* rich = qobject_cast<QTextEdit*>(widget)) return QVariant(rich->toPlainText());
    return std::nullopt;
  }
  if (name == QStringLiteral("ItemIndex")) {
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return QVariant(combo->currentIndex());
    return std::nullopt;
  }
  if (name == QStringLiteral("Value")) {
    if (auto* spin = qobject_cast<QSpinBox*>(widget)) return QVariant(spin->value());
    return std::nullopt;
  }
  if (name == QStringLiteral("Checked")) {
    // An ordinary push button has no checked state to report, so asking for it fails and does not
    // answer false.
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable()) {
      return QVariant(button->isChecked());
    }
    return std::nullopt;
  }
  if (name == QStringLiteral("ColCount")) {
    if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
      return QVariant(view->model()->columnCount());
    }
    return std::nullopt;
  }
  if (name == QStringLiteral("Visible")) return QVariant(OwnVisible(widget));
  if (name == QStringLiteral("Enabled")) {
    // This attribute is the control's own disabling. A control that was not disabled itself but
    // sits in a disabled panel still reads as enabled here, while Set tests isEnabled and refuses
    // it.
    return QVariant(!widget->testAttribute(Qt::WA_ForceDisabled));
  }
  if (name == QStringLiteral("Color")) {
    // The font's own colour: a disabled control is drawn greyed but keeps it.
    return QVariant(widget->palette().color(QPalette::Active, widget->foregroundRole()));
  }
  if (name == QStringLiteral("Left")) return QVariant(widget->x());
  if (name == QStringLiteral("Top")) return QVariant(widget->y());
  if (name == QStringLiteral("Width")) return QVariant(widget->width());
  if (name == QStringLiteral("Height")) return QVariant(widget->height());
  if (name == QStringLiteral("Hint")) return QVariant(widget->toolTip());
  // A widget without this property gives 0, because an invalid variant converts to 0.
  if (name == QStringLiteral("Tag")) return QVariant(widget->property("Tag").toInt());
  if (name == QStringLiteral("FontName")) return QVariant(widget->font().family());
  if (name == QStringLiteral("FontHeight")) return QVariant(FontHeight(widget->font()));
  if (name == QStringLiteral("FontBold")) return QVariant(widget->font().bold());
  // Picture boxes answer first: their transparency is a flag of their own, and the test below
  // would judge them by the background fill instead.
  if (auto* box = qobject_cast<PictureBox*>(widget)) {
    if (name == QStringLiteral("Picture")) return QVariant(PictureSource(box));
    if (name == QStringLiteral("Transparent")) return QVariant(box->transparent());
  }
  if (name == QStringLiteral("Transparent")) return QVariant(!widget->autoFillBackground());
  return std::nullopt;
}

// What a member with an index names: a component, or a value.
struct Member {
  // One of the two is filled: a set object means the path can go on into a component, and a null
  // object means the value is the result.
  QObject* object = nullptr;
  std::optional<QVariant> value;
};

// Reads an index and checks its range before anything is fetched. With a size of 3 the texts "0"
// to "2" pass, while "-1", "3" and "x" give nothing.
std::optional<std::size_t> Index(const QString& text, std::size_t size) {
  bool isNumber = false;
  const int index = text.toInt(&isNumber);
  if (!isNumber || index < 0 || static_cast<std::size_t>(index) >= size) return std::nullopt;
  return static_cast<std::size_t>(index);
}

template <class Records>
std::optional<Member> Record(const Records& records, const QString& index) {
  const auto at = Index(index, records.size());
  if (!at) return std::nullopt;
  // The record is copied into the variant, so a path can read its fields but cannot change the
  // list through it.
  return Member{nullptr, QVariant::fromValue(records[*at])};
}

template <class Widget>
std::optional<Member> Control(const std::vector<Widget*>& controls, const QString& index) {
  const auto at = Index(index, controls.size());
  if (!at) return std::nullopt;
  // The control itself is handed on, so a path may continue into its properties, as in
  // ItemImages[0].Visible.
  return Member{controls[*at], std::nullopt};
}

std::optional<Member> GameWindowMember(const QString& name, const QString& index) {
  if (name == QStringLiteral("GameText")) {
    // The texts are numbered from 1. With 5 texts the limit passed is 6, so Index accepts 0 to 5,
    // and the next line takes out the 0.
    const auto at = Index(index, texts::GameTexts().size() + 1);
    if (!at || *at == 0) return std::nullopt;
    return Member{nullptr, QVariant::fromValue(texts::GameText(static_cast<std::int32_t>(*at)))};
  }
  if (name == QStringLiteral("ObjectText")) {
    // The index here is a key and not a number. It is turned into cp1251 first, the encoding in
    // which the key is looked up.
    const auto value = texts::FindObjectText(cp1251::FromUnicode(index));
    if (!value) return std::nullopt;
    return Member{nullptr, QVariant::fromValue(*value)};
  }
  return std::nullopt;
}

std::optional<Member> BackpackMember(const TfrmFStat& backpack, const QString& name,
                                     const QString& index) {
  const Inventory& inventory = backpack.Model();
  // The first three names are records of the inventory's model and come back as values. The other
  // three are controls of the frame and come back as objects.
  if (name == QStringLiteral("Catalogue")) return Record(inventory.Catalogue, index);
  if (name == QStringLiteral("Backpack")) return Record(inventory.Backpack, index);
  if (name == QStringLiteral("EquipmentItems")) return Record(inventory.EquipmentItems, index);
  if (name == QStringLiteral("ItemImages")) return Control(backpack.ItemImages, index);
  if (name == QStringLiteral("FrameImages")) return Control(backpack.FrameImages, index);
  if (name == QStringLiteral("CountLabels")) return Control(backpack.CountLabels, index);
  return std::nullopt;
}

std::optional<Member> EquipmentMember(const TfrmDInv& equipment, const QString& name,
                                      const QString& index) {
  if (name == QStringLiteral("EquipFrameImages")) return Control(equipment.EquipFrameImages, index);
  if (name == QStringLiteral("EquipItemImages")) return Control(equipment.EquipItemImages, index);
  return std::nullopt;
}

std::optional<Member> GridMember(const ModuleGrid& grid, const QString& name,
                                 const QString& index) {
  if (name == QStringLiteral("ColWidths")) {
    const auto at = Index(index, static_cast<std::size_t>(grid.model()->columnCount()));
    if (!at) return std::nullopt;
    return Member{nullptr, QVariant(grid.columnWidth(static_cast<int>(*at)))};
  }
  // A cell takes two numbers, the column first: Cells[2, 5] is column 2, row 5, and the space is
  // trimmed. One number, three numbers or a word gives nothing.
  const QStringList place = index.split(QLatin1Char(','));
  if (name != QStringLiteral("Cells") || place.size() != 2) return std::nullopt;
  bool columnRead = false;
  bool rowRead = false;
  const int column = place[0].trimmed().toInt(&columnRead);
  const int row = place[1].trimmed().toInt(&rowRead);
  if (!columnRead || !rowRead) return std::nullopt;
  return Member{nullptr, QVariant::fromValue(grid.Cells(column, row))};
}

// A header's sections and a status bar's panels are records, not components.
std::optional<Member> HeaderMember(const HeaderControl& header, const QString& name,
                                   const QString& index) {
  if (name != QStringLiteral("Sections")) return std::nullopt;
  const auto at = Index(index, static_cast<std::size_t>(header.SectionCount()));
  if (!at) return std::nullopt;
  const int section = static_cast<int>(*at);
  // The record is a map, which Walk opens with the next segment, so Sections[0].Width gives one
  // size and Sections[0] alone gives both entries.
  return Member{nullptr, QVariantMap{{QStringLiteral("Text"), header.SectionText(section)},
                                     {QStringLiteral("Width"), header.sectionSize(section)}}};
}

std::optional<Member> StatusBarMember(const TfrmLDEMain& editor, const QString& name,
                                      const QString& index) {
  if (name != QStringLiteral("Panels")) return std::nullopt;
  // The panels are read after the editor has settled, so that their texts do not lag behind
  // pending checks.
  SettleEditor();
  const auto at = Index(index, editor.StatusPanels.size());
  if (!at) return std::nullopt;
  return Member{nullptr, QVariantMap{{QStringLiteral("Text"), editor.StatusPanels[*at]->text()}}};
}

// A box of the story map by its line, as Map.Node[LINE] names it, with its counts after a run of
// playthroughs.
std::optional<Member> MapMember(StoryMapView& map, const QString& name, const QString& index) {
  if (name != QStringLiteral("Nodes")) return std::nullopt;
  SettleEditor();
  map.Settle();
  // The index is matched as text against a box's id, so it may be a line such as 12 or a module's
  // name. An id with no box ends the walk.
  const story_map::Node* node = map.graph().Find(cp1251::FromUnicode(index));
  if (node == nullptr) return std::nullopt;
  // Ended is tied to Shown: when Shown is null, -1 is passed so that Ended becomes null too,
  // whatever the node holds.
  return Member{
      nullptr,
      QVariantMap{{QStringLiteral("Line"), NodeName(node->id)},
                  {QStringLiteral("Kind"), QString::fromLatin1(story_map::KindName(node->kind))},
                  {QStringLiteral("State"), QString::fromLatin1(story_map::StateName(node->state))},
                  {QStringLiteral("Shown"), PlayCount(node->shown)},
                  {QStringLiteral("Ended"), PlayCount(node->shown < 0 ? -1 : node->ended)}}};
}

// The arrays and tables of the program's forms, which Qt's properties do not reach.
std::optional<Member> IndexedMember(QObject* object, const Segment& segment) {
  // A segment without brackets goes to the lookups that Walk tries afterwards.
  if (!segment.index) return std::nullopt;
  // Once the class is recognised, its function decides alone: a name it does not know ends the
  // search, and no later class is tried.
  if (qobject_cast<TfrmCMain*>(object)) return GameWindowMember(segment.name, *segment.index);
  if (const auto* backpack = qobject_cast<TfrmFStat*>(object)) {
    return BackpackMember(*backpack, segment.name, *segment.index);
  }
  if (const auto* equipment = qobject_cast<TfrmDInv*>(object)) {
    return EquipmentMember(*equipment, segment.name, *segment.index);
  }
  if (const auto* grid = qobject_cast<ModuleGrid*>(object)) {
    return GridMember(*grid, segment.name, *segment.index);
  }
  if (const auto* header = qobject_cast<HeaderControl*>(object)) {
    return HeaderMember(*header, segment.name, *segment.index);
  }
  if (auto* map = qobject_cast<StoryMapView*>(object)) {
    return MapMember(*map, segment.name, *segment.index);
  }
  if (auto* bar = qobject_cast<QStatusBar*>(object)) {
    // The bar is recognised by the window it stands in, because the panels belong to the editor
    // form and not to the bar. A status bar of another window has none.
    if (const auto* editor = qobject_cast<TfrmLDEMain*>(bar->window())) {
      return StatusBarMember(*editor, segment.name, *segment.index);
    }
  }
  return std::nullopt;
}

// A tool bar's button is named by its action, as the designer shows it.
QWidget* ToolButton(QObject* object, const QString& name) {
  auto* bar = qobject_cast<QToolBar*>(object);
  if (bar == nullptr) return nullptr;
  for (QAction* action : bar->actions()) {
    if (action->objectName() == name) return bar->widgetForAction(action);
  }
  return nullptr;
}

// The state a form shows but does not keep, read as its fields.
std::optional<QVariant> FormGlobal(const QObject* object, const QString& name) {
  // The open module's name is kept by the document and not by the form, so it is read from there
  // and shortened as GameFile does. It has no property behind it, and Set therefore cannot write
  // it.
  if (const auto* editor = qobject_cast<const TfrmLDEMain*>(object);
      editor && name == QStringLiteral("ModuleFileName")) {
    return QVariant(GameFile(editor->Document().FileName()));
  }
  return std::nullopt;
}

// Where a walk along a path has got to: an object, or a value read from one.
struct Position {
  // Once a value is set, the object stays the one it was read from, because Set needs it to write
  // a field back.
  QObject* object = nullptr;
  std::optional<QVariant> value;
  std::optional<QMetaProperty> property;  // the writable field the value came from
  void* gadget = nullptr;                 // the model that field belongs to, if not the object
};

std::optional<Position> Walk(const QString& path) {
  const std::vector<Segment> segments = Split(path);
  // A path starts at a plain name: an index on the first segment has nothing to index.
  if (segments.empty() || segments.front().index) return std::nullopt;
  Position at;
  at.object = FindRoot(segments.front().name);
  if (at.object == nullptr) return std::nullopt;
  for (std::size_t i = 1; i < segments.size(); ++i) {
    const Segment& segment = segments[i];
    // Inside a record the next segment is simply a key. A missing key ends the walk, and so does
    // an index.
    if (at.value && at.value->metaType() == QMetaType::fromType<QVariantMap>()) {
      const QVariantMap record = at.value->toMap();
      if (segment.index || !record.contains(segment.name)) return std::nullopt;
      at.value = record.value(segment.name);
      continue;
    }
    if (at.value) {
      const auto field = GadgetField(*at.value, segment.name);
      if (!field || segment.index) return std::nullopt;
      // The field is read out of a copy held in the variant, so a write to it would not reach the
      // program. Dropping the property below makes Set refuse such a path.
      at.value = field->readOnGadget(at.value->constData());
      at.property.reset();
      continue;
    }
    // Indexed members have to be tried before the test for a leftover index below, which refuses a
    // name whose brackets nobody understood.
    if (const auto member = IndexedMember(at.object, segment)) {
      if (member->object != nullptr) {
        at.object = member->object;
      } else {
        at.value = member->value;
      }
      continue;
    }
    if (segment.index) return std::nullopt;
    // From here on the order decides which meaning of a name wins: a tool button, a component, a
    // field, a model's field, a form's state and last a control property. A component therefore
    // hides a field of the same name.
    if (QWidget* button = ToolButton(at.object, segment.name)) {
      at.object = button;
      continue;
    }
    if (QObject* component = FindComponent(at.object, segment.name)) {
      at.object = component;
      continue;
    }
    if (const auto field = Field(at.object, segment.name)) {
      at.value = field->read(at.object);
      // The property is kept beside the value, so that Set can write where this read came from.
      at.property = field;
      continue;
    }
    if (const auto field = FindModelField(at.object, segment.name)) {
      at.value = field->property.readOnGadget(field->gadget);
      at.property = field->property;
      // Without this pointer Set would write to the form, which does not have the property; the
      // field belongs to the model.
      at.gadget = field->gadget;
      continue;
    }
    if (const auto global = FormGlobal(at.object, segment.name)) {
      at.value = global;
      continue;
    }
    if (const auto control = ControlProperty(at.object, segment.name)) {
      at.value = control;
      continue;
    }
    return std::nullopt;
  }
  return at;
}

}  // namespace

QWidget* ActionWindow(const QAction* action) {
  // An action's parent may be another plain object, so the chain is climbed to the nearest widget
  // and that widget's window is taken. Null when no widget owns the action.
  QObject* owner = action->parent();
  while (owner != nullptr && !owner->isWidgetType()) owner = owner->parent();
  return owner != nullptr ? static_cast<QWidget*>(owner)->window() : nullptr;
}

void RefreshActions(QAction* action) {
  if (auto* editor = qobject_cast<TfrmLDEMain*>(ActionWindow(action));
      editor != nullptr && editor->isVisible()) {
    Guarded([editor] { editor->UpdateActions(); });
  }
}

// Cuts a path at the dots outside brackets. For A.B[x.y].C it gives A, then B with the index x.y,
// then C. Brackets inside an index belong to it, so B[a[1]] has the index a[1].
std::vector<Segment> Split(const QString& path) {
  std::vector<Segment> segments;
  Segment current;
  QString* target = &current.name;
  QString index;
  int depth = 0;
  for (const QChar c : path) {
    if (depth == 0 && c == QLatin1Char('.')) {
      segments.push_back(current);
      // The new segment is assigned in place, so the pointer to the name stays valid and now
      // refers to an empty name.
      current = Segment{};
      continue;
    }
    // The count goes up for an inner bracket as well, though just the outermost one is dropped
    // from the text. The closing side mirrors this.
    if (c == QLatin1Char('[') && depth++ == 0) {
      index.clear();
      continue;
    }
    if (c == QLatin1Char(']') && --depth == 0) {
      current.index = index;
      continue;
    }
    (depth > 0 ? index : *target) += c;
  }
  // No dot follows the last segment, so it is added here. Even an empty path gives one segment,
  // with an empty name.
  segments.push_back(current);
  return segments;
}

QObject* FindObject(const QString& path) {
  const auto at = Walk(path);
  // A path that ends in a value names no object, although the walk itself succeeded, so the answer
  // is null.
  return at && !at->value ? at->object : nullptr;
}

QWidget* FindWidget(const QString& path) {
  return qobject_cast<QWidget*>(FindObject(path));
}

// Finds where a click on one part of a control should land. The last segment must carry an index,
// and what stands before it must lead to the owner. Nothing is returned for a part that does not
// exist.
std::optional<std::pair<QWidget*, QPoint>> PartPoint(const QString& path) {
  const std::vector<Segment> segments = Split(path);
  if (segments.size() < 2 || !segments.back().index) return std::nullopt;
  const Segment& part = segments.back();
  const QString ownerPath = path.left(path.lastIndexOf(QLatin1Char('.')));
  QObject* owner = FindObject(ownerPath);
  // The help window's Contents are its headings, listed beside the guide.
  static const QString contents = QStringLiteral(".Contents");
  // This is tried when the walk found no object. The suffix is cut off, the rest must lead to the
  // help window, and its list then takes the place of the owner.
  if (owner == nullptr && ownerPath.endsWith(contents)) {
    if (auto* help = qobject_cast<TfrmHelp*>(FindObject(ownerPath.chopped(contents.size())))) {
      owner = help->ContentsList;
    }
  }
  if (auto* list = qobject_cast<QListWidget*>(owner); list && part.name == QStringLiteral("Item")) {
    const auto at = Index(*part.index, static_cast<std::size_t>(list->count()));
    if (!at) return std::nullopt;
    QListWidgetItem* item = list->item(static_cast<int>(*at));
    // The rectangle depends on how far the list is scrolled, so the item has to be brought into
    // view before its centre is taken.
    list->scrollToItem(item);
    return std::pair<QWidget*, QPoint>(list, list->visualItemRect(item).center());
  }
  if (auto* map = qobject_cast<StoryMapView*>(owner); map && part.name == QStringLiteral("Node")) {
    // Pending layout would move the boxes, so it is finished before the point is asked for.
    map->Settle();
    const auto point = map->NodePoint(cp1251::FromUnicode(*part.index));
    if (!point) return std::nullopt;
    return std::pair<QWidget*, QPoint>(map, *point);
  }
  // The findings, the campaign and the found places are lists of items: Item[N] is the Nth.
  if (auto* list = qobject_cast<QAbstractItemView*>(owner);
      list && list->model() && part.name == QStringLiteral("Item")) {
    SettleEditor();
    const auto at = Index(*part.index, static_cast<std::size_t>(list->model()->rowCount()));
    if (!at) return std::nullopt;
    const QModelIndex item = list->model()->index(static_cast<int>(*at), 0);
    list->scrollTo(item);
    return std::pair<QWidget*, QPoint>(list, list->visualRect(item).center());
  }
  return std::nullopt;
}

namespace {

// What a screen reader is told of a control: Accessible.PATH.Role, .Name, .Description, .Actions,
// .States; and Accessible.Focus, the name of what has the focus in the game window.
std::optional<QVariant> AccessibleValue(const QString& path) {
  if (path == QStringLiteral("Focus")) {
    // For a window this is the child that has the focus or will get it when the window becomes
    // active, so the answer does not depend on which window is in front. With nothing focused the
    // name is empty.
    QWidget* focus = frmCMain != nullptr ? frmCMain->focusWidget() : nullptr;
    QAccessibleInterface* focused = focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
    return QVariant(focused ? focused->text(QAccessible::Name) : QString());
  }
  // The last dot parts the control's path from what is asked of it: frmA.btnB.Role asks the role
  // of frmA.btnB.
  const auto dot = path.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return std::nullopt;
  QWidget* widget = FindWidget(path.left(dot));
  QAccessibleInterface* control = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
  if (control == nullptr) return std::nullopt;
  const QString what = path.mid(dot + 1);
  if (what == QStringLiteral("Role")) {
    return QVariant(
        QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(control->role())));
  }
  if (what == QStringLiteral("Name")) return QVariant(control->text(QAccessible::Name));
  if (what == QStringLiteral("Description")) {
    return QVariant(control->text(QAccessible::Description));
  }
  if (what == QStringLiteral("Actions")) {
    QAccessibleActionInterface* actions = control->actionInterface();
    QVariantList names;
    // A control without an action interface gives an empty list, not a failure, so a script can
    // tell "no actions" from "no such control".
    for (const QString& name : actions ? actions->actionNames() : QStringList()) names << name;
    return QVariant(names);
  }
  if (what == QStringLiteral("Children")) {
    QVariantList names;
    for (int i = 0; i < control->childCount(); ++i) {
      if (QAccessibleInterface* child = control->child(i)) names << child->text(QAccessible::Name);
    }
    return QVariant(names);
  }
  if (what == QStringLiteral("States")) {
    // These four states are the ones reported, in this order. A control in none of them gives an
    // empty list.
    const QAccessible::State state = control->state();
    QVariantList names;
    if (state.focused) names << QStringLiteral("focused");
    if (state.selected) names << QStringLiteral("selected");
    if (state.invisible) names << QStringLiteral("invisible");
    if (state.disabled) names << QStringLiteral("disabled");
    return QVariant(names);
  }
  return std::nullopt;
}

}  // namespace

// The system clipboard's text, which the editor's rows go through.
const QString kClipboard = QStringLiteral("Application.Clipboard");

// The clipboard and the accessible names are no part of the object tree, so they are answered
// before the walk. Otherwise the result is empty in three cases: the path leads nowhere, it ends
// at an object, or its value has no JSON form.
std::optional<std::string> Get(const QString& path) {
  if (path == kClipboard) return json::Encode(QVariant(QGuiApplication::clipboard()->text()));
  static const QString accessible = QStringLiteral("Accessible.");
  if (path.startsWith(accessible)) {
    const std::optional<QVariant> value = AccessibleValue(path.mid(accessible.size()));
    if (!value) return std::nullopt;
    return json::Encode(*value);
  }
  const auto at = Walk(path);
  if (!at || !at->value) return std::nullopt;
  return json::Encode(*at->value);
}

namespace {

// What typing Text into Edit leaves there: a field that takes only some characters refuses the
// others, one at a time, as it refuses them from the keyboard.
QString Typed(const QLineEdit* edit, const QString& text) {
  const QValidator* validator = edit->validator();
  if (validator == nullptr) return text;
  QString typed;
  for (const QChar c : text) {
    // The character is tried at the end of what was accepted so far. With a validator for digits,
    // "1a2" goes 1, then 1a refused, then 12.
    QString candidate = typed + c;
    int at = static_cast<int>(candidate.size());
    // An unfinished text counts as accepted, as it does at the keyboard: where 10 to 99 is
    // allowed, the first 1 has to get through. The validator may also change the candidate, and
    // the changed text is what is kept.
    if (validator->validate(candidate, at) != QValidator::Invalid) typed = candidate;
  }
  return typed;
}

// A control's value is set as the user would change it, so that the handlers of that change run.
std::optional<SetResult> SetControl(QWidget* widget, const QString& name, const QVariant& value) {
  if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && name == QStringLiteral("Text")) {
    edit->setText(Typed(edit, value.toString()));
    // setText reports a change of text but not an edit by the user, so that signal is sent by hand
    // for the handlers that wait for it.
    Q_EMIT edit->textEdited(edit->text());
    // A list of completions on screen follows what is typed, and goes when nothing completes it.
    if (QCompleter* completer = edit->completer(); completer && completer->popup()->isVisible()) {
      completer->setCompletionPrefix(edit->text());
      completer->complete();
    }
    return SetResult::kDone;
  }
  if (auto* plain = qobject_cast<QPlainTextEdit*>(widget);
      plain && name == QStringLiteral("Text")) {
    plain->setPlainText(value.toString());
    return SetResult::kDone;
  }
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    if (name == QStringLiteral("ItemIndex")) {
      combo->setCurrentIndex(value.toInt());
      // Setting the index from code does not send activated, which Qt keeps for a choice by the
      // user. It is sent here even when the index stays the same, as when a user picks the current
      // item again.
      Q_EMIT combo->activated(combo->currentIndex());
      return SetResult::kDone;
    }
    if (name == QStringLiteral("Text")) {
      combo->setEditText(value.toString());
      return SetResult::kDone;
    }
  }
  if (auto* button = qobject_cast<QAbstractButton*>(widget);
      button && button->isCheckable() && name == QStringLiteral("Checked")) {
    // A click runs the handlers but also flips the state, so it is made just when the state
    // differs from the one wanted.
    if (button->isChecked() != value.toBool()) button->click();
    return SetResult::kDone;
  }
  if (auto* spin = qobject_cast<QSpinBox*>(widget); spin && name == QStringLiteral("Value")) {
    spin->setValue(value.toInt());
    return SetResult::kDone;
  }
  if (auto* group = qobject_cast<RadioGroup*>(widget);
      group && name == QStringLiteral("ItemIndex")) {
    group->SetItemIndex(value.toInt());
    Q_EMIT group->Clicked();
    return SetResult::kDone;
  }
  // An empty result means that no control took the name, and Set goes on to the fields.
  return std::nullopt;
}

}  // namespace

SetResult Set(const QString& path, const QVariant& value) {
  if (path == kClipboard) {
    QGuiApplication::clipboard()->setText(value.toString());
    return SetResult::kDone;
  }
  // The path must be readable before it can be set: the walk finds the field to write, and a
  // failed walk is told as no path.
  const auto at = Walk(path);
  if (!at) return SetResult::kNoPath;
  const std::vector<Segment> segments = Split(path);
  const QString last = segments.back().name;
  // The last name and its dot are cut off to get the control. In frmA.edName.Text, 16 characters
  // less 4 less 1 leaves the 11 of frmA.edName.
  if (auto* widget = FindWidget(path.left(path.size() - last.size() - 1));
      widget != nullptr && !widget->isWindow()) {
    // A user cannot change what is hidden or disabled, so a script is refused too, and a parent's
    // state counts here. Windows are exempt, which lets a form's fields be set while the form is
    // off screen.
    if (!widget->isVisible()) return SetResult::kHidden;
    if (!widget->isEnabled()) return SetResult::kDisabled;
    if (const auto result = SetControl(widget, last, value)) return *result;
  }
  // Values without a property stop here, such as an entry of a record, a field nested in another
  // value or a control property that SetControl did not take.
  if (!at->property || !at->property->isWritable()) return SetResult::kNoPath;
  QVariant converted = value;
  // The program's std::string fields hold cp1251, so the script's text is converted on the way in,
  // the reverse of what json::Encode does on the way out.
  if (at->property->metaType() == QMetaType::fromType<std::string>()) {
    converted = QVariant::fromValue(cp1251::FromUnicode(value.toString()));
  }
  // A model's field is written on the model and other fields on the object. A value that cannot be
  // converted to the field's type makes the write fail, which is told as no path.
  const bool written = at->gadget != nullptr ? at->property->writeOnGadget(at->gadget, converted)
                                             : at->property->write(at->object, converted);
  return written ? SetResult::kDone : SetResult::kNoPath;
}

}  // namespace model
