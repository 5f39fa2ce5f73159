/*
 * Implements the test thread's side of the harness: each look at the program runs in the program's
 * thread through runOnGui, which queues a closure there and blocks up to 20 s, and waitUntil
 * repeats such a look every 20 ms. User methods find windows and controls by object name, then ask
 * the X server through XTestInput whether the window is mapped and on top at the aimed point
 * before clicking or typing with XTest. Failures throw std::runtime_error through fail and
 * DESKTOP_REQUIRE, and describeState appends the program's active, modal, pop-up and focus
 * widgets, its shown windows, the recent keyboard changes and the X server's active window.
 * KeyboardHistory, made by watchTheKeyboard in the program's thread, keeps the last ten
 * focus-window changes for those messages.
 */
#include "desktop_harness.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QThread>
#include <QWindow>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace desktop {

namespace {

// Names a widget as window/widget, each part by object name or, when it has none, by class name; a
// window alone gives one part and null gives "none". E.g. a line edit "Name1" in the window
// "Form1" gives "Form1/Name1". It reads widgets, so it runs inside onGui.
std::string describe(const QWidget* widget) {
    if (!widget) return "none";
    const QWidget* window = widget->window();
    std::string text =
        utf8(window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                            : window->objectName());
    if (widget != window)
        text += "/" + utf8(widget->objectName().isEmpty()
                               ? QString::fromLatin1(widget->metaObject()->className())
                               : widget->objectName());
    return text;
}

// The window's first descendant of that name that belongs to the window itself.
QWidget* findIn(QWidget* window, const QString& name) {
    // findChildren also returns descendants that live in windows parented to this one, such as
    // dialogs; the window() check skips those, so a same-named control of an owned dialog is not
    // taken.
    for (QWidget* child : window->findChildren<QWidget*>(name))
        if (child->window() == window) return child;
    return nullptr;
}

// The first top-level widget with that object name, shown or not; callers check visibility with
// shownOnScreen.
QWidget* topLevel(const QString& name) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name) return widget;
    return nullptr;
}

// True only when Qt shows the widget and its window has a native handle that the platform reports
// exposed; null gives false, so a failed lookup can be passed in directly.
bool shownOnScreen(const QWidget* widget) {
    return widget && widget->isVisible() && widget->window()->windowHandle() &&
           widget->window()->windowHandle()->isExposed();
}

// The X server's view, asked on a connection of the test thread's own.
XTestInput& xServer() {
    // Made on first use and kept for the process; it is a connection apart from each User's own
    // input_.
    static XTestInput connection;
    return connection;
}

// The program's top-level widget of an X window, shown or not; nullptr when none is.
QWidget* topLevelOf(unsigned long windowId) {
    // internalWinId is the native X window id once Qt has made one, so an id read from the X
    // server can be matched against it.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->internalWinId() == windowId) return window;
    return nullptr;
}

// How a person would name what the X server shows for a window of the chain under a point.
std::string describeOnScreen(const QWidget* window) {
    if (!window) return "no window of the program";
    std::string text = describe(window) + " '" + utf8(window->windowTitle()) + "'";
    // Qt may already have hidden a window that the X server still has mapped; the note explains
    // why a hidden window can be named as the one on top.
    if (!window->isVisible()) text += " (hidden by the program, still mapped by the X server)";
    return text;
}

// The window the window manager has given the keyboard, as the program names it.
std::string describeXActive() {
    // The X server is asked from the test thread, outside onGui; only the mapping to the program's
    // widget runs in the program's thread.
    const unsigned long active = xServer().activeWindow();
    if (active == 0) return "none";
    // The note goes after the program's name, e.g. "Form1 'Title' (not viewable)".
    const std::string shown = xServer().isViewable(active) ? "" : " (not viewable)";
    return onGui([&] {
               const QWidget* window = topLevelOf(active);
               return window ? describeOnScreen(window)
                             : std::string("a window not of the program");
           }) +
           shown;
}

