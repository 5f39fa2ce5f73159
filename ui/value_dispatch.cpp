#include "ui/value_dispatch.h"

void enterValues(Session&, Forms&) {}
