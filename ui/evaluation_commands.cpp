#include "ui/evaluation_commands.h"

#include "ui/forms.h"
#include "ui/session.h"

void runEvaluationCommand(Session&, Forms&, kestrova::EvaluationMode) {}

void buildAndShowReport(Session&, Forms&) {}
