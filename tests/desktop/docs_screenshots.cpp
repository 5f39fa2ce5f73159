// The README's screenshots: the program on the example task, driven through its windows by
// real clicks and keys as the desktop tests drive it, each window saved with its frame as a PNG
// in the folder KESTROVA_SCREENSHOT_DIR names (docs/take_screenshots.sh sets it). Built with
// the desktop tests and started the same way (run_on_xvfb.sh), but not one of the tests.

#include "common_steps.h"

#include "ui/results/results_rows.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <chrono>
#include <initializer_list>
#include <thread>

#include <X11/keysym.h>

using namespace desktop;

namespace {

class Screenshot : public DesktopTest {};

QString screenshotFolder() {
    const QString folder = qEnvironmentVariable("KESTROVA_SCREENSHOT_DIR");
    DESKTOP_REQUIRE(!folder.isEmpty() && QDir().mkpath(folder),
                    "KESTROVA_SCREENSHOT_DIR names no folder to save the screenshots in");
    return folder;
}

// The screen as it shows the windows, each with its frame, cut to the rectangle around them;
// transparent where none of them is (another window behind them does not show).
QImage pictureOf(const QPixmap& screen, const std::vector<QRect>& frames) {
    QRect bounds;
    for (const QRect& frame : frames)
        bounds |= frame;
    if (frames.size() == 1)
        return screen.copy(bounds).toImage().convertToFormat(QImage::Format_RGB32);
    QImage picture(bounds.size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    for (const QRect& frame : frames)
        painter.drawPixmap(frame.topLeft() - bounds.topLeft(), screen, frame);
    return picture;
}

// Saves what the screen shows of the windows as `file` in the screenshot folder, the pointer
// moved off them first so that no control shows it hovering.
void saveWindows(User& user, const QString& file, std::initializer_list<QPointer<QWidget>> shown) {
    const QString path = screenshotFolder() + QLatin1Char('/') + file;
    std::vector<QRect> frames;
    for (const QPointer<QWidget>& window : shown)
        frames.push_back(user.frameRect(window));
    const QRect screen = onGui([] { return QGuiApplication::primaryScreen()->geometry(); });
    user.movePointer(screen.bottomRight());
    // The windows repaint what the pointer left and the last input changed.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    step("save " + utf8(file));
    const bool saved = onGui([&] {
        const QPixmap whole = QGuiApplication::primaryScreen()->grabWindow(0);
        return pictureOf(whole, frames).save(path, "PNG", 0);
    });
    DESKTOP_REQUIRE(saved, "cannot save " + utf8(path));
    std::printf("saved %s\n", utf8(path).c_str());
}

// Данные → Оценка → По критериям и правилам; the Pareto-optimal set is shown first and closed.
QPointer<QWidget> evaluateByCriteriaAndRules(User& user) {
    user.chooseMenu(QStringLiteral("Form1"), QStringLiteral("Data1"), QStringLiteral("О&ценка"));
    user.choosePopupItem(QStringLiteral("N5"));
    user.waitActive(QStringLiteral("Form14"));
    user.click(user.control(QStringLiteral("Form14"), QStringLiteral("Button1")));
    const QPointer<QWidget> results = user.window(QStringLiteral("Form11"));
    user.waitActive(QStringLiteral("Form11"));
    return results;
}

TEST_F(Screenshot, ResultsWindow) {
    saveWindows(user, QStringLiteral("results_window.png"), {evaluateByCriteriaAndRules(user)});
}

// «Детальная оценка» of the first alternative of the ranking, from its name's pop-up menu.
TEST_F(Screenshot, DetailedEvaluation) {
    evaluateByCriteriaAndRules(user);
    user.rightClick(user.control(QStringLiteral("Form11"), QStringLiteral("Rows")),
                    ResultsRows::nameRect(1).center());
    user.choosePopupItem(QStringLiteral("N2"));
    const QPointer<QWidget> details = user.window(QStringLiteral("Form12"));
    user.waitActive(QStringLiteral("Form12"));
    saveWindows(user, QStringLiteral("detailed_evaluation.png"), {details});
}

// Данные → Правила.
TEST_F(Screenshot, RulesList) {
    user.chooseMenu(QStringLiteral("Form1"), QStringLiteral("Data1"), QStringLiteral("Rules1"));
    const QPointer<QWidget> rules = user.window(QStringLiteral("Form4"));
    user.waitActive(QStringLiteral("Form4"));
    saveWindows(user, QStringLiteral("rules_list.png"), {rules});
}

// Данные → Критерии → «Вычислить веса»: the pairwise comparison matrix with a judgement above
// the diagonal current, and the preference picker beside it.
TEST_F(Screenshot, WeightsWindow) {
    openCriteriaEditor(user);
    user.click(user.control(QStringLiteral("Form3"), QStringLiteral("BitBtn6")));
    const QPointer<QWidget> weights = user.window(QStringLiteral("Form16"));
    user.waitActive(QStringLiteral("Form16"));
    const QPointer<QWidget> picker = user.window(QStringLiteral("Form17"));
    user.key(XK_Right);
    saveWindows(user, QStringLiteral("weights_window.png"), {weights, picker});
}

} // namespace
