#pragma once
// What every window test shares: reaching a window's control by its object name (the name the
// window tables give it, "BitBtn3", "StringGrid1"), failing the running test when it is missing.

#include <QObject>
#include <QString>
#include <QtTest>

#include <exception>

// Thrown after the failure is recorded, so the test stops at the missing control (the test
// program ends there: QtTest reports the failure and the exception).
struct MissingControl : std::exception {
    const char* what() const noexcept override { return "missing control"; }
};

// The control of `window` named `name` (a descendant of any depth) as a T; a control that is
// missing or of another type fails the running test and ends it.
template <typename T> T* control(const QObject* window, const QString& name) {
    if (T* found = window->findChild<T*>(name)) return found;
    QTest::qFail(qPrintable(QStringLiteral("%1 has no %2 \"%3\"")
                                .arg(window->objectName(),
                                     QString::fromLatin1(T::staticMetaObject.className()), name)),
                 __FILE__, __LINE__);
    throw MissingControl();
}

template <typename T> T* control(const QObject* window, const char* name) {
    return control<T>(window, QString::fromLatin1(name));
}
