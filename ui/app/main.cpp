// The Kestrova desktop program.
#include "ui/app/main_window.h"
#include "ui/app/program_windows.h"
#include "ui/app/startup.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/readable_text.h"
#include "ui/session/program_folder.h"
#include "ui/session/session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string_view>

namespace {

// With KESTROVA_STARTUP_PROBE set, the program prints how long it took from entering main to
// the main window's first paint and ends there (docs/measure_startup.sh measures with it).
class StartupProbe : public QObject {
  public:
    // Keeps a reference, so the clock must outlive the probe; main declares the clock first, so it
    // is destroyed last.
    explicit StartupProbe(const QElapsedTimer& clock) : clock_(clock) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // done_ lets only the first paint print and exit; later paints pass straight through.
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            std::printf("first paint after %lld ms\n", static_cast<long long>(clock_.elapsed()));
            std::fflush(stdout);
            // The exit is queued with a zero delay, so it runs from the event loop after this
            // paint has been handled.
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
        // The event is never consumed, so the window still paints.
        return QObject::eventFilter(watched, event);
    }

  private:
    const QElapsedTimer& clock_;
    bool done_ = false;
};

// --help and --version print on standard output and end the program before any window, so
// they work without a display.
bool printedInformation(int argc, char* argv[]) {
    // Index 0 is the program name; the first help or version option found decides, wherever it
    // stands among the arguments.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "-h" || argument == "--help") {
            std::fputs("usage: kestrova [TASK]\n"
                       "  TASK           a task file (*.lyr) to open at start\n"
                       "  -h, --help     print this help and exit\n"
                       "  -V, --version  print the version and exit\n"
                       "The usual Qt options (-platform NAME, -style NAME) are accepted too.\n",
                       stdout);
            return true;
        }
        if (argument == "-V" || argument == "--version") {
            std::fputs("kestrova " KESTROVA_VERSION "\n", stdout);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    // Runs before QApplication is made, so printing needs no display.
    if (printedInformation(argc, argv)) return 0;
    QElapsedTimer clock;
    // Started before the toolkit is set up, so the probe's time includes making QApplication.
    clock.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    prepareToolkit();
    if (qEnvironmentVariable("KESTROVA_PALETTE") == QLatin1String("dark"))
        QApplication::setPalette(darkDesktopPalette());
    Session session;
    // A failed setup ends the program with status 1 before any window exists; the dialog has no
    // parent.
    if (!session.setupStatus.ok()) {
        dialogs().error(nullptr, messageText(session.setupStatus.message));
        return 1;
    }
    // The lock is held until main returns, through the event loop and endProgram.
    const ProgramFolderLock folderLock(session.programFolder);
    if (folderLock.heldByAnotherCopy()) {
        dialogs().error(nullptr, QStringLiteral("Программа уже запущена с этой папкой программы "
                                                "(%1).\nЗакройте её или запустите эту копию с "
                                                "другой папкой (переменная KESTROVA_HOME).")
                                     .arg(session.programFolder));
        return 1;
    }
    ProgramWindows windows;
    startProgram(session, windows, QApplication::arguments().mid(1));
    // main owns the main window from here, so it is deleted when main returns, after endProgram.
    std::unique_ptr<MainWindow> mainWindow(windows.mainWindow);
    StartupProbe probe(clock);
    if (qEnvironmentVariableIsSet("KESTROVA_STARTUP_PROBE")) mainWindow->installEventFilter(&probe);
    mainWindow->showMaximized();
    // endProgram runs however the event loop ended, including the probe's exit with 0.
    const int result = QApplication::exec();
    endProgram(session);
    return result;
}