// QString holds UTF-16; toUcs4 joins surrogate pairs, so each element handed to XTestInput::type
// is one code point.
std::u32string toUcs4(const QString& text) {
    const QList<uint> codes = text.toUcs4();
    return std::u32string(codes.begin(), codes.end());
}

} // namespace

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// The first cast that matches decides; any other kind of widget, or one already deleted (the
// QPointer is then null), gives an empty string.
QString textOf(const QPointer<QWidget>& widget) {
    return onGui([&]() -> QString {
        if (auto* edit = qobject_cast<QLineEdit*>(widget.data())) return edit->text();
        if (auto* label = qobject_cast<QLabel*>(widget.data())) return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget.data())) return button->text();
        if (auto* view = qobject_cast<QAbstractItemView*>(widget.data()))
            return view->currentIndex().data().toString();
        return {};
    });
}

// A widget that is not an item view, or is gone, gives an empty string; a row or column out of
// range gives an invalid index whose data is empty as well.
QString cellText(const QPointer<QWidget>& view, int row, int column) {
    return onGui([&]() -> QString {
        auto* items = qobject_cast<QAbstractItemView*>(view.data());
        return items ? items->model()->index(row, column).data().toString() : QString();
    });
}

// Only column 0 is compared, top to bottom, so with duplicate texts the lowest row is returned.
int rowWithText(const QPointer<QWidget>& view, const QString& text) {
    return onGui([&] {
        auto* items = qobject_cast<QAbstractItemView*>(view.data());
        if (!items) return -1;
        for (int r = 0; r < items->model()->rowCount(); ++r)
            if (items->model()->index(r, 0).data().toString() == text) return r;
        return -1;
    });
}

// Throwing rather than using a gtest assertion lets it end a test from nested helpers and from
// inside runOnGui, whose catch carries the exception back to the test thread.
void fail(const std::string& message) {
    throw std::runtime_error(message);
}

// Blocks the test thread until the program's thread has run fn, rethrowing whatever fn threw
// there.
void runOnGui(std::function<void()> fn) {
    if (QThread::currentThread() == qApp->thread()) { // already there (inside a waited condition)
        fn();
        return;
    }
    // Shared through a shared_ptr by the waiting thread and the queued lambda, so it stays alive
    // for whichever side finishes last, also after a timeout.
    struct Call {
        std::function<void()> fn;
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool abandoned = false;
        std::exception_ptr error;
    };
    auto call = std::make_shared<Call>();
    call->fn = std::move(fn);
    // QueuedConnection posts the lambda to qApp's event queue; it runs when the main loop, or a
    // modal loop nested in it, next processes events.
    QMetaObject::invokeMethod(
        qApp,
        [call] {
            {
                std::lock_guard<std::mutex> lock(call->mutex);
                // After a timeout the test thread has given up; a call that arrives later is
                // skipped so it does not act in the middle of a later step.
                if (call->abandoned) return;
            }
            try {
                // fn runs without the mutex held; otherwise wait_for, which must retake the mutex
                // to return, could not report its timeout while fn hangs.
                call->fn();
            } catch (...) {
                call->error = std::current_exception();
            }
            std::lock_guard<std::mutex> lock(call->mutex);
            // finished is set under the mutex so the waiter's predicate cannot miss it between its
            // check and its wait.
            call->finished = true;
            call->done.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(call->mutex);
    // The predicate covers spurious wake-ups and a lambda that finished before the wait began.
    if (!call->done.wait_for(lock, std::chrono::seconds(20), [&] { return call->finished; })) {
        // Set under the mutex: a lambda that has not yet checked it will skip fn, while one
        // already past the check still runs fn and its result is dropped.
        call->abandoned = true;
        throw std::runtime_error("the program did not answer within 20 s: its thread hangs");
    }
    if (call->error) std::rethrow_exception(call->error);
}

// The condition is checked before the clock, so even a timeout of 0 checks it once. Each check
// runs in the program's thread; with the default 5000 ms that is at most about 250 checks, fewer
// when the program's thread is slow to answer.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (onGui(condition)) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

namespace {

// The latest changes of the window that has the keyboard, as the program saw them, oldest
// first: what a failure after a lost keyboard needs to be understood. Kept in the program's
// thread.
class KeyboardHistory : public QObject {
  public:
    // Must be built in the program's thread: the lambda's receiver is this object, so focus
    // changes are recorded in that thread. The loop maps the new QWindow back to the top-level
    // widget whose handle it is, keeping the last match; no match gives describe's "none".
    KeyboardHistory() {
        clock_.start();
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
            const QWidget* widget = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->windowHandle() == window) widget = top;
            add(window ? describe(widget) : std::string("none"));
        });
    }
    // Entries joined by commas, oldest first, e.g. "120 ms Form1, 845 ms CsvImport".
    std::string text() const {
        std::string all;
        for (const std::string& entry : entries_)
            all += (all.empty() ? "" : ", ") + entry;
        return all;
    }

  private:
    // Times count from construction; past ten entries the oldest is dropped, so at most ten
    // remain.
    void add(const std::string& window) {
        entries_.push_back(std::to_string(clock_.elapsed()) + " ms " + window);
        if (entries_.size() > 10) entries_.erase(entries_.begin());
    }
    QElapsedTimer clock_;
    std::vector<std::string> entries_;
};

