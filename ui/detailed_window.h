#pragma once
// TForm12: the detailed evaluation window: the selected alternative's total broken down by
// criterion and rule, or, with a row fixed in the results window, the fixed alternative and the
// selected one line by line. It takes the results window's place while it stands (blocking the
// rest of the program as that window did) and gives it back on closing.

#include "ui/window_base.h"

class DetailedLines;
class QLabel;
class QScrollArea;

class TForm12 : public KestrovaWindow {
    Q_OBJECT
  public:
    TForm12(Session& session, Forms& forms, QWidget* parent);

    // Fills the window for the results window's selected row (and its fixed row), shows it in
    // the results window's place and hides that window. Needs a selected row.
    void openDetails();

    void BitBtn1Click();

  public slots:
    void reject() override; // Esc and the close box: the results window comes back

  private:
    QWidget* buildHeader();
    QWidget* buildBottom();
    void fillHeader(const QString& names, const QString& totals);
    void setSpacerWidth();

    DetailedLines* lines_ = nullptr;
    QScrollArea* scrollBox_ = nullptr;
    QLabel* names_ = nullptr;   // Label1
    QLabel* totals_ = nullptr;  // Label2
    QLabel* maximum_ = nullptr; // Label4
    QWidget* spacer_ = nullptr; // Panel6
};
