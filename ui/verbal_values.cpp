/*
 * Builds the verbal values window, with one read-only name box and one value label per
 * alternative, paired by the object names boxPrefix or labelPrefix followed by the row. The window
 * stores no criterion: fillRows and refreshValueLabels take it as an argument, while BitBtn2Click
 * and FormActivate ask forms_.form3 for its edited criterion. Word choice, the category list, the
 * prompt for a missing category and following the window's position are all left to forms_.form9,
 * reached through the Forms object passed to the constructor. Name box keys and clicks arrive
 * through eventFilter.
 */
#include "ui/verbal_values.h"

#include "model/values_edit.h"
#include "ui/category_picker.h"
#include "ui/criteria_editor.h"
#include "ui/forms.h"
#include "ui/qt_text.h"
#include "ui/session.h"
#include "ui/value_rows.h"
#include "ui/value_table.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

namespace {
// Heights in pixels: the column titles take the top 25, and the scroll area takes the next 273.
constexpr int areaTop = 25;
constexpr int areaHeight = 273;
// Boxes and labels are found and paired only through these prefixes plus a row number.
const QString boxPrefix = QStringLiteral("Ed");
const QString labelPrefix = QStringLiteral("Labl");
constexpr int spacerNumber = 700; // beyond every alternative's row
} // namespace

TForm8::TForm8(Session& session, Forms& forms, QWidget* parent)
    : WindowWithCompanion(session, forms, parent) {
    setObjectName(QStringLiteral("Form8"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(355, 339);
    addTitle(this, QStringLiteral("Альтернативы"), QRect(0, 0, 193, areaTop));
    addTitle(this, QStringLiteral("Значения"), QRect(193, 0, 355 - 193, areaTop));
    ScrollBox1 = makeScrollBox(this, QRect(0, areaTop, 355, areaHeight));
    QWidget* area = scrollContent(ScrollBox1);
    Bevel3 = addColumnFrame(ScrollBox1, QStringLiteral("Bevel3"), 0, 193);
    Bevel4 = addColumnFrame(ScrollBox1, QStringLiteral("Bevel4"), 193, area->width() - 193);

    // Both buttons sit at y 25 + 273 + 8 = 306. With 355 / 2 = 177 in integer division, the close
    // button starts at x 197 and the categories button at x 67.
    BitBtn1 = addBottomButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"),
                              355 / 2 + 20, areaTop + areaHeight + 8);
    BitBtn2 = addBottomButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Категории"),
                              355 / 2 - 110, areaTop + areaHeight + 8);
    // The lambda drops the bool that clicked carries and calls BitBtn1Click without a name box, so
    // the click takes the closing path.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &TForm8::BitBtn2Click);
    // With this filter, a key on the close button stops Timer1, so a pending select-all of a name
    // box is dropped.
    BitBtn1->installEventFilter(this);

    // Every key in a name box restarts Timer1, and Timer1Timer stops it, so the selection happens
    // once, after the last key.
    Timer1 = makeChangeTimer(this);
    connect(Timer1, &QTimer::timeout, this, &TForm8::Timer1Timer);
}

// Rebuilds every row for the task's current alternatives. The criterion is not kept, so every
// later refresh must be passed it again.
void TForm8::fillRows(const kestrova::crit& criterion) {
    const kestrova::Task& task = session_.task;
    clearRows(ScrollBox1);
    QWidget* area = scrollContent(ScrollBox1);
    QFont font = area->font();
    font.setPointSize(10);
    const int rows = task.alternatives.rowCount();
    for (int i = 0; i < rows; ++i) {
        // Column 0 of the alternatives table is the name that is shown and also the key findCell
        // uses in refreshValueLabels.
        const QString name = qtText(task.alternatives.cell(i, 0));
        auto* box = new QLineEdit(name, area);
        box->setObjectName(boxPrefix + QString::number(i));
        // The box is 10 pixels narrower than the Bevel3 column, with 5 on each side. The label
        // below is 22 narrower than Bevel4.
        box->setGeometry(Bevel3->x() + 5, rowTop(i), Bevel3->width() - 10, 22);
        box->setFrame(false);
        box->setReadOnly(true);
        box->setFont(font);
        box->setToolTip(name);
        // Routes this box's keys and clicks through eventFilter.
        box->installEventFilter(this);
        box->show();
        auto* label = new QLabel(area);
        label->setObjectName(labelPrefix + QString::number(i));
        label->setGeometry(Bevel4->x() + 5, rowTop(i), Bevel4->width() - 22, 20);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setFont(font);
        label->show();
    }
    refreshValueLabels(criterion);
    // Spacer height is 30 pixels per row plus 15; for example, 8 alternatives give 255.
    addSpacer(ScrollBox1, 30 * rows + 15, labelPrefix + QString::number(spacerNumber));
    setWindowTitle(QStringLiteral("Критерий: ") + qtText(criterion.name));
}

