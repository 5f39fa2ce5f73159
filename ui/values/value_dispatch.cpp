/*
 * Opens the value window that matches a criterion's type. Each case first has ensureCells give the
 * criterion a cell of that type for every alternative. It then fills the window's rows from those
 * cells, centres the window on the screen (with its companion where it has one) and runs it
 * modally. Any other type opens nothing.
 */
#include "ui/values/value_dispatch.h"

#include "model/editing/values_edit.h"
#include "ui/common/window_frame.h"
#include "ui/session/session.h"
#include "ui/values/graphical_values_window.h"
#include "ui/values/numeric_values_window.h"
#include "ui/values/value_range_window.h"
#include "ui/values/verbal_values_window.h"

void enterValues(Session& session, const ValueWindows& windows, kestrova::crit& criterion,
                 char type) {
    kestrova::Task& task = session.task;
    switch (type) {
    case kestrova::typeGraphical:
        kestrova::ensureCells(task, criterion, kestrova::typeGraphical);
        windows.graphical->fillRows(criterion);
        centreOnScreen(windows.graphical);
        windows.graphical->exec();
        break;
    case kestrova::typeNumeric:
        // The range fields get the criterion's stored range before the rows are built, so the
        // range window shows it when the pair opens.
        windows.numeric->rangeWindow()->setRange(criterion.best, criterion.worst);
        kestrova::ensureCells(task, criterion, kestrova::typeNumeric);
        windows.numeric->fillRows(criterion);
        centreOnScreen(windows.numeric, windows.numeric->companion());
        windows.numeric->exec();
        break;
    case kestrova::typeVerbal:
        kestrova::ensureCells(task, criterion, kestrova::typeVerbal);
        windows.verbal->fillRows(criterion);
        centreOnScreen(windows.verbal, windows.verbal->companion());
        windows.verbal->exec();
        break;
    default:
        break;
    }
}
