/*
 * Converts between Qt strings and the core's Windows-1251 strings, always by way of UTF-8 and the
 * core's codepage functions.
 */
#include "ui/common/qt_text.h"

#include "model/base/codepage.h"

QString qtText(const std::string& cp1251) {
    const std::string utf8 = kestrova::toUtf8(cp1251);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString messageText(const std::string& cp1251) {
    const std::string utf8 = kestrova::messageToUtf8(cp1251);
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

std::optional<std::string> coreText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return kestrova::toCp1251(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::string coreTextChecked(const QString& text) {
    // A text that does not fit becomes an empty string, not a partial one.
    return coreText(text).value_or(std::string());
}

QValidator::State Cp1251Validator::validate(QString& input, int&) const {
    // Invalid, never Intermediate: Qt refuses the edit itself, so the field never holds a
    // character that cannot be converted.
    return coreText(input) ? Acceptable : Invalid;
}
