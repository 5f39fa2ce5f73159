// The desktop test program. Each test runs in a process of its own, with a fresh program
// folder and the example task: a run of several tests starts this program once per test.
// In a test's process the program runs in the main thread and the test in a second thread.
// A crash of the program is reported with the test and the last user action, and a failed or
// crashed test leaves a screenshot of the whole X screen in screenshots/ beside this program.

#include "desktop_harness.h"

#include "model/base/task.h"
#include "storage/sealed_text.h"
#include "storage/task_text.h"
#include "ui/app/main_window.h"
#include "ui/app/program_windows.h"
#include "ui/app/startup.h"
#include "ui/session/program_folder.h"
#include "ui/session/session.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// --- what the user did last, for the crash report ------------------------------------------

char currentTest[256] = "(no test yet)";
char lastStep[512] = "(none)";

void copyInto(char* buffer, std::size_t size, const std::string& text) {
    const std::size_t n = std::min(size - 1, text.size());
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

QString screenshotPath(const char* test) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + QString::fromLatin1(test) + QStringLiteral(".png");
}

// --- crash report: a watcher thread grabs the screen through Xlib while the process still
// holds its windows, then the signal takes its course ----------------------------------------

int crashPipe[2] = {-1, -1};
std::atomic<bool> crashShotDone{false};

void writeText(const char* text) {
    const ssize_t ignored = ::write(2, text, std::strlen(text));
    (void)ignored;
}

const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGABRT:
        return "SIGABRT";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    default:
        return "a signal";
    }
}

void onCrash(int signal) {
    writeText("\n*** CRASH: the program died with ");
    writeText(signalName(signal));
    writeText(" during ");
    writeText(currentTest);
    writeText("\n*** last user action: ");
    writeText(lastStep);
    writeText("\n");
    const char wake = 1;
    if (::write(crashPipe[1], &wake, 1) == 1) {
        for (int i = 0; i < 500 && !crashShotDone.load(); ++i) {
            const timespec pause{0, 10'000'000};
            nanosleep(&pause, nullptr);
        }
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void grabWithXlib(Display* display, const QString& file) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return;
    QImage shot(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(shot.scanLine(y));
        for (int x = 0; x < attributes.width; ++x)
            line[x] = 0xff000000u | static_cast<QRgb>(XGetPixel(image, x, y) & 0xffffffu);
    }
    XDestroyImage(image);
    shot.save(file, "PNG");
}

void startCrashWatcher() {
    if (::pipe(crashPipe) != 0) return;
    Display* display = XOpenDisplay(nullptr);
    std::thread([display] {
        char wake = 0;
        if (::read(crashPipe[0], &wake, 1) != 1) return;
        if (display) {
            const QString file = screenshotPath(currentTest);
            grabWithXlib(display, file);
            const std::string note = "*** screenshot at the crash: " + file.toStdString() + "\n";
            writeText(note.c_str());
        }
        crashShotDone = true;
    }).detach();
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, onCrash);
}

// --- screenshot of a failed test --------------------------------------------------------

class ScreenshotOnFailure : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& info) override {
        taken_ = false;
        copyInto(currentTest, sizeof currentTest,
                 std::string(info.test_suite_name()) + "." + info.name());
    }
    void OnTestPartResult(const testing::TestPartResult& result) override {
        if (!result.failed() || taken_) return;
        taken_ = true;
        const QString file = screenshotPath(currentTest);
        try {
            const bool saved = desktop::onGui([&] {
                QScreen* screen = QGuiApplication::primaryScreen();
                return screen && screen->grabWindow(0).save(file, "PNG");
            });
            std::printf("screenshot of the failure: %s\n",
                        saved ? file.toUtf8().constData() : "(could not be saved)");
        } catch (const std::exception& e) {
            std::printf("no screenshot of the failure: %s\n", e.what());
        }
        std::fflush(stdout);
    }
    bool taken_ = false;
};

// --- the program as a user starts it ----------------------------------------------------

struct Program {
    QTemporaryDir home;
    std::unique_ptr<Session> session;
    ProgramWindows windows;
    std::unique_ptr<MainWindow> main;
};
Program* program = nullptr;

std::map<std::string, kestrova::Task (*)()>& startingTasks() {
    static std::map<std::string, kestrova::Task (*)()> tasks;
    return tasks;
}

std::set<std::string>& testsStartingWithAMissingFile() {
    static std::set<std::string> tests;
    return tests;
}

// The task text the running test starts with: its own, or the example's.
std::string startingText(const std::string& test) {
    const auto own = startingTasks().find(test);
    if (own != startingTasks().end()) return kestrova::WriteTaskText(own->second(), ',');
    QFile example(QStringLiteral(KESTROVA_SOURCE_DIR "/examples/laptop.txt"));
    if (!example.open(QIODevice::ReadOnly)) return {};
    return example.readAll().toStdString();
}

