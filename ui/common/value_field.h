#pragma once
// The numeric field of the value windows: a real number with at most 5 decimal places, typed in
// at most 12 characters, between -999999999999 and 999999999999, shown as value text. A value
// set to it is shown whole, however long its text, and reads back exactly as set until the user
// changes the text. It reports being entered and left (moving between controls, not switching
// windows) and the keys Enter and Esc.

#include <QLineEdit>

class ValueField : public QLineEdit {
    Q_OBJECT
  public:
    ValueField(char separator, QWidget* parent);

    double value() const;
    void setValue(double value);

  signals:
    void entered();
    void left();
    void keyDown(int key); // Enter or Esc, reported after the key's own handling has ended

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    char separator_;
    double shownValue_ = 0; // the value last set, and the text it was shown as
    QString shownText_;
};
