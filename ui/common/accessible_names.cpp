#include "ui/common/accessible_names.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

#include <limits>
#include <vector>

namespace {

// A label's text as a name: no mnemonic, one line, no closing colon.
QString spokenLabel(const QLabel* label) {
    QString text = label->text();
    text.replace(QLatin1String("&&"), QChar(0xE000));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xE000), QLatin1Char('&'));
    text = text.simplified();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

// Marks a name given here, so that it follows its label when the window is shown again.
constexpr const char* givenNameProperty = "kestrovaGivenAccessibleName";

bool takesInput(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget);
}

bool needsAName(const QWidget* widget) {
    // The field inside a spin box or a combo box speaks through its owner.
    const QWidget* owner = widget->parentWidget();
    if (qobject_cast<const QAbstractSpinBox*>(owner) || qobject_cast<const QComboBox*>(owner))
        return false;
    return takesInput(widget) &&
           (widget->accessibleName().isEmpty() || widget->property(givenNameProperty).toBool());
}

void giveName(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    control->setProperty(givenNameProperty, true);
}

// An editor inside a table is named after the column it edits.
QString columnBeneath(const QWidget* window, const QWidget* control) {
    for (const QWidget* w = control->parentWidget(); w && w != window; w = w->parentWidget())
        if (const auto* table = qobject_cast<const QTableView*>(w)) {
            if (!table->viewport()->isAncestorOf(control)) return {};
            const int x = control->mapTo(table->viewport(), QPoint(0, 0)).x();
            const int column = table->columnAt(x + 1);
            if (column < 0 || !table->model()) return {};
            return table->model()->headerData(column, Qt::Horizontal).toString().trimmed();
        }
    return {};
}

QRect placeIn(const QWidget* window, const QWidget* widget) {
    return {widget->mapTo(window, QPoint(0, 0)), widget->size()};
}

// A label that can name the controls near it, with its text as a name and its place in the
// window, worked out once per window for all of its controls.
struct NamingLabel {
    QString name;
    QRect place;
};

std::vector<NamingLabel> namingLabels(const QWidget* window, const QList<QLabel*>& labels) {
    std::vector<NamingLabel> naming;
    for (const QLabel* label : labels) {
        const QString name = spokenLabel(label);
        // A label that shows a value (the position of a slider) names nothing.
        bool number = false;
        name.toDouble(&number);
        if (!label->isHidden() && !name.isEmpty() && !number)
            naming.push_back({name, placeIn(window, label)});
    }
    return naming;
}

// The label that stands beside `control` on its left (same line) or just above it (same
// column), the nearest one; none when no label stands there.
const NamingLabel* labelBeside(const QWidget* window, const QWidget* control,
                               const std::vector<NamingLabel>& labels) {
    const QRect place = placeIn(window, control);
    const NamingLabel* nearest = nullptr;
    int nearestDistance = std::numeric_limits<int>::max();
    for (const NamingLabel& label : labels) {
        const QRect& at = label.place;
        int distance = std::numeric_limits<int>::max();
        const bool sameLine = at.top() < place.bottom() && at.bottom() > place.top();
        const bool sameColumn = at.left() < place.right() && at.right() > place.left();
        if (sameLine && at.right() <= place.left() + 2 && place.left() - at.right() < 250)
            distance = place.left() - at.right();
        if (sameColumn && at.bottom() <= place.top() + 2 && place.top() - at.bottom() < 40)
            distance = std::min(distance, place.top() - at.bottom());
        if (distance < nearestDistance) {
            nearest = &label;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void nameAfterBuddies(const QList<QLabel*>& labels) {
    for (const QLabel* label : labels)
        if (QWidget* buddy = label->buddy(); buddy && needsAName(buddy))
            giveName(buddy, spokenLabel(label));
}

// The name a window is known by: its caption, else its first label.
QString windowName(const QWidget* window, const QList<QLabel*>& labels) {
    if (!window->windowTitle().isEmpty()) return window->windowTitle();
    for (const QLabel* label : labels)
        if (!spokenLabel(label).isEmpty()) return spokenLabel(label);
    return {};
}

// The first line of a control's tooltip, up to a ";" (what it is, before how to use it).
QString toolTipName(const QWidget* control) {
    return control->toolTip()
        .section(QLatin1Char('\n'), 0, 0)
        .section(QLatin1Char(';'), 0, 0)
        .trimmed();
}

// The title of the group box around a control.
QString groupTitle(const QWidget* window, const QWidget* control) {
    for (const QWidget* w = control->parentWidget(); w && w != window; w = w->parentWidget())
        if (const auto* group = qobject_cast<const QGroupBox*>(w);
            group && !group->title().isEmpty())
            return QString(group->title()).remove(QLatin1Char('&'));
    return {};
}

QString nameFor(const QWidget* window, const QWidget* control, const QList<QLabel*>& labels,
                const std::vector<NamingLabel>& naming) {
    if (const QString column = columnBeneath(window, control); !column.isEmpty()) return column;
    if (const QString tip = toolTipName(control); !tip.isEmpty()) return tip;
    if (const NamingLabel* label = labelBeside(window, control, naming)) return label->name;
    if (const QString title = groupTitle(window, control); !title.isEmpty()) return title;
    return windowName(window, labels);
}

} // namespace

void nameControlsForAssistiveTechnology(QWidget* window) {
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    nameAfterBuddies(labels);
    const std::vector<NamingLabel> naming = namingLabels(window, labels);
    for (QWidget* control : window->findChildren<QWidget*>())
        if (needsAName(control)) giveName(control, nameFor(window, control, labels, naming));
    if (window->windowTitle().isEmpty() &&
        (window->accessibleName().isEmpty() || window->property(givenNameProperty).toBool()))
        giveName(window, windowName(window, labels));
}
