#pragma once
// The report as the report window shows it: one screen line per report line, all in the view's
// font and of the same height, read-only. Only the lines in sight are laid out and painted, so
// a report of any length shows at once. The view holds the report's Windows-1251 lines and
// turns a line into screen text when it paints it.
//
// As in a read-only text view: the mouse selects (drag, Shift+click, a double click takes a
// word, a third click the line), Ctrl+A selects everything, Ctrl+C, Ctrl+Insert and the context
// menu copy, and the keys (arrows, Page Up/Down, Space, Ctrl+Home/End) scroll.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPoint>

#include <string>
#include <vector>

class QTextLayout;

// A place in the report: a line (from 0) and a character of it (0 is before the first).
struct ReportPosition {
    qsizetype line = 0;
    qsizetype column = 0;
    friend bool operator==(const ReportPosition&, const ReportPosition&) = default;
    friend auto operator<=>(const ReportPosition&, const ReportPosition&) = default;
};

class ReportLinesView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit ReportLinesView(QWidget* parent = nullptr);

    // Shows `lines` (Windows-1251), nothing selected, scrolled to the start.
    void setLines(std::vector<std::string> lines);
    const std::vector<std::string>& lines() const { return lines_; }

    bool hasSelection() const { return anchor_ != cursor_; }
    // Selects from `anchor` to `cursor` (either order), kept inside the text.
    void select(ReportPosition anchor, ReportPosition cursor);
    void selectAll();
    // The selected text with "\n" between its lines, as a text view gives it.
    QString selectedText() const;
    // The selected part of every line it touches (Windows-1251), one per line.
    std::vector<std::string> selectedLines() const;
    // Puts the selected text on the clipboard.
    void copy() const;

    // The line at the top of the view.
    qsizetype firstVisibleLine() const;
    void scrollToLine(qsizetype line);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    QString lineText(qsizetype line) const;
    int lineHeight() const;
    // The widest line in the view's font; measured on the longest lines and widened when a
    // wider one is painted.
    void measureWidth();
    void updateScrollBars();
    void layOut(QTextLayout& layout) const;
    ReportPosition positionAt(QPoint point) const;
    // The selection's part of `line` as columns [from, to); to is past the end when the
    // selection goes on to the next line.
    bool selectionInLine(qsizetype line, qsizetype& from, qsizetype& to) const;
    void extendSelectionTo(QPoint point);
    void selectWordAt(QPoint point);
    ReportPosition endPosition() const;

    std::vector<std::string> lines_;
    int textWidth_ = 0;
    ReportPosition anchor_;
    ReportPosition cursor_;
    bool selecting_ = false;
    QPoint lastMouse_;
    QBasicTimer autoScroll_;
    QBasicTimer tripleClick_; // runs for a double click's time after a double click
    QPoint doubleClickedAt_;
};
