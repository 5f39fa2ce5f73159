// The report window on the largest task (255 alternatives, criteria and rules, evaluated by
// criteria and rules: some 198,000 report lines): from the report's lines to the window drawn,
// on Qt's offscreen platform. Beside it in the same run, the anchor (a list view over the same
// lines, uniform item sizes) and the rich-text view the window used to fill (the whole text
// set into a QTextEdit and laid out). Goal: the window within 0.2 s and 30 MB.

#include "largest_task.h"

#include "model/evaluation/evaluation.h"
#include "report/report.h"
#include "ui/common/qt_text.h"
#include "ui/results/report_window.h"
#include "ui/session/session.h"

#include <QApplication>
#include <QListView>
#include <QStringListModel>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>

using namespace kestrova;

namespace {

const std::vector<std::string>& reportLines() {
    static const std::vector<std::string> lines = [] {
        Task task = bench::largestTask();
        ResultsView view;
        std::vector<std::string> built;
        if (!runEvaluation(task, true, view).ok() ||
            !buildReport(task, ReportOptions{}, built).ok())
            std::abort(); // the largest task always evaluates

        return built;
    }();
    return lines;
}

// The heap memory in use now, in MB (what the allocator handed out and has not got back).
double heapMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1e6;
}

// The lines as screen texts.
QStringList screenTexts(const std::vector<std::string>& lines) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        texts.append(qtText(line));
    return texts;
}

// Shows `window` and paints it whole, as the screen would show it.
void showDrawn(QWidget& window) {
    window.resize(640, 480);
    window.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window.grab());
}

// Runs `makeWindow` (the lines in, the window out) and draws it, measuring each round and the
// memory the last window held with its copy of the lines.
template <typename MakeWindow> void measureWindow(benchmark::State& state, MakeWindow makeWindow) {
    double memory = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = heapMegabytes();
        std::vector<std::string> lines = reportLines();
        state.ResumeTiming();
        std::unique_ptr<QWidget> window = makeWindow(std::move(lines));
        showDrawn(*window);
        state.PauseTiming();
        memory = heapMegabytes() - before;
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(reportLines().size());
    state.counters["MB"] = memory;
}

void BM_ReportWindowDrawn(benchmark::State& state) {
    Session session;
    measureWindow(state, [&session](std::vector<std::string> lines) {
        auto window = std::make_unique<ReportWindow>(session, nullptr);
        window->setReport(std::move(lines));
        return window;
    });
}

// The anchor: the lines as texts in a list view.
void BM_ListViewOverTheLines(benchmark::State& state) {
    measureWindow(state, [](std::vector<std::string> lines) {
        auto view = std::make_unique<QListView>();
        view->setUniformItemSizes(true);
        view->setModel(new QStringListModel(screenTexts(lines), view.get()));
        return std::unique_ptr<QWidget>(std::move(view));
    });
}

// What the window did before: every line a paragraph of a rich-text view.
void BM_TextEditOverTheLines(benchmark::State& state) {
    measureWindow(state, [](std::vector<std::string> lines) {
        auto view = std::make_unique<QTextEdit>();
        view->setReadOnly(true);
        view->setLineWrapMode(QTextEdit::NoWrap);
        view->setPlainText(screenTexts(lines).join(QLatin1Char('\n')));
        return std::unique_ptr<QWidget>(std::move(view));
    });
}

} // namespace

BENCHMARK(BM_ReportWindowDrawn)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ListViewOverTheLines)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TextEditOverTheLines)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    // The windows are drawn off screen unless a platform is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
