#include "ui/common/long_work.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>
#include <climits>

namespace {
// The dialog shows when the work looks like lasting longer than this.
constexpr int showAfterMs = 400;
// How often the windows get their events (painting, the button) while the work runs.
constexpr int eventsEveryMs = 40;
} // namespace

LongWork::LongWork(QWidget* window, const QString& caption, qint64 total)
    : dialog_(new QProgressDialog(window)) {
    dialog_->setObjectName(QStringLiteral("LongWorkProgress"));
    dialog_->setWindowTitle(caption);
    // Its close box stops the work as "Отмена" does.
    dialog_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint);
    dialog_->setLabelText(caption + QStringLiteral("…"));
    dialog_->setCancelButtonText(QStringLiteral("Отмена"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    dialog_->setMinimumDuration(showAfterMs);
    dialog_->setRange(0, static_cast<int>(std::min<qint64>(total, INT_MAX)));
    dialog_->setValue(0);
    // A fixed size, so the window manager offers no minimise or maximise; wide enough for the
    // caption in its title bar.
    const QSize size = dialog_->sizeHint();
    dialog_->setFixedSize(
        std::max(size.width(), dialog_->fontMetrics().horizontalAdvance(caption) * 2 + 160),
        size.height());
    sinceEvents_.start();
}

LongWork::~LongWork() {
    if (dialog_ == nullptr) return;
    const bool wasShown = dialog_->isVisible();
    delete dialog_;
    if (wasShown) keyboardReturn_.giveBack();
}

bool LongWork::advance(qint64 done, const QString& label) {
    if (stopped_ || dialog_ == nullptr) return false;
    if (sinceEvents_.elapsed() < eventsEveryMs) return true;
    sinceEvents_.restart();
    if (!label.isEmpty()) dialog_->setLabelText(label);
    dialog_->setValue(static_cast<int>(std::min<qint64>(done, dialog_->maximum())));
    QCoreApplication::processEvents();
    stopped_ = dialog_ == nullptr || dialog_->wasCanceled();
    return !stopped_;
}