bool TForm8::isNameBox(const QObject* control) const {
    // All three checks must pass: it must be a QLineEdit, its name must parse to a row with
    // boxPrefix, and it must be a direct child of the scroll content. Null gives false.
    return control && qobject_cast<const QLineEdit*>(control) &&
           rowNumber(control, boxPrefix) >= 0 && control->parent() == scrollContent(ScrollBox1);
}

QLineEdit* TForm8::focusedNameBox() const {
    QWidget* focused = focusWidget();
    return isNameBox(focused) ? static_cast<QLineEdit*>(focused) : nullptr;
}

QLabel* TForm8::valueLabelOf(const QLineEdit* nameBox) const {
    const int row = rowNumber(nameBox, boxPrefix);
    // The result is nullptr when the box's name has no row or no label carries the matching name.
    return row < 0 ? nullptr : findChild<QLabel*>(labelPrefix + QString::number(row));
}

void TForm8::clearValueLabels() {
    for (QLabel* label : scrollContent(ScrollBox1)->findChildren<QLabel*>())
        if (rowNumber(label, labelPrefix) >= 0) {
            label->clear();
            label->setToolTip({});
        }
}

void TForm8::refreshValueLabels(const kestrova::crit& criterion) {
    const kestrova::Task& task = session_.task;
    for (int i = 0; i < task.alternatives.rowCount(); ++i) {
        QLabel* label = findChild<QLabel*>(labelPrefix + QString::number(i));
        // A row with no label, for example before fillRows has run, is skipped.
        if (!label) continue;
        // When the criterion has no cell for this alternative's name, verbalWord is given -1
        // instead of a value.
        const kestrova::alt* cell = kestrova::findCell(criterion, task.alternatives.cell(i, 0));
        const QString word = qtText(kestrova::verbalWord(task, criterion, cell ? cell->value : -1));
        label->setText(word);
        label->setToolTip(word);
    }
}

// Serves two paths. With a name box, from a double-click, it passes the box and Qt::Key_Return to
// form9's ListBox2KeyPress and does not close. Without one, it is the close button: the focus goes
// to BitBtn1 while the window is shown, then the base reject runs.
void TForm8::BitBtn1Click(QLineEdit* nameBox) {
    if (nameBox) {
        forms_.form9->ListBox2KeyPress(nameBox, Qt::Key_Return);
        return;
    }
    if (isVisible()) BitBtn1->setFocus();
    WindowWithCompanion::reject();
}

void TForm8::BitBtn2Click() {
    // Without an edited criterion, form9 is given an empty category.
    const kestrova::crit* criterion = forms_.form3->editedCriterion();
    forms_.form9->showCategories(criterion ? qtText(criterion->category) : QString());
}

void TForm8::FormActivate() {
    const kestrova::crit* criterion = forms_.form3->editedCriterion();
    // The prompt comes only when form3 has a criterion, its category is empty, and form9 is
    // already shown.
    if (criterion && criterion->category.empty() && forms_.form9->isVisible())
        forms_.form9->askForCategory();
}

void TForm8::Timer1Timer() {
    // Stopping the timer makes each burst of keys select at most once.
    if (QLineEdit* box = focusedNameBox()) box->selectAll();
    Timer1->stop();
}

void TForm8::placeCompanion() {
    forms_.form9->followVerbal();
}

void TForm8::moveEvent(QMoveEvent* event) {
    WindowWithCompanion::moveEvent(event);
    // form9 follows only while both windows are shown.
    if (isVisible() && forms_.form9->isVisible()) forms_.form9->followVerbal();
}

void TForm8::changeEvent(QEvent* event) {
    WindowWithCompanion::changeEvent(event);
    // ActivationChange also arrives on deactivation; isActiveWindow keeps only the gaining case.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

bool TForm8::eventFilter(QObject* watched, QEvent* event) {
    const bool nameBox = isNameBox(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (nameBox) {
            // Every key in a name box restarts the timer, Enter included; keys other than Return
            // and Enter go on to the box.
            Timer1->start();
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // After the key's own handling: the picker may answer with a message box.
                QPointer<QLineEdit> box = static_cast<QLineEdit*>(watched);
                QMetaObject::invokeMethod(
                    this,
                    [this, box, pressed = key->key()] {
                        if (box) forms_.form9->ListBox2KeyPress(box, pressed);
                    },
                    Qt::QueuedConnection);
                return true;
            }
        } else if (watched == BitBtn1) {
            // A key on the close button cancels a pending select-all.
            Timer1->stop();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (nameBox) {
            auto* box = static_cast<QLineEdit*>(watched);
            // The release is passed on, so the selection runs after the box's own release
            // handling; with box as context, the call is dropped if the box is gone.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (nameBox) {
            // A double-click is handled at once, not queued, and is taken so the box's own
            // double-click handling does not run.
            BitBtn1Click(static_cast<QLineEdit*>(watched));
            return true;
        }
        break;
    default:
        break;
    }
    return WindowWithCompanion::eventFilter(watched, event);
}
