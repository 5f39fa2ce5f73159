/*
 * Builds a tool window with a wrapped heading, a list of alternative names on a fixed silver base,
 * and a close button. setNames refills the list before each showing.
 */
#include "ui/results/pareto_window.h"

#include "ui/common/qt_text.h"
#include "ui/common/readable_text.h"
#include "ui/common/window_frame.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ParetoWindow::ParetoWindow(Session& session, QWidget* parent) : KestrovaWindow(session, parent) {
    setObjectName(QStringLiteral("Form14"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral(" "));
    resize(260, 300);
    swallowAltF4(this);

    auto* title =
        new QLabel(QStringLiteral("Альтернативы, вошедшие в парето-оптимальное множество"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignCenter);
    namesList_ = new QListWidget(this);
    namesList_->setObjectName(QStringLiteral("ListBox1"));
    setFixedBase(namesList_, gauge_colors::silver);
    auto* close = new QPushButton(QStringLiteral("&Закрыть"), this);
    close->setObjectName(QStringLiteral("Button1"));
    // The button rejects, like the close box, so exec returns whichever way the window is closed.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(namesList_, 1);
    layout->addWidget(close, 0, Qt::AlignHCenter);
}

void ParetoWindow::setNames(const std::vector<std::string>& names) {
    // Clearing first keeps names from an earlier evaluation out of the list.
    namesList_->clear();
    for (const std::string& name : names) // already in alphabetical order
        namesList_->addItem(qtText(name));
}
