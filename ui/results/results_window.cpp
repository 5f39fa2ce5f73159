#include "ui/results/results_window.h"

#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/readable_text.h"
#include "ui/results/results_rows.h"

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
} // namespace

ResultsWindow::ResultsWindow(Session& session, QWidget* parent) : KestrovaWindow(session, parent) {
    setObjectName(QStringLiteral("Form11"));
    setFixedDialogFrame(this, clientWidth, clientHeight);
    swallowAltF4(this);

    rows_ = new ResultsRows;
    rows_->setObjectName(QStringLiteral("Rows"));
    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("ScrollBox1"));
    scrollBox_->setWidget(rows_);
    scrollBox_->setWidgetResizable(true);
    scrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollBox_->verticalScrollBar()->setTracking(true);
    connect(rows_, &ResultsRows::rowSelected, this, [this](int n) {
        scrollBox_->ensureVisible(ResultsRows::nameRect(n).center().x(),
                                  ResultsRows::nameRect(n).center().y(), 0, 15);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(buildFixedStrip());
    layout->addWidget(scrollBox_, 1);
    layout->addWidget(buildBottomStrip());
    buildPopupMenu();
    connect(rows_, &ResultsRows::contextMenuOnName, popup_,
            [this](const QPoint& pos) { popup_->popup(pos); });
}

QWidget* ResultsWindow::buildHeader() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setFixedHeight(27);
    const QFont bold13 = sizedFont(font(), 13, true);
    auto* names = label(panel, "Label1", QStringLiteral("Альтернативы"), bold13, Qt::AlignCenter);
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
    bottom_ = label(this, "Panel2", QString(), sizedFont(font(), 13, true),
                    Qt::AlignRight | Qt::AlignVCenter);
    bottom_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bottom_->setFixedHeight(33);
    // The buttons take the window's normal font, not the strip's bold caption font, and are
    // wide enough for their longest caption; they stand left of the right-aligned caption.
    int left = 6;
    const auto button = [this, &left](const char* name, const QStringList& captions, int width) {
        auto* b = new QPushButton(captions.front(), bottom_);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(sizedFont(font(), font().pointSize(), false)); // set, not inherited
        for (const QString& caption : captions) {
            b->setText(caption);
            width = std::max(width, b->sizeHint().width());
        }
        b->setText(captions.front());
        b->setGeometry(left, 4, width, 25);
        left += width + 6;
        return b;
    };
    close_ = button("BitBtn1", {QStringLiteral("&Закрыть")}, 90);
    fixButton_ = button("BitBtn2", {fixCaption, releaseCaption}, 130);
    auto* detailed = button("BitBtn3", {QStringLiteral("Детальная оценка")}, 130);
    connect(close_, &QPushButton::clicked, this, &ResultsWindow::BitBtn1Click);
    connect(fixButton_, &QPushButton::clicked, this, &ResultsWindow::Lock1Click);
    connect(detailed, &QPushButton::clicked, this, &ResultsWindow::N2Click);
    return bottom_;
}

void ResultsWindow::buildPopupMenu() {
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PopupMenu1"));
    lock_ = popup_->addAction(fixCaption, this, &ResultsWindow::Lock1Click);
    lock_->setObjectName(QStringLiteral("Lock1"));
    QAction* detailed =
        popup_->addAction(QStringLiteral("Детальная оценка"), this, &ResultsWindow::N2Click);
    detailed->setObjectName(QStringLiteral("N2"));
}

void ResultsWindow::fill(const kestrova::ResultsView& view) {
    view_ = view;
    release();
    std::vector<ResultsRow> rows;
    rows.reserve(view.rows.size());
    for (const kestrova::ResultRow& r : view.rows)
        rows.push_back({qtText(r.name),
                        qtText(r.totalText),
                        {view.maximum, r.progress,
                         r.feasible ? gauge_colors::feasible : gauge_colors::broken}});
    rows_->setRows(std::move(rows), view.showGauges);
    setWindowTitle(qtText(view.summaryCaption));
    bottom_->setText(qtText(view.maximumText));
    scrollBox_->verticalScrollBar()->setValue(0);
}

void ResultsWindow::runModal() {
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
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
    lock_->setText(caption);
    fixButton_->setText(caption);
}

void ResultsWindow::release() {
    fixed_ = 0;
    fixedName_->hide();
    fixedGauge_->hide();
    fixedTotal_->clear();
    setFixCaption(fixCaption);
}

void ResultsWindow::fix(int n) {
    const ResultsRow& row = rows_->row(n);
    fixed_ = n;
    // A long name is shown smaller, down to 10 points, and then shortened (its hint is whole).
    setFittedText(fixedName_, row.name, sizedFont(font(), 13, true), 10);
    fixedName_->show();
    fixedGauge_->setValue(row.gauge);
    // Without bars in the rows the strip shows none either.
    fixedGauge_->setVisible(rows_->showGauges());
    fixedTotal_->setText(row.totalText);
    setFixCaption(releaseCaption);
}

void ResultsWindow::Lock1Click() {
    if (fixed_ != 0) {
        release();
    } else if (selectedRow() == 0) {
        dialogs().information(this, QStringLiteral("Вы должны выбрать альтернатииву"));
    } else {
        fix(selectedRow());
    }
}

void ResultsWindow::N2Click() {
    if (selectedRow() == 0) {
        dialogs().information(this, QStringLiteral("Вы должны выбрать альтернатииву"));
        return;
    }
    emit detailsRequested();
}

void ResultsWindow::BitBtn1Click() {
    reject();
}

void ResultsWindow::reject() {
    emit reportAvailable();
    close_->setFocus();
    KestrovaWindow::reject();
}
