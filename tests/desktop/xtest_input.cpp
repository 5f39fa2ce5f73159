/*
 * Sends pointer moves, clicks and key presses through XTest on a private X connection, and reads
 * back window geometry and window-manager properties for the tests. The constructor opens the
 * display, checks for XTest and collects up to eight key codes that carry no symbol. keyFor uses
 * those spare codes to bind, for the moment, any keysym the keymap lacks, reusing them in turn.
 * Each input call ends with XSync and a short sleep, so the program handles one event before the
 * next arrives. The query methods read the server's state directly, and property is the reader of
 * 32-bit window properties that activeWindow, allowedActions and motifHints share.
 */
#include "xtest_input.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace desktop {

namespace {

// A short pause so the program's event thread sees one input before the next; no test waits
// for an outcome this way (they poll for it).
void settle(int ms = 15) {
    // A fixed sleep, 15 ms by default; callers pass longer pauses where the program has more to
    // do, such as 30 ms after a pointer move.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Latin-1 printable characters have keysyms equal to their code points, so 'A' (0x41) gives 0x41
// and 'é' (0xe9) gives 0xe9; any other character, such as 'ж' (U+0436), gives 0x01000436, the X
// Unicode keysym form. Newline and tab become the Return and Tab keys rather than characters.
unsigned long keysymOf(char32_t c) {
    if (c == U'\n') return XK_Return;
    if (c == U'\t') return XK_Tab;
    if ((c >= 0x20 && c <= 0x7e) || (c >= 0xa0 && c <= 0xff)) return c;
    return 0x01000000UL | c; // the Unicode keysym of any other character
}

} // namespace

XTestInput::XTestInput() {
    // A null name makes Xlib use $DISPLAY.
    display_ = XOpenDisplay(nullptr);
    if (!display_) throw std::runtime_error("XTestInput: cannot open the X display $DISPLAY");
    int event = 0, error = 0, major = 0, minor = 0;
    // Only whether the extension exists matters; the event base, error base and version it reports
    // are not used.
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
        throw std::runtime_error("XTestInput: the X server has no XTest extension");
    // Key codes that carry no symbol at all are free to bind characters to.
    int min = 0, max = 0, perCode = 0;
    XDisplayKeycodes(display_, &min, &max);
    // The mapping is one row per key code with perCode symbols each, so the symbol at level i of a
    // code sits at (code - min) * perCode + i.
    KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(min), max - min + 1, &perCode);
    // The scan runs from the highest key code down and stops once eight spares are found, or when
    // min is passed.
    for (int code = max; code >= min && spareCodes_.size() < 8; --code) {
        bool empty = true;
        for (int i = 0; i < perCode; ++i)
            if (map[(code - min) * perCode + i] != NoSymbol) empty = false;
        // A code counts as spare only when every one of its levels is NoSymbol.
        if (empty) spareCodes_.push_back(static_cast<unsigned char>(code));
    }
    // XGetKeyboardMapping allocates the table, so it is freed as soon as the scan ends.
    XFree(map);
}

XTestInput::~XTestInput() {
    if (display_) XCloseDisplay(display_);
}

void XTestInput::sync() {
    // With False the queued events are kept; XSync returns only after the server has processed
    // every request sent so far, including the fake input.
    XSync(display_, False);
}

void XTestInput::moveTo(int x, int y) {
    // CurrentTime makes the server deliver the event at once, with no delay.
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    sync();
    settle(30);
}

// For count 2 the order is: press, 10 ms, release, 40 ms, press, 10 ms, release, 30 ms; the
// shorter gap between clicks keeps them one double-click.
void XTestInput::click(int x, int y, int button, int count) {
    moveTo(x, y);
    for (int i = 0; i < count; ++i) {
        XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
        sync();
        settle(10);
        XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
        sync();
        settle(i + 1 < count ? 40 : 30);
    }
}

XTestInput::KeyChoice XTestInput::keyFor(unsigned long keysym) {
    // XKeysymToKeycode returns 0 when no key carries the keysym.
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code != 0) {
        // Level 0 of group 0 is the unshifted symbol and level 1 the shifted one; 'A' on a US
        // layout is found at level 1 of the 'a' key, so shifted is true and key() holds Shift.
        if (XkbKeycodeToKeysym(display_, code, 0, 0) == keysym) return {code, false};
        if (XkbKeycodeToKeysym(display_, code, 0, 1) == keysym) return {code, true};
    }
    // Not on the keyboard: bind it to a spare key code for the moment, both levels.
    if (spareCodes_.empty())
        throw std::runtime_error("XTestInput: no spare key code to bind a character to");
    // nextSpare_ only grows, and the modulo turns it into a round robin: with eight spares the
    // ninth missing character rebinds the first spare code, whose earlier character has already
    // been typed.
    const unsigned char spare = spareCodes_[nextSpare_++ % spareCodes_.size()];
    int min = 0, max = 0, perCode = 0;
    XDisplayKeycodes(display_, &min, &max);
    // This reads the spare's mapping only to learn how many symbols a code has on this server; the
    // symbols themselves are freed unread.
    XFree(XGetKeyboardMapping(display_, spare, 1, &perCode));
    std::vector<KeySym> symbols(static_cast<std::size_t>(perCode), NoSymbol);
    symbols[0] = keysym;
    // Binding both levels gives the same character whether or not Shift happens to be held, so the
    // choice returned is unshifted.
    if (perCode > 1) symbols[1] = keysym;
    // Changing the mapping makes the server send MappingNotify to its clients, which is why the
    // pause below follows.
    XChangeKeyboardMapping(display_, spare, perCode, symbols.data(), 1);
    sync();
    settle(60); // the program reloads its keymap on the mapping change
    return {spare, false};
}

