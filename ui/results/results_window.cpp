/*
 * A fixed-size results dialog: a header, a strip showing a fixed row, the scrollable rows, and a
 * bottom strip with buttons and the maximum caption. fill copies a results view into the rows,
 * drops any fixed row and scrolls to the top. The fix button and the row menu share
 * toggleFixedRow, which switches fixedRow_ between a snapshot of the selected row shown in the
 * strip and nothing, keeping both captions in step. Details and sensitivity analysis leave as
 * signals, and closing emits reportAvailable. runModal shows the window application-modal and
 * waits in a local event loop until the dialog finishes.
 */
#include "ui/results/results_window.h"

#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/readable_text.h"
#include "ui/common/shell_icons.h"
#include "ui/results/results_rows.h"
#include "ui/session/csv_files.h"

#include <QAction>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The client size given to setFixedDialogFrame; the fixed strip's total label is placed from
// clientWidth.
constexpr int clientWidth = 598;
constexpr int clientHeight = 348;
constexpr int totalsWidth = 71;

const QString fixCaption = QStringLiteral("Зафиксировать");
const QString releaseCaption = QStringLiteral("Снять фиксацию");

QLabel* label(QWidget* parent, const char* name, const QString& text, const QFont& font,
              Qt::Alignment alignment) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font);
    l->setAlignment(alignment);
    return l;
}
// A button of the bottom strip at `left`, at least `width` wide and wide enough for the longest
// of `captions` (it shows the first); `left` moves on past it.
QPushButton* stripButton(QWidget* strip, const QFont& font, const char* name,
                         const QStringList& captions, int width, int& left) {
    // Each caption is tried so that the button is wide enough for all of them and does not resize
    // when its text is switched; the first caption is then shown again.
    auto* button = new QPushButton(captions.front(), strip);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(font);
    for (const QString& caption : captions) {
        button->setText(caption);
        width = std::max(width, button->sizeHint().width());
    }
    button->setText(captions.front());
    button->setGeometry(left, 4, width, 25);
    // Buttons stand 6 pixels apart: a close button 90 wide at 6 moves `left` to 102.
    left += width + 6;
    return button;
}
} // namespace

ResultsWindow::ResultsWindow(Session& session, QWidget* parent) : KestrovaWindow(session, parent) {
    setObjectName(QStringLiteral("Form11"));
    setFixedDialogFrame(this, clientWidth, clientHeight);
    swallowAltF4(this);

    rows_ = new ResultsRows;
    rows_->setObjectName(QStringLiteral("Rows"));
    rowsArea_ = new QScrollArea(this);
    rowsArea_->setObjectName(QStringLiteral("ScrollBox1"));
    rowsArea_->setWidget(rows_);
    // The rows widget is stretched to the area's width; its minimum height, set in setRows, makes
    // the area scroll vertically.
    rowsArea_->setWidgetResizable(true);
    rowsArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rowsArea_->verticalScrollBar()->setTracking(true);
    // A 15-pixel vertical margin keeps the selected name clear of the edge when Tab steps through
    // the rows.
    connect(rows_, &ResultsRows::rowSelected, this, [this](int n) {
        rowsArea_->ensureVisible(ResultsRows::nameRect(n).center().x(),
                                 ResultsRows::nameRect(n).center().y(), 0, 15);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(buildFixedStrip());
    layout->addWidget(rowsArea_, 1);
    layout->addWidget(buildBottomStrip());
    buildRowMenu();
    connect(rows_, &ResultsRows::contextMenuOnName, rowMenu_,
            [this](const QPoint& pos) { rowMenu_->popup(pos); });
}

QWidget* ResultsWindow::buildHeader() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setFixedHeight(27);
    const QFont bold13 = sizedFont(font(), 13, true);
    auto* names = label(panel, "Label1", QStringLiteral("Альтернативы"), bold13, Qt::AlignCenter);
    // 217 matches the rows' names column, so the heading stands over the names.
    names->setFixedWidth(217);
    auto* totals = label(panel, "Panel3Title", QStringLiteral("Оценка"), sizedFont(font(), 9, true),
                         Qt::AlignCenter);
    totals->setFixedWidth(totalsWidth);
    totals->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(names);
    row->addStretch(1);
    row->addWidget(totals);
    return panel;
}

QWidget* ResultsWindow::buildFixedStrip() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel4"));
    panel->setFixedHeight(20);
    // Clicks pass through the fixed strip to whatever lies under it.
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    fixedName_ = label(panel, "Label4", QString(), sizedFont(font(), 13, true),
                       Qt::AlignLeft | Qt::AlignVCenter);
    fixedName_->setGeometry(5, 0, 212, 20);
    fixedName_->hide();
    fixedGauge_ = new Gauge(panel);
    fixedGauge_->setObjectName(QStringLiteral("Gauge1"));
    fixedGauge_->setGeometry(225, 4, 293, 12);
    fixedGauge_->hide();
    fixedTotal_ = label(panel, "Panel5", QString(), sizedFont(font(), 9, true), Qt::AlignCenter);
    fixedTotal_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    fixedTotal_->setGeometry(clientWidth - totalsWidth, 0, totalsWidth, 20);
    return panel;
}