// Set by watchTheKeyboard and never deleted; read only inside onGui, in the program's thread.
KeyboardHistory* keyboardHistory = nullptr;

} // namespace

void watchTheKeyboard() {
    keyboardHistory = new KeyboardHistory;
}

// The program's part is gathered in a single onGui call, so all of it describes one moment; the X
// server's active window is asked afterwards from the test thread. Top-level widgets named with
// the qt_ prefix are left out of the list.
std::string describeState() {
    return onGui([] {
               std::string text = "active window: " + describe(QApplication::activeWindow());
               text += "; modal: " + describe(QApplication::activeModalWidget());
               text += "; popup: " + describe(QApplication::activePopupWidget());
               text += "; focus: " + describe(QApplication::focusWidget());
               text += "; shown windows:";
               for (QWidget* widget : QApplication::topLevelWidgets())
                   if (widget->isVisible() &&
                       !widget->objectName().startsWith(QLatin1String("qt_")))
                       text += " " + describe(widget);
               if (keyboardHistory) text += "; keyboard went to: " + keyboardHistory->text();
               return text;
           }) +
           "; active for the X server: " + describeXActive();
}

// Polls until a top-level of that name is both visible and exposed, then returns it; a timeout
// fails the test.
QPointer<QWidget> User::window(const QString& name, int timeoutMs) {
    QPointer<QWidget> found;
    const bool shown = waitUntil(
        [&] {
            found = topLevel(name);
            return shownOnScreen(found);
        },
        timeoutMs);
    DESKTOP_REQUIRE(shown, "window " + utf8(name) + " was not shown");
    return found;
}

