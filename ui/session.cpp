/*
 * Builds the session and fills its decimal separator from the system locale, with '.' as the
 * fallback.
 */
#include "ui/session.h"

#include <QLocale>

Session::Session() {
    const QString point = QLocale::system().decimalPoint();
    decimalSeparator = point.size() == 1 && point.at(0).unicode() < 128 ? static_cast<char>(point.at(0).unicode()) : '.';
}
