#pragma once
// Steps several flows share, taken as a user takes them.

#include "desktop_harness.h"

#include "model/base/codepage.h"
#include "model/base/task.h"
#include "ui/common/qt_text.h"
#include "ui/session/session.h"

#include <QApplication>
#include <QFileDialog>

#include <chrono>
#include <thread>

namespace desktop {

// Criteria of the example task: a numeric, a graphical and a verbal one.
inline const QString price = QStringLiteral("Цена");
inline const QString screen = QStringLiteral("Качество экрана");
inline const QString supplier = QStringLiteral("Надёжность поставщика");

// Three numeric criteria without weights and two alternatives.
inline kestrova::Task threeCriteria() {
    using kestrova::cp;
    kestrova::Task task;
    const char* alternatives[] = {"Первый", "Второй"};
    task.alternatives.setRowCount(2);
    for (int i = 0; i < 2; ++i)
        task.alternatives.setCell(i, 0, cp(alternatives[i]));
    const char* criteria[] = {"Цена", "Качество", "Сервис"};
    task.criteria.setRowCount(4);
    for (int r = 1; r <= 3; ++r) {
        task.criteria.setCell(r, kestrova::critNameCol, cp(criteria[r - 1]));
        task.criteria.setCell(r, kestrova::critTypeCol, cp("Ч"));
        kestrova::crit& record = task.critList.emplace_front();
        record.name = cp(criteria[r - 1]);
        for (int i = 0; i < 2; ++i)
            record.alts.push_front({{}, {}, cp(alternatives[i]), 50.0 + i, 0});
    }
    return task;
}

// Whether the keys the user presses go to the widget now: its window is the active window and
// the widget has the focus in it.
inline bool hasKeyboard(const QPointer<QWidget>& widget) {
    return onGui([&] {
        return widget && QApplication::activeWindow() == widget->window() &&
               QApplication::focusWidget() == widget.data();
    });
}

// Records a failure unless the window (a companion beside its modal window) is on top near each
// of its four corners. The window manager restacks after a showing or a click, so the companion
// may take a moment to come back: it is given up to three seconds.
inline void expectOnTopAtCorners(User& user, const QPointer<QWidget>& window) {
    const QRect inside =
        onGui([&] { return window ? window->rect().adjusted(5, 5, -5, -5) : QRect(); });
    const QPoint corners[] = {inside.topLeft(), inside.topRight(), inside.bottomLeft(),
                              inside.bottomRight()};
    const auto onTop = [&] {
        for (const QPoint& corner : corners)
            if (!user.seesOnTop(window, corner)) return false;
        return true;
    };
    for (int waited = 0; waited < 3000 && !onTop(); waited += 50)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (const QPoint& corner : corners)
        user.expectOnTop(window, corner);
}

// Whether a file dialog is shown and has the keyboard.
inline bool fileDialogActive() {
    return onGui([] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        return dialog && dialog->isVisible() && dialog->isActiveWindow();
    });
}

// Данные → Оценка → the item (by object name: "N3" by criteria, "N5" by criteria and rules);
// the Pareto-optimal set, when the settings show it, is closed: the results window is active.
inline void evaluateFromTheMenu(User& user, const QString& item) {
    user.chooseMenu(QStringLiteral("Form1"), QStringLiteral("Data1"), QStringLiteral("О&ценка"));
    user.choosePopupItem(item);
    if (waitUntil(
            [] {
                return QApplication::activeWindow() &&
                       QApplication::activeWindow()->objectName() == QLatin1String("Form14");
            },
            3000))
        user.click(user.control(QStringLiteral("Form14"), QStringLiteral("Button1")));
    user.waitActive(QStringLiteral("Form11"));
}

// Данные → Критерии: the criteria editor, active.
inline void openCriteriaEditor(User& user) {
    user.chooseMenu(QStringLiteral("Form1"), QStringLiteral("Data1"), QStringLiteral("Criteria1"));
    user.waitActive(QStringLiteral("Form3"));
}

// In the criteria editor, open already: a click on the criterion's name, then "Ввести
// значения".
inline void openValuesFromEditor(User& user, const QString& criterion) {
    user.waitActive(QStringLiteral("Form3"));
    const int row =
        onGui([&] { return kestrova::criteriaRowOf(session().task, coreTextChecked(criterion)); });
    DESKTOP_REQUIRE(row > 0, "the task has no criterion " + utf8(criterion));
    user.clickCell(user.control(QStringLiteral("Form3"), QStringLiteral("StringGrid1")), row - 1,
                   kestrova::critNameCol);
    user.click(user.control(QStringLiteral("Form3"), QStringLiteral("BitBtn3")));
}

// Данные → Критерии, then the values of the criterion.
inline void openValuesOf(User& user, const QString& criterion) {
    openCriteriaEditor(user);
    openValuesFromEditor(user, criterion);
}

// The value of an alternative's cell under a criterion, as the task holds it now.
inline double storedValue(const QString& criterion, const QString& alternative) {
    return onGui([&] {
        const kestrova::crit* c =
            kestrova::findCriterion(session().task, coreTextChecked(criterion));
        const kestrova::alt* cell =
            c ? kestrova::findCell(*c, coreTextChecked(alternative)) : nullptr;
        return cell ? cell->value : -12345.0;
    });
}

} // namespace desktop
