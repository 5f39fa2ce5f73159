#pragma once
// The desktop program's edge between Qt's Unicode strings and the core's Windows-1251 texts.
// Every conversion of the program goes through here (and the core's codepage module).

#include <QString>
#include <QValidator>

#include <optional>
#include <string>

// A core text (Windows-1251) as a Qt string.
QString qtText(const std::string& cp1251);

// A core message as shown in a box: "\r" becomes a line break.
QString messageText(const std::string& cp1251);

// A Qt string as a core text; nullopt when a character has no Windows-1251 byte.
std::optional<std::string> coreText(const QString& text);

// A Qt string known to fit (checked where it was typed) as a core text.
std::string coreTextChecked(const QString& text);

// Refuses typing a character that Windows-1251 cannot hold, so nothing turns into "?" later.
class Cp1251Validator : public QValidator {
    Q_OBJECT
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};