QWidget* ResultsWindow::buildBottomStrip() {
    bottomStrip_ = label(this, "Panel2", QString(), sizedFont(font(), 13, true),
                         Qt::AlignRight | Qt::AlignVCenter);
    bottomStrip_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bottomStrip_->setFixedHeight(33);
    // The buttons take the window's normal font (set, not inherited from the strip's bold
    // caption font); they stand left of the right-aligned caption.
    const QFont buttonFont = sizedFont(font(), font().pointSize(), false);
    int left = 6;
    closeButton_ =
        stripButton(bottomStrip_, buttonFont, "BitBtn1", {QStringLiteral("&Закрыть")}, 90, left);
    fixButton_ =
        stripButton(bottomStrip_, buttonFont, "BitBtn2", {fixCaption, releaseCaption}, 130, left);
    auto* detailed = stripButton(bottomStrip_, buttonFont, "BitBtn3",
                                 {QStringLiteral("Детальная оценка")}, 130, left);
    connect(closeButton_, &QPushButton::clicked, this, &ResultsWindow::reject);
    connect(fixButton_, &QPushButton::clicked, this, &ResultsWindow::toggleFixedRow);
    // The way to the sensitivity analysis: a button with an icon only, narrow enough to leave
    // the caption its room; its name shows as a tip.
    auto* sensitivity = new QPushButton(bottomStrip_);
    sensitivity->setObjectName(QStringLiteral("SensitivityButton"));
    sensitivity->setFont(buttonFont);
    sensitivity->setIcon(menuIcon(MenuIcon::Evaluation));
    sensitivity->setToolTip(QStringLiteral("Анализ чувствительности"));
    sensitivity->setAccessibleName(sensitivity->toolTip());
    // Placed at the `left` reached after the three captioned buttons.
    sensitivity->setGeometry(left, 4, 27, 25);
    connect(detailed, &QPushButton::clicked, this, &ResultsWindow::requestDetails);
    connect(sensitivity, &QPushButton::clicked, this, &ResultsWindow::sensitivityRequested);
    return bottomStrip_;
}

