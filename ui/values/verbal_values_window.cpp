/*
 * Shows a verbal criterion's values in two scrolled columns, with one read-only name box and one
 * value label per alternative. The box and label of a row are paired only by object names:
 * boxPrefix or labelPrefix followed by the row number. fillRows must run first, because it stores
 * the criterion that refreshValueLabels, openCategories and askForMissingCategory read. Keys and
 * clicks in the name boxes reach eventFilter. Enter or a double-click is handed, queued, to the
 * CategoryPicker that the constructor creates and attaches as companion, and moveEvent and
 * placeCompanion keep calling its followVerbal.
 */
#include "ui/values/verbal_values_window.h"

#include "model/editing/values_edit.h"
#include "ui/common/qt_text.h"
#include "ui/common/value_rows.h"
#include "ui/common/value_table.h"
#include "ui/session/session.h"
#include "ui/values/category_picker.h"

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
// rowNumber, isNameBox, valueLabelOf and the label lookups find controls only through these
// prefixes plus a row number, so renaming one breaks the pairing of a box with its label.
const QString boxPrefix = QStringLiteral("Ed");
const QString labelPrefix = QStringLiteral("Labl");
constexpr int spacerNumber = 700; // beyond every alternative's row
} // namespace

VerbalValuesWindow::VerbalValuesWindow(Session& session, QWidget* parent)
    : WindowWithCompanion(session, parent) {
    setObjectName(QStringLiteral("Form8"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(355, 339);
    // The two titles meet at x 193, the same split as the names and values column frames set up
    // below.
    addTitle(this, QStringLiteral("Альтернативы"), QRect(0, 0, 193, areaTop));
    addTitle(this, QStringLiteral("Значения"), QRect(193, 0, 355 - 193, areaTop));
    rowsArea_ = makeScrollBox(this, QRect(0, areaTop, 355, areaHeight));
    QWidget* area = scrollContent(rowsArea_);
    namesColumn_ = addColumnFrame(rowsArea_, QStringLiteral("Bevel3"), 0, 193);
    // The values column is as wide as the scroll content minus 193, so it relies on the content
    // width that makeScrollBox has already set.
    valuesColumn_ = addColumnFrame(rowsArea_, QStringLiteral("Bevel4"), 193, area->width() - 193);

    // Both buttons sit 8 pixels below the scroll area, at y 25 + 273 + 8 = 306. Since 355 / 2 is
    // 177 in integer division, the close button starts at x 197 and the categories button at x 67.
    closeButton_ = addBottomButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"),
                                   355 / 2 + 20, areaTop + areaHeight + 8);
    QPushButton* categories =
        addBottomButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Категории"),
                        355 / 2 - 110, areaTop + areaHeight + 8);
    connect(closeButton_, &QPushButton::clicked, this, &VerbalValuesWindow::closeWindow);
    connect(categories, &QPushButton::clicked, this, &VerbalValuesWindow::openCategories);
    // With this filter, a key on the close button stops selectTimer_, so a select-all queued by a
    // key in a name box does not fire after the keyboard has moved to the button.
    closeButton_->installEventFilter(this);

    // Every key in a name box restarts this timer, and selectFocusedName stops it, so the
    // selection happens once, a while after the last key.
    selectTimer_ = makeChangeTimer(this);
    connect(selectTimer_, &QTimer::timeout, this, &VerbalValuesWindow::selectFocusedName);
    picker_ = new CategoryPicker(session, *this);
    attachCompanion(picker_);
}

// criterion_ is set before anything else because refreshValueLabels returns without touching the
// labels while it is null.
void VerbalValuesWindow::fillRows(kestrova::crit& criterion) {
    criterion_ = &criterion;
    const kestrova::Task& task = session_.task;
    clearRows(rowsArea_);
    QFont font = scrollContent(rowsArea_)->font();
    font.setPointSize(10);
    const int rows = task.alternatives.rowCount();
    for (int i = 0; i < rows; ++i)
        addNameRow(i, qtText(task.alternatives.cell(i, 0)), font);
    refreshValueLabels();
    // Spacer height is 30 pixels per row plus 15; for example, 8 alternatives give 30 * 8 + 15 =
    // 255.
    addSpacer(rowsArea_, 30 * rows + 15, labelPrefix + QString::number(spacerNumber));
    setWindowTitle(QStringLiteral("Критерий: ") + qtText(criterion.name));
    focusFirstRow(rowsArea_, boxPrefix);
}

void VerbalValuesWindow::addNameRow(int row, const QString& name, const QFont& font) {
    QWidget* area = scrollContent(rowsArea_);
    auto* box = new QLineEdit(name, area);
    box->setObjectName(boxPrefix + QString::number(row));
    // The box is 10 pixels narrower than the names column, leaving 5 on each side. The label is 22
    // narrower than the values column, and both take rowTop(row) as their top.
    box->setGeometry(namesColumn_->x() + 5, rowTop(row), namesColumn_->width() - 10, 22);
    box->setFrame(false);
    box->setReadOnly(true);
    box->setFont(font);
    box->setToolTip(name);
    // The filter routes this box's keys and clicks through filterNameBoxEvent.
    box->installEventFilter(this);
    box->show();
    auto* label = new QLabel(area);
    label->setObjectName(labelPrefix + QString::number(row));
    label->setGeometry(valuesColumn_->x() + 5, rowTop(row), valuesColumn_->width() - 22, 20);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setFont(font);
    label->show();
}

