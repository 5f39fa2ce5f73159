#include "ui/values/verbal_values_window.h"

#include "model/values_edit.h"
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
constexpr int areaTop = 25;
constexpr int areaHeight = 273;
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
    addTitle(this, QStringLiteral("Альтернативы"), QRect(0, 0, 193, areaTop));
    addTitle(this, QStringLiteral("Значения"), QRect(193, 0, 355 - 193, areaTop));
    ScrollBox1 = makeScrollBox(this, QRect(0, areaTop, 355, areaHeight));
    QWidget* area = scrollContent(ScrollBox1);
    Bevel3 = addColumnFrame(ScrollBox1, QStringLiteral("Bevel3"), 0, 193);
    Bevel4 = addColumnFrame(ScrollBox1, QStringLiteral("Bevel4"), 193, area->width() - 193);

    BitBtn1 = addBottomButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"),
                              355 / 2 + 20, areaTop + areaHeight + 8);
    BitBtn2 = addBottomButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Категории"),
                              355 / 2 - 110, areaTop + areaHeight + 8);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &VerbalValuesWindow::BitBtn2Click);
    BitBtn1->installEventFilter(this);

    Timer1 = makeChangeTimer(this);
    connect(Timer1, &QTimer::timeout, this, &VerbalValuesWindow::Timer1Timer);
    picker_ = new CategoryPicker(session, *this);
    attachCompanion(picker_);
}

void VerbalValuesWindow::fillRows(kestrova::crit& criterion) {
    criterion_ = &criterion;
    const kestrova::Task& task = session_.task;
    clearRows(ScrollBox1);
    QWidget* area = scrollContent(ScrollBox1);
    QFont font = area->font();
    font.setPointSize(10);
    const int rows = task.alternatives.rowCount();
    for (int i = 0; i < rows; ++i) {
        const QString name = qtText(task.alternatives.cell(i, 0));
        auto* box = new QLineEdit(name, area);
        box->setObjectName(boxPrefix + QString::number(i));
        box->setGeometry(Bevel3->x() + 5, rowTop(i), Bevel3->width() - 10, 22);
        box->setFrame(false);
        box->setReadOnly(true);
        box->setFont(font);
        box->setToolTip(name);
        box->installEventFilter(this);
        box->show();
        auto* label = new QLabel(area);
        label->setObjectName(labelPrefix + QString::number(i));
        label->setGeometry(Bevel4->x() + 5, rowTop(i), Bevel4->width() - 22, 20);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setFont(font);
        label->show();
    }
    refreshValueLabels();
    addSpacer(ScrollBox1, 30 * rows + 15, labelPrefix + QString::number(spacerNumber));
    setWindowTitle(QStringLiteral("Критерий: ") + qtText(criterion.name));
}

bool VerbalValuesWindow::isNameBox(const QObject* control) const {
    return control && qobject_cast<const QLineEdit*>(control) &&
           rowNumber(control, boxPrefix) >= 0 && control->parent() == scrollContent(ScrollBox1);
}

QLineEdit* VerbalValuesWindow::focusedNameBox() const {
    QWidget* focused = focusWidget();
    return isNameBox(focused) ? static_cast<QLineEdit*>(focused) : nullptr;
}

QLabel* VerbalValuesWindow::valueLabelOf(const QLineEdit* nameBox) const {
    const int row = rowNumber(nameBox, boxPrefix);
    return row < 0 ? nullptr : findChild<QLabel*>(labelPrefix + QString::number(row));
}

void VerbalValuesWindow::clearValueLabels() {
    for (QLabel* label : scrollContent(ScrollBox1)->findChildren<QLabel*>())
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
        if (!label) continue;
        const kestrova::alt* cell = kestrova::findCell(criterion, task.alternatives.cell(i, 0));
        const QString word = qtText(kestrova::verbalWord(task, criterion, cell ? cell->value : -1));
        label->setText(word);
        label->setToolTip(word);
    }
}

void VerbalValuesWindow::BitBtn1Click(QLineEdit* nameBox) {
    if (nameBox) {
        picker_->ListBox2KeyPress(nameBox, Qt::Key_Return);
        return;
    }
    if (isVisible()) BitBtn1->setFocus();
    WindowWithCompanion::reject();
}

void VerbalValuesWindow::BitBtn2Click() {
    const kestrova::crit* criterion = criterion_;
    picker_->showCategories(criterion ? qtText(criterion->category) : QString());
}

void VerbalValuesWindow::FormActivate() {
    const kestrova::crit* criterion = criterion_;
    if (criterion && criterion->category.empty() && picker_->isVisible()) picker_->askForCategory();
}

void VerbalValuesWindow::Timer1Timer() {
    if (QLineEdit* box = focusedNameBox()) box->selectAll();
    Timer1->stop();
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
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

bool VerbalValuesWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool nameBox = isNameBox(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (nameBox) {
            Timer1->start();
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // After the key's own handling: the picker may answer with a message box.
                QPointer<QLineEdit> box = static_cast<QLineEdit*>(watched);
                QMetaObject::invokeMethod(
                    this,
                    [this, box, pressed = key->key()] {
                        if (box) picker_->ListBox2KeyPress(box, pressed);
                    },
                    Qt::QueuedConnection);
                return true;
            }
        } else if (watched == BitBtn1) {
            Timer1->stop();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (nameBox) {
            auto* box = static_cast<QLineEdit*>(watched);
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (nameBox) {
            BitBtn1Click(static_cast<QLineEdit*>(watched));
            return true;
        }
        break;
    default:
        break;
    }
    return WindowWithCompanion::eventFilter(watched, event);
}
