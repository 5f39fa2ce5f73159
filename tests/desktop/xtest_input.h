#pragma once
// A person's hands on the X server: pointer moves, clicks and key presses sent through XTest on
// a connection of its own, so they reach the program exactly as real input does (the window
// manager, the focus and the stacking of the windows decide where they land). Every action is
// synchronised with the server before it returns. Use from one thread only.

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

namespace desktop {

enum Modifier : unsigned { NoModifier = 0, Shift = 1, Control = 2, Alt = 4 };

class XTestInput {
  public:
    // Opens its own connection to $DISPLAY; throws std::runtime_error when that fails or the
    // server has no XTest.
    XTestInput();
    ~XTestInput();
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    void moveTo(int x, int y);
    // Button 1 left, 2 middle, 3 right; `count` 2 is a double-click.
    void click(int x, int y, int button = 1, int count = 1);

    // Presses and releases the key of an X keysym (XK_Return, XK_Tab, ...) with modifiers held.
    void key(unsigned long keysym, unsigned modifiers = NoModifier);
    // Types the text character by character: Shift where the US layout needs it, and a spare
    // key code bound for the moment to any character the keymap lacks (Cyrillic, ...).
    void type(const std::u32string& text);

    // The X windows under a point of the screen, from the root's child (the window manager's
    // frame) down to the deepest mapped window.
    std::vector<unsigned long> windowsAt(int x, int y);
    // Where the server has the top-left corner of a window, in screen coordinates; false when
    // the window is gone.
    bool originOf(unsigned long window, int& x, int& y);
    // The place on the screen of the window manager's frame around a window (the window
    // itself when it has none), border included; false when the window is gone.
    bool frameOf(unsigned long window, int& x, int& y, int& width, int& height);
    // The window the window manager says has the keyboard (the root's _NET_ACTIVE_WINDOW); 0
    // when none.
    unsigned long activeWindow();
    // Whether the X server has the window mapped and all its ancestors too (it can be seen).
    bool isViewable(unsigned long window);
    // The actions the window manager offers for a window (_NET_WM_ALLOWED_ACTIONS), by name.
    std::vector<std::string> allowedActions(unsigned long window);
    // What the window asks the window manager for through _MOTIF_WM_HINTS: the functions and
    // the decorations it allows (all of them when it says nothing).
    void motifHints(unsigned long window, unsigned long& functions, unsigned long& decorations);
    // Asks the window manager to minimise the window, as its window menu does.
    void iconify(unsigned long window);

  private:
    struct KeyChoice {
        unsigned char code = 0;
        bool shifted = false;
    };
    KeyChoice keyFor(unsigned long keysym);
    // A window property of 32-bit items (at most `length` of them); empty when it is not set.
    std::vector<unsigned long> property(unsigned long window, const char* name, unsigned long type,
                                        long length);
    void pressCode(unsigned char code, bool press);
    void sync();

    _XDisplay* display_ = nullptr;
    std::vector<unsigned char> spareCodes_;
    std::size_t nextSpare_ = 0;
};

} // namespace desktop
