#pragma once
#include "app/graphics/WidgetTypes.h"

class LeafWdgC;

// An empty selection list, progress bar, laser pointer or distance symbol
// widget of the layout type; null for any other type. The caller reads the
// record into it.
LeafWdgC* createListSymbolWdg(WDG_TYPE type);
