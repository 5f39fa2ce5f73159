#pragma once
// The chart of the sensitivity window: every participant's total against one weight over the
// parameter's range, one line per alternative. A line is bold over the weights where its
// alternative is in the conclusion, infeasible alternatives are dashed red (and can be hidden),
// a solid vertical line stands at the current weight and a dashed one at the trial weight, and
// marks on the top edge show where the conclusion changes. Pointing at a line tells the
// alternative's name and total there; a click picks the trial weight. Assistive technology
// reads one item per line (its totals at the ends of the range and at the current weight, and
// where it is in the conclusion) and one per change of the conclusion.

#include "ui/common/painted_items_accessible.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

class SensitivityChart : public QWidget, public PaintedItems {
    Q_OBJECT
  public:
    // One alternative's line: total = intercept + slope * weight.
    struct Line {
        QString name;
        double intercept = 0;
        double slope = 0;
        bool feasible = true;
        // Whole-weight stretches [first, second] where the alternative is in the conclusion.
        std::vector<std::pair<long long, long long>> concluding;
    };
    // Where the conclusion changes: the first weight of a new segment and what it says.
    struct Change {
        long long weight = 0;
        QString text;
    };

    explicit SensitivityChart(QWidget* parent = nullptr);

    // The range, the lines and the changes of one parameter; the current weight.
    void setChart(long long low, long long high, long long current, std::vector<Line> lines,
                  std::vector<Change> changes);
    void setTrialWeight(long long weight);
    void setInfeasibleShown(bool shown);
    bool infeasibleShown() const { return infeasibleShown_; }

    // What the pointer at `pos` tells (an alternative's name and total, or a change), empty
    // when it points at nothing.
    QString tipAt(const QPoint& pos) const;
    // The whole weight under the horizontal position `x` (clamped to the range).
    long long weightAt(int x) const;
    // The horizontal position of a weight in the widget.
    int xOf(double weight) const;

    // The colour of a participant's line (infeasible ones red), for a legend beside the chart.
    static QColor lineColour(int line, bool feasible);
    // A total as the program shows totals everywhere: the core's fixed text, one decimal after
    // a point ("71.9").
    static QString totalText(double total);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    int accessibleItemCount() const override;
    QString accessibleItemText(int index) const override;
    QRect accessibleItemRect(int index) const override;

  signals:
    // A click at a weight: it becomes the trial weight.
    void weightPicked(long long weight);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QRect plotRect() const;
    double yOf(double total) const;
    bool lineShown(int line) const;
    QString spokenLine(const Line& line) const;

    long long low_ = 0;
    long long high_ = 100;
    long long current_ = 0;
    long long trial_ = 0;
    double bottom_ = 0; // the totals' range shown
    double top_ = 1;
    double totalStep_ = 1; // between the total ticks
    std::vector<Line> lines_;
    std::vector<Change> changes_;
    bool infeasibleShown_ = true;
};
