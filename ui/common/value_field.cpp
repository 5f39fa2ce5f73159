#include "ui/common/value_field.h"

#include "model/base/text.h"
#include "ui/common/qt_text.h"
#include "ui/common/readable_text.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QValidator>

#include <algorithm>

namespace {

constexpr double fieldLimit = 999999999999.0;
constexpr int typingLimit = 12; // characters

class NumberValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        static const QRegularExpression shape(QStringLiteral("^-?\\d*([.,]\\d{0,5})?$"));
        if (!shape.match(input).hasMatch()) return Invalid;
        const auto number = kestrova::parseNumber(input.toStdString());
        if (!number) return Intermediate;
        return *number >= -fieldLimit && *number <= fieldLimit ? Acceptable : Invalid;
    }
};

bool movesBetweenControls(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

ValueField::ValueField(char separator, QWidget* parent) : QLineEdit(parent), separator_(separator) {
    setMaxLength(typingLimit);
    setValidator(new NumberValidator(this));
    setAlignment(Qt::AlignLeft);
    setFixedBase(this, QColor(192, 192, 192));
}

double ValueField::value() const {
    if (text() == shownText_) return shownValue_;
    return kestrova::parseNumber(text().toStdString()).value_or(0.0);
}

void ValueField::setValue(double value) {
    shownValue_ = value;
    shownText_ = qtText(kestrova::valueText(value, separator_));
    // The limit is for typing: a longer stored value is shown whole, and typing may not make
    // it longer still.
    setMaxLength(std::max<int>(typingLimit, shownText_.size()));
    setText(shownText_);
    setCursorPosition(0); // a value wider than the field shows its leading digits
}

void ValueField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (movesBetweenControls(event->reason())) emit entered();
}

void ValueField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (movesBetweenControls(event->reason())) {
        setValue(value()); // shown as value text again
        emit left();
    }
}

void ValueField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: {
        // Handled at the next turn of the event loop: what it does may show a message box,
        // which must not run inside this field's own key handling.
        const int key = event->key();
        QMetaObject::invokeMethod(
            this, [this, key] { emit keyDown(key); }, Qt::QueuedConnection);
        event->accept();
        return;
    }
    default:
        QLineEdit::keyPressEvent(event);
    }
}
