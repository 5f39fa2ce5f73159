#pragma once
// The numeric field of the value windows: a real number with at most 5 decimal places, at most
// 12 characters, between -999999999999 and 999999999999, shown as value text. It reports being
// entered and left (moving between controls, not switching windows) and the keys Enter and Esc.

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
};