void ResultsWindow::buildRowMenu() {
    rowMenu_ = new QMenu(this);
    rowMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    // The menu action and the strip button call the same toggle; setFixCaption keeps their texts
    // equal.
    fixAction_ = rowMenu_->addAction(fixCaption, this, &ResultsWindow::toggleFixedRow);
    fixAction_->setObjectName(QStringLiteral("Lock1"));
    QAction* detailed = rowMenu_->addAction(QStringLiteral("Детальная оценка"), this,
                                            &ResultsWindow::requestDetails);
    detailed->setObjectName(QStringLiteral("N2"));
    QAction* csv = rowMenu_->addAction(QStringLiteral("Результаты в CSV…"), this,
                                       [this] { exportResultsCsv(session_, this); });
    csv->setObjectName(QStringLiteral("ResultsCsv1"));
    rowMenu_->addSeparator();
    QAction* sensitivity = rowMenu_->addAction(QStringLiteral("Анализ чувствительности"), this,
                                               &ResultsWindow::sensitivityRequested);
    sensitivity->setObjectName(QStringLiteral("SensitivityItem"));
}

void ResultsWindow::fill(const kestrova::ResultsView& view) {
    // The fixed row is released before the rows change, since fixedRow_ indexes the old rows.
    view_ = view;
    releaseFixedRow();
    std::vector<ResultsRow> rows;
    rows.reserve(view.rows.size());
    for (const kestrova::ResultRow& r : view.rows)
        rows.push_back(
            {qtText(r.name),
             qtText(r.totalText),
             {view.maximum, r.progress, r.feasible ? gauge_colors::feasible : gauge_colors::broken},
             r.feasible});
    rows_->setRows(std::move(rows), view.showGauges);
    setWindowTitle(qtText(view.summaryCaption));
    bottomStrip_->setText(qtText(view.maximumText));
    // A new ranking starts scrolled to the top.
    rowsArea_->verticalScrollBar()->setValue(0);
}

void ResultsWindow::runModal() {
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // The loop ends when the dialog finishes; the connection is removed afterwards, so a later
    // finish does not reach a destroyed loop.
    const auto connection = connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    centreOnScreen(this);
    loop.exec(QEventLoop::DialogExec);
    disconnect(connection);
}

int ResultsWindow::selectedRow() const {
    return rows_->selectedRow();
}

void ResultsWindow::setFixCaption(const QString& caption) {
    fixAction_->setText(caption);
    fixButton_->setText(caption);
}

void ResultsWindow::releaseFixedRow() {
    fixedRow_ = 0;
    fixedName_->hide();
    fixedGauge_->hide();
    // Clearing, rather than hiding, the total leaves its raised panel in place.
    fixedTotal_->clear();
    setFixCaption(fixCaption);
}

void ResultsWindow::fixRow(int n) {
    // n must be a valid row number; toggleFixedRow passes only a nonzero selection.
    const ResultsRow& row = rows_->row(n);
    fixedRow_ = n;
    // A long name is shown smaller, down to 10 points, and then shortened (its hint is whole).
    setFittedText(fixedName_, row.name, sizedFont(font(), 13, true), 10);
    fixedName_->show();
    fixedGauge_->setValue(row.gauge);
    // Without bars in the rows the strip shows none either.
    fixedGauge_->setVisible(rows_->showGauges());
    fixedTotal_->setText(row.totalText);
    setFixCaption(releaseCaption);
}

void ResultsWindow::toggleFixedRow() {
    // One control serves both ways: a fixed row is released; otherwise the selected row is fixed,
    // or the user is told to choose one.
    if (fixedRow_ != 0) {
        releaseFixedRow();
    } else if (selectedRow() == 0) {
        dialogs().information(this, QStringLiteral("Вы должны выбрать альтернатииву"));
    } else {
        fixRow(selectedRow());
    }
}

void ResultsWindow::requestDetails() {
    if (selectedRow() == 0) {
        dialogs().information(this, QStringLiteral("Вы должны выбрать альтернатииву"));
        return;
    }
    // The signal carries no row; receivers read selectedRow.
    emit detailsRequested();
}

void ResultsWindow::reject() {
    // Before closing, the focus moves to the close button, so a name field is not the focus widget
    // when the window is shown again.
    emit reportAvailable();
    closeButton_->setFocus();
    KestrovaWindow::reject();
}
