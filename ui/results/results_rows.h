#pragma once
// The rows of the results window, painted in one widget so that a ranking of any length fills
// and scrolls at once: row n (from 1) at top 25·n − 20 holds the read-only name field (left 5,
// 180 wide, silver), the bar (left 225, 293 × 20) and the total in the right-hand column (71
// wide). A row is selected when its name field takes the focus: a click (any button) on the
// name, or Tab / Shift+Tab stepping through the names as through fields. Assistive technology
// reads each row as one text: "1. Альфа: 161.9 из 190, допустима".

#include "ui/common/painted_items_accessible.h"
#include "ui/common/window_frame.h"

#include <QString>
#include <QWidget>

#include <vector>

struct ResultsRow {
    QString name;
    QString totalText;
    GaugeValue gauge;
    bool feasible = true;
};

class ResultsRows : public QWidget, public PaintedItems {
    Q_OBJECT
  public:
    explicit ResultsRows(QWidget* parent = nullptr);

    // Replaces every row; nothing is selected afterwards.
    void setRows(std::vector<ResultsRow> rows, bool showGauges);
    int rowCount() const { return static_cast<int>(rows_.size()); }
    const ResultsRow& row(int n) const { return rows_[static_cast<std::size_t>(n - 1)]; }
    bool showGauges() const { return showGauges_; }

    int selectedRow() const { return selected_; } // 0 when none
    void clearSelection();

    // Geometry of row n, in this widget's coordinates.
    static int rowTop(int n) { return 25 * n - 20; }
    static QRect nameRect(int n) { return {5, rowTop(n), 180, 21}; }
    static QRect barRect(int n) { return {225, rowTop(n), 293, 20}; }
    QRect totalRect(int n) const { return {width() - 71 + 5, rowTop(n), 60, 20}; }

    QSize sizeHint() const override;

    int accessibleItemCount() const override { return rowCount(); }
    QString accessibleItemText(int index) const override;
    QRect accessibleItemRect(int index) const override;
    int accessibleFocusItem() const override { return selected_ - 1; }

  signals:
    void rowSelected(int n);
    void contextMenuOnName(const QPoint& globalPos);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;

  private:
    int nameAt(const QPoint& pos) const; // 0 when not over a name field
    int totalAt(const QPoint& pos) const;
    void select(int n);
    void paintFrames(QPainter& painter, const QRect& area) const;
    void paintRow(QPainter& painter, int n) const;

    std::vector<ResultsRow> rows_;
    bool showGauges_ = true;
    int selected_ = 0;
    QFont totalFont_;
};
