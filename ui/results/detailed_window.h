#pragma once
// The detailed evaluation window: the selected alternative's total broken down by criterion and
// rule, or, with a row fixed in the results window, the fixed alternative and the
// selected one line by line. It takes the results window's place while it stands (blocking the
// rest of the program as that window did) and gives it back on closing.

#include "ui/common/window_base.h"

#include <QPointer>

namespace kestrova {
struct ResultsView;
}
class DetailedLines;
class QLabel;
class QScrollArea;

class DetailedWindow : public KestrovaWindow {
    Q_OBJECT
  public:
    DetailedWindow(Session& session, QWidget* parent);

    // Fills the window for row `selected` of `view` (rows from 1; and row `fixed` beside it when
    // that is not 0), shows it in the place of `resultsWindow` and hides that window until this
    // one closes. Needs a selected row.
    void openDetails(const kestrova::ResultsView& view, int selected, int fixed,
                     QWidget* resultsWindow);

  public slots:
    void reject() override; // "&Закрыть", Esc and the close box: the results window comes back

  private:
    QWidget* buildHeader();
    QWidget* buildBottom();
    void fillHeader(const QString& names, const QString& totals, const QString& maximum);
    void setSpacerWidth();

    QPointer<QWidget> resultsWindow_; // hidden while this window stands in its place
    DetailedLines* lines_ = nullptr;
    QScrollArea* linesArea_ = nullptr;
    QLabel* namesLabel_ = nullptr;
    QLabel* totalsLabel_ = nullptr;
    QLabel* maximumLabel_ = nullptr;
    QWidget* columnSpacer_ = nullptr; // lines the header up with the number columns
};
