#pragma once
// The program's eighteen windows, created once at start-up in their order and kept to the end.
// Windows reach each other through this table.

class Session;
class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm9;
class TForm10;
class TForm11;
class TForm12;
class TForm13;
class TForm14;
class TForm15;
class TForm16;
class TForm17;
class TForm18;

struct Forms {
    TForm1* form1 = nullptr;   // main window
    TForm2* form2 = nullptr;   // alternatives editor
    TForm3* form3 = nullptr;   // criteria editor
    TForm4* form4 = nullptr;   // rules list
    TForm5* form5 = nullptr;   // graphical values
    TForm6* form6 = nullptr;   // numeric values
    TForm7* form7 = nullptr;   // value range
    TForm8* form8 = nullptr;   // verbal values
    TForm9* form9 = nullptr;   // category and value picker
    TForm10* form10 = nullptr; // dictionary editor
    TForm11* form11 = nullptr; // results window
    TForm12* form12 = nullptr; // detailed evaluation window
    TForm13* form13 = nullptr; // report window
    TForm14* form14 = nullptr; // Pareto-optimal set window
    TForm15* form15 = nullptr; // rule editor
    TForm16* form16 = nullptr; // pairwise comparison (weights) window
    TForm17* form17 = nullptr; // preference picker
    TForm18* form18 = nullptr; // settings window
};

// Creates the windows in the order TForm1 … TForm18; the main window owns the others and
// deleting it deletes them all. The companions TForm7, TForm9 and TForm17 are created as
// children of their windows TForm6, TForm8 and TForm16.
void createForms(Session& session, Forms& forms);