bool VerbalValuesWindow::isNameBox(const QObject* control) const {
    // All three checks must pass: it must be a QLineEdit, its name must parse to a row with
    // boxPrefix, and it must be a direct child of the scroll content. A null control, or a line
    // edit elsewhere with a similar name, gives false.
    return control && qobject_cast<const QLineEdit*>(control) &&
           rowNumber(control, boxPrefix) >= 0 && control->parent() == scrollContent(rowsArea_);
}

QLineEdit* VerbalValuesWindow::focusedNameBox() const {
    QWidget* focused = focusWidget();
    return isNameBox(focused) ? static_cast<QLineEdit*>(focused) : nullptr;
}

QLabel* VerbalValuesWindow::valueLabelOf(const QLineEdit* nameBox) const {
    const int row = rowNumber(nameBox, boxPrefix);
    // The row is parsed from the box's name, and the label is searched among all of the window's
    // descendants. The result is nullptr when the name has no row or no label has the matching
    // name.
    return row < 0 ? nullptr : findChild<QLabel*>(labelPrefix + QString::number(row));
}

void VerbalValuesWindow::clearValueLabels() {
    // Only the text and tooltip of the labels whose names parse with labelPrefix are cleared; the
    // labels themselves stay in place.
    for (QLabel* label : scrollContent(rowsArea_)->findChildren<QLabel*>())
        if (rowNumber(label, labelPrefix) >= 0) {
            label->clear();
            label->setToolTip({});
        }
}

void VerbalValuesWindow::refreshValueLabels() {
    if (!criterion_) return;
    const kestrova::crit& criterion = *criterion_;
    const kestrova::Task& task = session_.task;
    for (int i = 0; i < task.alternatives.rowCount(); ++i) {
        QLabel* label = findChild<QLabel*>(labelPrefix + QString::number(i));
        // A row with no label, for example before fillRows has built the rows, is skipped.
        if (!label) continue;
        // For each row, the criterion's cell is looked up by the alternative's name. When there is
        // no cell, verbalWord gets -1 instead of a value.
        const kestrova::alt* cell = kestrova::findCell(criterion, task.alternatives.cell(i, 0));
        const QString word = qtText(kestrova::verbalWord(task, criterion, cell ? cell->value : -1));
        label->setText(word);
        label->setToolTip(word);
    }
}

void VerbalValuesWindow::showResetValues() {
    // A hidden window's labels are left as they are.
    if (isVisible()) refreshValueLabels();
}

void VerbalValuesWindow::closeWindow() {
    // Focus moves to the close button only while the window is shown; then the base reject closes
    // it.
    if (isVisible()) closeButton_->setFocus();
    WindowWithCompanion::reject();
}

void VerbalValuesWindow::openCategories() {
    const kestrova::crit* criterion = criterion_;
    picker_->showCategories(criterion ? qtText(criterion->category) : QString());
}

void VerbalValuesWindow::askForMissingCategory() {
    const kestrova::crit* criterion = criterion_;
    if (criterion && criterion->category.empty() && picker_->isVisible()) picker_->askForCategory();
}

// Stopping the timer here makes each burst of keys select at most once.
void VerbalValuesWindow::selectFocusedName() {
    if (QLineEdit* box = focusedNameBox()) box->selectAll();
    selectTimer_->stop();
}

void VerbalValuesWindow::placeCompanion() {
    picker_->followVerbal();
}

void VerbalValuesWindow::moveEvent(QMoveEvent* event) {
    WindowWithCompanion::moveEvent(event);
    if (isVisible() && picker_->isVisible()) picker_->followVerbal();
}

void VerbalValuesWindow::changeEvent(QEvent* event) {
    WindowWithCompanion::changeEvent(event);
    // ActivationChange arrives both when the window gains activation and when it loses it;
    // isActiveWindow keeps only the gaining case.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) askForMissingCategory();
}

bool VerbalValuesWindow::eventFilter(QObject* watched, QEvent* event) {
    // An event that filterNameBoxEvent takes stops here. Everything else, including keys on the
    // close button after they stop the timer, goes on to the base filter.
    if (isNameBox(watched) && filterNameBoxEvent(static_cast<QLineEdit*>(watched), event))
        return true;
    if (watched == closeButton_ && event->type() == QEvent::KeyPress) selectTimer_->stop();
    return WindowWithCompanion::eventFilter(watched, event);
}

void VerbalValuesWindow::openWordChoiceLater(QLineEdit* box) {
    // After the key's or click's own handling: the picker may answer with a message box.
    QMetaObject::invokeMethod(
        this,
        [this, guarded = QPointer<QLineEdit>(box)] {
            if (guarded) picker_->openWordChoice(guarded);
        },
        Qt::QueuedConnection);
}

bool VerbalValuesWindow::filterNameBoxEvent(QLineEdit* box, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Every key restarts the timer, Enter included. Only Return and Enter are taken; other
        // keys reach the read-only box as usual.
        selectTimer_->start();
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        openWordChoiceLater(box);
        return true;
    }
    case QEvent::MouseButtonRelease:
        // The event is passed on, so the selection runs after the box has handled the release
        // itself. With box as context, the call is dropped if the box is destroyed first.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
        return false;
    case QEvent::MouseButtonDblClick:
        openWordChoiceLater(box);
        // The event is taken, so the box's own double-click handling does not run.
        return true;
    default:
        return false;
    }
}
