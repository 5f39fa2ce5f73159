/*
 * Creates every window once and attaches the three companions. Each constructor receives the Forms
 * table while it is still being filled. During construction a window can therefore reach only the
 * windows created before it; the later entries stay null until createForms returns.
 */
#include "ui/forms.h"

#include "ui/alternatives_editor.h"
#include "ui/category_picker.h"
#include "ui/criteria_editor.h"
#include "ui/detailed_window.h"
#include "ui/dictionary_editor.h"
#include "ui/graphical_values.h"
#include "ui/main_window.h"
#include "ui/numeric_values.h"
#include "ui/pareto_window.h"
#include "ui/preference_picker.h"
#include "ui/report_window.h"
#include "ui/results_window.h"
#include "ui/rule_editor.h"
#include "ui/rules_list.h"
#include "ui/settings_window.h"
#include "ui/value_range.h"
#include "ui/verbal_values.h"
#include "ui/weights_window.h"

void createForms(Session& session, Forms& forms) {
    forms.form1 = new TForm1(session, forms);
    forms.form2 = new TForm2(session, forms, forms.form1);
    forms.form3 = new TForm3(session, forms, forms.form1);
    forms.form4 = new TForm4(session, forms, forms.form1);
    forms.form5 = new TForm5(session, forms, forms.form1);
    forms.form6 = new TForm6(session, forms, forms.form1);
    // TForm7, TForm9 and TForm17 are created after the windows that parent them, so each parent
    // pointer is already set.
    forms.form7 = new TForm7(session, forms, forms.form6);
    forms.form8 = new TForm8(session, forms, forms.form1);
    forms.form9 = new TForm9(session, forms, forms.form8);
    forms.form10 = new TForm10(session, forms, forms.form1);
    forms.form11 = new TForm11(session, forms, forms.form1);
    forms.form12 = new TForm12(session, forms, forms.form1);
    forms.form13 = new TForm13(session, forms, forms.form1);
    forms.form14 = new TForm14(session, forms, forms.form1);
    forms.form15 = new TForm15(session, forms, forms.form1);
    forms.form16 = new TForm16(session, forms, forms.form1);
    forms.form17 = new TForm17(session, forms, forms.form16);
    // This is the last window created, so the companions below are attached only after all
    // eighteen exist.
    forms.form18 = new TForm18(session, forms, forms.form1);

    // Each companion is its window's child from the start (see ui/companion_window.h).
    forms.form6->attachCompanion(forms.form7);
    forms.form8->attachCompanion(forms.form9);
    forms.form16->attachCompanion(forms.form17);
}
