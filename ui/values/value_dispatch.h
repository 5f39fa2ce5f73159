#pragma once
// The value windows, one per criterion type: the graphical one, the numeric one with its value
// range window and the verbal one with its category and value picker, and the opening of the
// one a criterion needs.

namespace kestrova {
struct crit;
}
class GraphicalValuesWindow;
class NumericValuesWindow;
class Session;
class VerbalValuesWindow;

struct ValueWindows {
    GraphicalValuesWindow* graphical = nullptr;
    NumericValuesWindow* numeric = nullptr; // with its range window
    VerbalValuesWindow* verbal = nullptr;   // with its category picker
};

// Makes sure `criterion` (of type `type`: Г, Ч or В) has a cell for every alternative and opens
// the value window of its type, centred on the screen with its companion. Returns when that
// window is closed.
void enterValues(Session& session, const ValueWindows& windows, kestrova::crit& criterion,
                 char type);