// A program folder of its own, the test's task sealed in it and opened from the command line,
// the main window shown maximised: what `kestrova laptop.lyr` does.
bool startProgramWithTask(Program& p, const std::string& test) {
    qputenv("KESTROVA_HOME", p.home.path().toUtf8());
    p.session = std::make_unique<Session>();
    if (!p.session->setupStatus.ok() || !p.session->cryptLib()) {
        std::fprintf(stderr, "the program cannot start: %s\n",
                     p.session->setupStatus.message.c_str());
        return false;
    }
    const QString task = p.home.path() + QStringLiteral("/task.lyr");
    if (testsStartingWithAMissingFile().count(test)) {
        startProgram(*p.session, p.windows, {task}); // its box shows before the main window
        p.main.reset(p.windows.mainWindow);
        p.main->showMaximized();
        return true;
    }
    if (!kestrova::writeSealedText(*p.session->cryptLib(), nativePath(task), startingText(test))
             .ok()) {
        std::fprintf(stderr, "cannot seal the example task into %s\n", task.toUtf8().constData());
        return false;
    }
    startProgram(*p.session, p.windows, {task});
    p.main.reset(p.windows.mainWindow);
    p.main->showMaximized();
    return true;
}

// --- one process per test -----------------------------------------------------------------

std::vector<std::string> selectedTests(const char* self) {
    std::string command =
        std::string("QT_QPA_PLATFORM=offscreen '") + self +
        "' --gtest_list_tests '--gtest_filter=" + std::string(GTEST_FLAG_GET(filter)) + "'";
    std::vector<std::string> tests;
    FILE* list = ::popen(command.c_str(), "r");
    if (!list) return tests;
    char line[512];
    std::string suite;
    while (std::fgets(line, sizeof line, list)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (text.empty()) continue;
        if (text[0] != ' ') {
            suite = text;
        } else {
            const std::size_t start = text.find_first_not_of(' ');
            tests.push_back(suite + text.substr(start, text.find(' ', start) - start));
        }
    }
    ::pclose(list);
    return tests;
}

int runEachInItsOwnProcess(const char* self, const std::vector<std::string>& tests) {
    int passed = 0;
    std::vector<std::string> failed;
    for (const std::string& test : tests) {
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child == 0) {
            const std::string filter = "--gtest_filter=" + test;
            ::execl(self, self, filter.c_str(), static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            ++passed;
        } else {
            failed.push_back(test + (WIFSIGNALED(status) ? std::string(" (crashed: ") +
                                                               signalName(WTERMSIG(status)) + ")"
                                                         : std::string()));
        }
    }
    for (const std::string& test : failed)
        std::printf("FAILED: %s\n", test.c_str());
    std::printf("%d passed, %zu failed\n", passed, failed.size());
    return failed.empty() ? 0 : 1;
}

int runInThisProcess(int argc, char** argv, const std::string& test) {
    if (qgetenv("QT_QPA_PLATFORM") != "xcb") {
        std::fprintf(stderr, "desktop tests run on a real X server: start them through "
                             "run_on_xvfb.sh (QT_QPA_PLATFORM=xcb)\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    testing::UnitTest::GetInstance()->listeners().Append(new ScreenshotOnFailure);
    startCrashWatcher();
    desktop::watchTheKeyboard();

    Program p;
    program = &p;
    std::atomic<bool> finished{false};
    int result = 1;
    // The user starts at once and waits for the main window, so a box shown during the
    // start-up is seen (and fails the test) rather than blocking everything.
    std::thread user([&] {
        result = RUN_ALL_TESTS();
        finished = true;
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    if (!startProgramWithTask(p, test)) {
        std::fflush(stderr);
        std::_Exit(1);
    }
    QApplication::exec();
    if (!finished) {
        std::fprintf(stderr, "the program's event loop ended before the test did\n");
        std::fflush(stderr);
        std::_Exit(1);
    }
    user.join();
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    std::printf("%d passed, %d failed\n", unit.successful_test_count(), unit.failed_test_count());
    std::fflush(stdout);
    std::fflush(stderr);
    // Windows in the middle of their modal loops are left as they stand: the test is over.
    std::_Exit(result);
}

} // namespace

namespace desktop {

Session& session() {
    return *program->session;
}
ProgramWindows& windows() {
    return program->windows;
}

StartingTask::StartingTask(const char* test, kestrova::Task (*make)()) {
    startingTasks()[test] = make;
}

StartingWithAMissingFile::StartingWithAMissingFile(const char* test) {
    testsStartingWithAMissingFile().insert(test);
}

void step(const std::string& what) {
    copyInto(lastStep, sizeof lastStep, what);
    std::printf("  user: %s\n", what.c_str());
    std::fflush(stdout);
}

} // namespace desktop

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) std::strcpy(self, argv[0]);
    const std::vector<std::string> tests = selectedTests(self);
    if (tests.size() > 1) return runEachInItsOwnProcess(self, tests);
    return runInThisProcess(argc, argv, tests.empty() ? std::string() : tests.front());
}
