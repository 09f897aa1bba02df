#pragma once
#include "app/framework/FixStringT.h"

// The COGO program stores a computed point's task under the task's name in
// the language of the day (texts 11450 to 11457). A name equal to one of
// them in the current language becomes the task's display name (7987 on);
// any other name, one stored under another language too, stays as stored.
void translateCogoTaskName(FixStringT& name);
