#pragma once
// "Вв&ести значения" of the criteria editor: commits the current row, makes sure its criterion
// has a cell for every alternative and opens the value window of its type (graphical, numeric
// with the value range, verbal with the category picker). Returns when that window is closed.

class Session;
struct Forms;

void enterValues(Session& session, Forms& forms);
