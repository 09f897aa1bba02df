#pragma once
#include "app/graphics/WidgetTypes.h"

class LeafWdgC;

// An empty text, title or button widget of the layout type (strings, texts,
// numbered texts, buttons, numbered buttons, titles, title strings); null
// for any other type. The caller reads the record into it.
LeafWdgC* createTextWdg(WDG_TYPE type);