void XTestInput::pressCode(unsigned char code, bool press) {
    XTestFakeKeyEvent(display_, code, press ? True : False, CurrentTime);
    sync();
}

// Modifiers go down in the order Control, Alt, Shift and come up in reverse after the key;
// key(XK_a, Control | Shift) presses Control_L, Shift_L, a, then releases a, Shift_L, Control_L.
void XTestInput::key(unsigned long keysym, unsigned modifiers) {
    const KeyChoice choice = keyFor(keysym);
    std::vector<unsigned char> held;
    if (modifiers & Control) held.push_back(XKeysymToKeycode(display_, XK_Control_L));
    if (modifiers & Alt) held.push_back(XKeysymToKeycode(display_, XK_Alt_L));
    // Shift is held when the caller asks for it or when keyFor found the keysym only at the
    // shifted level.
    if ((modifiers & Shift) || choice.shifted)
        held.push_back(XKeysymToKeycode(display_, XK_Shift_L));
    for (unsigned char code : held)
        pressCode(code, true);
    pressCode(choice.code, true);
    settle(5);
    pressCode(choice.code, false);
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        pressCode(*it, false);
    settle();
}

void XTestInput::type(const std::u32string& text) {
    // Each character is its own key() call, so a character missing from the keymap may rebind a
    // spare code between two keystrokes.
    for (char32_t c : text)
        key(keysymOf(c));
}

// Each step asks which child of the current window contains the point and descends into it; the
// walk stops when no child contains it or the call fails, and 32 levels bound the loop.
std::vector<unsigned long> XTestInput::windowsAt(int x, int y) {
    std::vector<unsigned long> chain;
    const Window root = DefaultRootWindow(display_);
    Window current = root;
    for (int depth = 0; depth < 32; ++depth) {
        Window child = None;
        int cx = 0, cy = 0;
        if (!XTranslateCoordinates(display_, root, current, x, y, &cx, &cy, &child) ||
            child == None)
            break;
        chain.push_back(child);
        current = child;
    }
    return chain;
}

bool XTestInput::originOf(unsigned long window, int& x, int& y) {
    Window child = None;
    // Translating the window's own origin (0, 0) into root coordinates gives its top-left corner
    // on the screen; the result is whether XTranslateCoordinates succeeded.
    return XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y,
                                 &child) != 0;
}

bool XTestInput::frameOf(unsigned long window, int& x, int& y, int& width, int& height) {
    // The window manager reparents a window into its frame, a child of the root.
    const Window root = DefaultRootWindow(display_);
    // The loop climbs parent by parent until the next parent is the root, so top ends as the child
    // of the root that holds the window: the frame when there is one, otherwise the window itself.
    Window top = window;
    for (int depth = 0; depth < 32; ++depth) {
        Window parent = None, rootReturn = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, top, &rootReturn, &parent, &children, &count)) return false;
        // XQueryTree allocates the list of children, which is not needed here.
        if (children) XFree(children);
        if (parent == root || parent == None) break;
        top = parent;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, top, &attributes)) return false;
    // top is a child of the root, so its position is already in screen coordinates.
    x = attributes.x;
    y = attributes.y;
    // The border is counted on both sides: a frame 200 wide with a border of 1 reports 202.
    width = attributes.width + 2 * attributes.border_width;
    height = attributes.height + 2 * attributes.border_width;
    return true;
}

unsigned long XTestInput::activeWindow() {
    const std::vector<unsigned long> active =
        property(DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", XA_WINDOW, 1);
    return active.size() == 1 ? active.front() : 0;
}

bool XTestInput::isViewable(unsigned long window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display_, window, &attributes) &&
           attributes.map_state == IsViewable;
}

std::vector<std::string> XTestInput::allowedActions(unsigned long window) {
    std::vector<std::string> names;
    // At most 64 atoms are read, and each name that Xlib returns is copied and then freed.
    for (unsigned long atom : property(window, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM, 64))
        if (char* name = XGetAtomName(display_, atom)) {
            names.emplace_back(name);
            XFree(name);
        }
    return names;
}

void XTestInput::motifHints(unsigned long window, unsigned long& functions,
                            unsigned long& decorations) {
    // Under the Motif hints layout, item 0 holds flags, item 1 the functions and item 2 the
    // decorations; flag bit 1 marks functions as given, bit 2 decorations, and value 1 in either
    // field means all.
    constexpr unsigned long all = 1, functionsGiven = 1, decorationsGiven = 2;
    functions = decorations = all;
    const std::vector<unsigned long> hints =
        property(window, "_MOTIF_WM_HINTS", AnyPropertyType, 5);
    // Fewer than three items leave the defaults of all functions and all decorations.
    if (hints.size() < 3) return;
    if (hints[0] & functionsGiven) functions = hints[1];
    if (hints[0] & decorationsGiven) decorations = hints[2];
}

std::vector<unsigned long> XTestInput::property(unsigned long window, const char* name,
                                                unsigned long type, long length) {
    std::vector<unsigned long> values;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // With False, XInternAtom creates the atom if it does not exist yet; the length is counted in
    // 32-bit items, and only format-32 data is copied.
    if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, length, False,
                           type, &actualType, &format, &count, &remaining, &data) == Success &&
        data && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    // The data is freed on every path that returned some, including a format other than 32.
    if (data) XFree(data);
    return values;
}

void XTestInput::iconify(unsigned long window) {
    // XIconifyWindow does not unmap the window itself; it sends the window manager a
    // WM_CHANGE_STATE message on the root asking for the iconic state.
    XIconifyWindow(display_, window, DefaultScreen(display_));
    sync();
}

} // namespace desktop
