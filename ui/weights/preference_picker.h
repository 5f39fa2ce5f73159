#pragma once
// The preference picker: a borderless window beside the pairwise comparison window with the
// nine-step preference scale. Choosing a step writes it into the comparison matrix's current cell
// above the diagonal and its reciprocal into the mirror cell.

#include "ui/common/window_base.h"

class QTableWidget;
class WeightsWindow;

class PreferencePicker : public KestrovaWindow {
    Q_OBJECT
  public:
    // A companion of `weights`, created by it.
    PreferencePicker(Session& session, WeightsWindow& weights);

    // The titles of the two scale columns ("Ki над Kj" and the reverse); empty texts clear them.
    void setColumnTitles(const QString& forward, const QString& backward);

    // Gives the scale table the focus (Enter on a matrix cell above the diagonal).
    void focusScale();

    // Esc: the comparison window closes as from "&Закрыть".
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc closes as "&Закрыть" once the key's own handling has ended ("Вычислить веса?" may
    // follow).
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildScaleTable();
    void fillScale();
    void addCornerTitle(const QFont& font);
    void choosePreference();

    WeightsWindow& weightsWindow_;
    QTableWidget* scaleTable_ = nullptr;
};
