#include "storage/task_text.h"
