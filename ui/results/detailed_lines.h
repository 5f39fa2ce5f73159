#pragma once
// The lines of the detailed evaluation window, painted in one widget: per line the name, then a
// bar (criteria and weighted rules) or a status text (constraint rules), the score column and
// the weight column. With one alternative a line is 25 high (top 25·n − 20); when a fixed
// alternative is compared with the selected one, a line is 49 high and holds two values,
// the fixed one above the selected one. Assistive technology reads each line as one text:
// "Цена: 8.5, вес 30", "Гарантия: Выполняется", or both values of a paired line.

#include "model/evaluation/detail_view.h"
#include "ui/common/painted_items_accessible.h"

#include <QWidget>

#include <optional>
#include <vector>

class DetailedLines : public QWidget, public PaintedItems {
    Q_OBJECT
  public:
    explicit DetailedLines(QWidget* parent = nullptr);

    // `fixed`, when given, holds the same lines for the fixed alternative.
    void setLines(std::vector<kestrova::DetailLine> selected,
                  std::optional<std::vector<kestrova::DetailLine>> fixed);
    int lineCount() const { return static_cast<int>(selected_.size()); }
    bool paired() const { return fixed_.has_value(); }

    // Geometry of line n (from 1), in this widget's coordinates; `upper` picks the fixed
    // alternative's part of a paired line.
    QRect nameRect(int n) const;
    QRect valueRect(int n, bool upper) const; // the bar or the status text
    QRect scoreRect(int n) const;
    QRect weightRect(int n) const;

    // The texts as shown: the status ("Выполняется"/"Не выполняется", empty on other lines),
    // the score column (two lines joined by "\n" when paired) and the weight column.
    QString name(int n) const;
    QString statusText(int n, bool upper) const;
    QString scoreText(int n) const;
    QString weightText(int n) const;

    static int namesFrameWidth() { return 157; }
    static int numberColumnWidth() { return 60; }
    QSize sizeHint() const override;

    int accessibleItemCount() const override { return lineCount(); }
    QString accessibleItemText(int index) const override;
    QRect accessibleItemRect(int index) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    const kestrova::DetailLine& line(int n, bool upper) const;
    int lineHeight() const { return paired() ? 49 : 25; }
    void paintFrames(QPainter& painter) const;
    void paintValue(QPainter& painter, int n, bool upper) const;
    void paintLine(QPainter& painter, int n) const;
    QString spokenValue(int n, bool upper) const;

    std::vector<kestrova::DetailLine> selected_;
    std::optional<std::vector<kestrova::DetailLine>> fixed_;
    QFont nameFont_;
    QFont valueFont_;
};