// Returns only when both agree: Qt's active window has that name and is shown, and the X server's
// active window is the same native window, since keys follow the X server.
void User::waitActive(const QString& name, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const QPointer<QWidget> window = onGui([&] {
            QWidget* active = QApplication::activeWindow();
            const bool named = active && active->objectName() == name && shownOnScreen(active);
            return QPointer<QWidget>(named ? active : nullptr);
        });
        // The keys go where the X server sends them: the window manager must agree.
        if (window && xActiveIs(window)) return;
        // Checked after the first look, so a window that is already active returns at once.
        DESKTOP_REQUIRE(std::chrono::steady_clock::now() <= deadline,
                        "window " + utf8(name) + " did not become the active window");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

QPointer<QWidget> User::control(const QString& windowName, const QString& name, int timeoutMs) {
    QPointer<QWidget> found;
    const bool shown = waitUntil(
        [&] {
            QWidget* window = topLevel(windowName);
            found = window ? findIn(window, name) : nullptr;
            return shownOnScreen(found);
        },
        timeoutMs);
    DESKTOP_REQUIRE(shown, "control " + utf8(windowName) + "/" + utf8(name) + " was not shown");
    return found;
}

// The X server is asked first, from the test thread; no active window (0) gives false without a
// call into the program.
bool xActiveIs(const QPointer<QWidget>& widget) {
    const unsigned long active = xServer().activeWindow();
    return active != 0 &&
           onGui([&] { return widget && widget->window()->internalWinId() == active; });
}

// Each round reads the widget's place in the program's thread, the window's origin from the X
// server and the chain of windows under the point, and returns once the program window found there
// is the widget's own; until the deadline a mismatch only waits 30 ms and looks again.
QPoint User::visiblePoint(const QPointer<QWidget>& widget, std::optional<QPoint> at,
                          const char* action, int timeoutMs) {
    struct Target {
        QPoint inWindow; // the point in its window's own coordinates
        unsigned long windowId = 0;
        std::string name;
        bool ok = false;
    };
    // The X server can lag behind the program (a window hidden by Qt still mapped, a restack
    // not yet done): a person waits a moment until the screen shows what they aim at.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const Target target = onGui([&] {
            Target t;
            if (!widget) return t;
            t.name = describe(widget);
            // at is in the widget's own coordinates; mapTo turns it into its window's, and the X
            // origin then gives the screen point. E.g. the centre (40,10) of a field at (100,200)
            // in a window whose X origin is (0,24) gives (140,234).
            t.inWindow = widget->mapTo(widget->window(), at ? *at : widget->rect().center());
            t.windowId = static_cast<unsigned long>(widget->window()->internalWinId());
            t.ok = shownOnScreen(widget);
            return t;
        });
        // Lateness is taken before the round's checks, so a round begun in time is not failed by
        // time spent on its own X server calls.
        const bool late = std::chrono::steady_clock::now() > deadline;
        const std::string failure = std::string("cannot ") + action + " " + target.name;
        int originX = 0, originY = 0;
        if (!target.ok || !input_.originOf(target.windowId, originX, originY)) {
            DESKTOP_REQUIRE(!late, failure + (target.ok ? ": the X server does not know its window"
                                                        : ": it is not shown"));
        } else {
            // A person aims where the screen shows the window, which is where the X server has
            // it, and sees, and clicks, whatever window is on top at that point.
            const QPoint global = QPoint(originX, originY) + target.inWindow;
            // Of the windows under the point, the last one that is a program top-level is kept and
            // compared with the widget's window.
            const std::vector<unsigned long> chain = input_.windowsAt(global.x(), global.y());
            const std::string onTop = onGui([&]() -> std::string {
                const QWidget* found = nullptr;
                for (unsigned long id : chain)
                    if (QWidget* window = topLevelOf(id)) found = window;
                // A widget deleted since the round began gives "gone", a non-empty answer, so it
                // is retried or failed like a covered window.
                if (!widget) return "gone";
                if (found == widget->window()) return {};
                return describeOnScreen(found);
            });
            if (onTop.empty()) return global;
            DESKTOP_REQUIRE(!late, failure + " at (" + std::to_string(global.x()) + "," +
                                       std::to_string(global.y()) + "): the X server shows " +
                                       onTop + " on top there");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

// The widget's rectangle in its window, moved by the window's origin as the X server has it, so
// the result is where the screen shows it even when Qt places the window elsewhere.
QRect User::screenRect(const QPointer<QWidget>& widget) {
    struct Place {
        QRect inWindow;
        unsigned long windowId = 0;
    };
    const Place place = onGui([&] {
        Place p;
        if (!widget) return p;
        p.inWindow = QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
        p.windowId = static_cast<unsigned long>(widget->window()->internalWinId());
        return p;
    });
    int x = 0, y = 0;
    DESKTOP_REQUIRE(place.windowId != 0 && input_.originOf(place.windowId, x, y),
                    "the X server does not show the widget's window");
    return place.inWindow.translated(x, y);
}

// Unlike screenRect it asks the X server for the frame's whole rectangle, including the window
// manager's decorations.
QRect User::frameRect(const QPointer<QWidget>& widget) {
    const unsigned long windowId = onGui([&] {
        return widget ? static_cast<unsigned long>(widget->window()->internalWinId()) : 0UL;
    });
    int x = 0, y = 0, width = 0, height = 0;
    DESKTOP_REQUIRE(windowId != 0 && input_.frameOf(windowId, x, y, width, height),
                    "the X server does not show the widget's window");
    return QRect(x, y, width, height);
}

// Reads the chain as visiblePoint does: the name of the last program window under the point, the
// class name for an unnamed one, and empty when none is there.
QString User::windowOnTopAt(const QPoint& global) {
    const std::vector<unsigned long> chain = input_.windowsAt(global.x(), global.y());
    return onGui([&] {
        QString name;
        for (unsigned long id : chain)
            if (const QWidget* window = topLevelOf(id))
                name = window->objectName().isEmpty()
                           ? QString::fromLatin1(window->metaObject()->className())
                           : window->objectName();
        return name;
    });
}

namespace {

unsigned long windowIdOf(const QPointer<QWidget>& widget) {
    return onGui([&] {
        return widget ? static_cast<unsigned long>(widget->window()->internalWinId()) : 0UL;
    });
}

} // namespace

User::WindowManagerView User::windowManagerView(const QPointer<QWidget>& widget) {
    const unsigned long id = windowIdOf(widget);
    DESKTOP_REQUIRE(id != 0, "the widget has no window on the X server");
    // Bits of the functions and decorations fields of _MOTIF_WM_HINTS; the "all" bit or the
    // specific bit in either field counts as asking. E.g. functions 0 and decorations 1 make both
    // asks true; both fields 0 make both false.
    constexpr unsigned long all = 1, minimiseFunction = 8, maximiseFunction = 16;
    constexpr unsigned long minimiseButton = 32, maximiseButton = 64;
    unsigned long functions = 0, decorations = 0;
    input_.motifHints(id, functions, decorations);
    WindowManagerView view;
    view.asksMinimise =
        (functions & (all | minimiseFunction)) || (decorations & (all | minimiseButton));
    view.asksMaximise =
        (functions & (all | maximiseFunction)) || (decorations & (all | maximiseButton));
    const std::vector<std::string> offered = input_.allowedActions(id);
    view.offersMaximise = false;
    for (const std::string& action : offered)
        if (action.rfind("_NET_WM_ACTION_MAXIMIZE", 0) == 0) view.offersMaximise = true;
    return view;
}

void User::minimise(const QPointer<QWidget>& widget) {
    const unsigned long id = windowIdOf(widget);
    DESKTOP_REQUIRE(id != 0, "the widget has no window on the X server");
    step("minimise " + onGui([&] { return describe(widget); }) + " through the window manager");
    input_.iconify(id);
}

// A deleted widget or one with no native window gives false without asking the X server.
bool User::seesWindow(const QPointer<QWidget>& widget) {
    const unsigned long id = windowIdOf(widget);
    return id != 0 && input_.isViewable(id);
}

void User::movePointer(const QPoint& global) {
    step("move the pointer to (" + std::to_string(global.x()) + "," + std::to_string(global.y()) +
         ")");
    input_.moveTo(global.x(), global.y());
}

void User::expectOnTop(const QPointer<QWidget>& widget, std::optional<QPoint> at) {
    try {
        // Turns visiblePoint's failure into a recorded gtest failure, so the test goes on, after
        // waiting up to 3 s for the X server.
        visiblePoint(widget, at, "see", 3000);
    } catch (const std::runtime_error& covered) {
        ADD_FAILURE() << covered.what();
    }
}

bool User::seesOnTop(const QPointer<QWidget>& widget, std::optional<QPoint> at) {
    try {
        // With a timeout of 0 there is no waiting for the X server to catch up; any failure counts
        // as not seen.
        visiblePoint(widget, at, "see", 0);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

void User::click(const QPointer<QWidget>& widget, std::optional<QPoint> at, int button, int count) {
    // The point is checked before the step is logged, so the log names only clicks that are sent.
    const QPoint global = visiblePoint(widget, at, "click", 4000);
    const std::string name = onGui([&] { return describe(widget); });
    // Button 3 is always logged as a right-click whatever the count; a count of 2 with button 1 is
    // a double-click.
    step((button == 3 ? "right-click " : count == 2 ? "double-click " : "click ") + name);
    input_.click(global.x(), global.y(), button, count);
}

void User::clickCell(const QPointer<QWidget>& view, int row, int column, int count) {
    const std::optional<QPoint> at = onGui([&]() -> std::optional<QPoint> {
        auto* items = qobject_cast<QAbstractItemView*>(view.data());
        if (!items) return std::nullopt;
        const QModelIndex index = items->model()->index(row, column);
        // Scrolling first keeps visualRect inside the viewport; an invalid rectangle (the cell
        // cannot be shown) fails the test below.
        items->scrollTo(index);
        const QRect cell = items->visualRect(index);
        if (!cell.isValid()) return std::nullopt;
        // The centre is in viewport coordinates; going through global coordinates gives a point of
        // the view itself, which click expects.
        return view->mapFromGlobal(items->viewport()->mapToGlobal(cell.center()));
    });
    DESKTOP_REQUIRE(at.has_value(), "no cell " + std::to_string(row) + "," +
                                        std::to_string(column) + " to click in the view");
    click(view, at, 1, count);
}

void User::chooseMenu(const QString& windowName, const QString& menuName, const QString& item) {
    const QPointer<QWidget> main = window(windowName);
    QPointer<QWidget> bar;
    std::optional<QPoint> title = onGui([&]() -> std::optional<QPoint> {
        auto* menuBar = main ? main->findChild<QMenuBar*>() : nullptr;
        auto* menu = menuBar ? menuBar->findChild<QMenu*>(menuName) : nullptr;
        if (!menu) return std::nullopt;
        // Kept so that click aims at the menu bar at the title's centre, taken from the geometry
        // of the menu's action in the bar.
        bar = menuBar;
        return menuBar->actionGeometry(menu->menuAction()).center();
    });
    DESKTOP_REQUIRE(title.has_value(), "no menu " + utf8(menuName) + " in " + utf8(windowName));
    click(bar, title);
    choosePopupItem(item);
}

// Matches by object name or caption; the first matching action decides, and while it is hidden the
// wait goes on instead of moving to a later match.
void User::choosePopupItem(const QString& item) {
    QPointer<QWidget> menu;
    std::optional<QPoint> at;
    const bool shown = waitUntil([&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!shownOnScreen(popup)) return false;
        for (QAction* action : popup->actions())
            if (action->objectName() == item || action->text() == item) {
                menu = popup;
                at = popup->actionGeometry(action).center();
                return action->isVisible();
            }
        return false;
    });
    DESKTOP_REQUIRE(shown && at, "no pop-up menu with the item " + utf8(item) + " opened");
    click(menu, at);
}

void User::key(unsigned long keysym, unsigned modifiers) {
    const char* symbol = XKeysymToString(keysym);
    // Modifiers are logged in the fixed order Ctrl, Alt, Shift; e.g. key(XK_Home, Shift) logs "key
    // Shift+Home".
    step(std::string("key ") + (modifiers & Control ? "Ctrl+" : "") +
         (modifiers & Alt ? "Alt+" : "") + (modifiers & Shift ? "Shift+" : "") +
         (symbol ? symbol : "?"));
    input_.key(keysym, modifiers);
}

void User::type(const QString& text) {
    step("type \"" + utf8(text) + "\"");
    input_.type(toUcs4(text));
}

void User::retype(const QPointer<QWidget>& field, const QString& text) {
    click(field);
    // A person types once the field shows the cursor: the window manager may take a moment to
    // hand the keyboard to the window clicked, and keys sent before go to the window before.
    const bool focused = waitUntil([&] {
        return field && QApplication::activeWindow() == field->window() &&
               QApplication::focusWidget() == field.data();
    });
    DESKTOP_REQUIRE(focused,
                    "the click does not give the field " + describe(field) + " the keyboard");
    // End and then Shift+Home select a single-line field's whole text, so the typed text replaces
    // it.
    key(XK_End);
    key(XK_Home, Shift);
    type(text);
}

void User::expectText(const QPointer<QWidget>& widget, const QString& expected,
                      const std::string& what, int timeoutMs) {
    QString shown;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        shown = textOf(widget);
        if (shown == expected) return;
        if (std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Unlike a DESKTOP_REQUIRE message, it names both the expected text and what the last read
    // showed.
    fail(what + ": expected \"" + utf8(expected) + "\", shows \"" + utf8(shown) + "\"\n  " +
         describeState());
}

QString User::waitForMessage(int timeoutMs) {
    QString text;
    const bool shown = waitUntil(
        [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The box must be Qt's active modal widget, exposed and active, so the answer key
            // reaches it; the text is read in the same poll that found it.
            if (!shownOnScreen(box) || !box->isActiveWindow()) return false;
            text = box->text();
            return true;
        },
        timeoutMs);
    DESKTOP_REQUIRE(shown, "no message box was shown");
    return text;
}

void User::answerMessage(unsigned long keysym) {
    // Held in a QPointer, so a box deleted after the answer counts as gone, just as a hidden one
    // does.
    QPointer<QWidget> box = onGui([] {
        return QPointer<QWidget>(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
    });
    DESKTOP_REQUIRE(box, "no message box to answer");
    key(keysym);
    DESKTOP_REQUIRE(waitUntil([&] { return !box || !box->isVisible(); }),
                    "the message box stayed after the answer");
}

void DesktopTest::SetUp() {
    // Up to 15 s for the program's start to show the main window, then up to 10 s for it to be
    // maximised and active.
    const QPointer<QWidget> main = user.window(QStringLiteral("Form1"), 15000);
    const bool ready =
        waitUntil([&] { return main && main->isMaximized() && main->isActiveWindow(); }, 10000);
    DESKTOP_REQUIRE(ready, "the main window is not shown maximised and active");
}

} // namespace desktop
