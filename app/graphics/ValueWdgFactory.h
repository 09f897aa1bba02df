#pragma once
#include "app/graphics/WidgetTypes.h"

class LeafWdgC;

// An empty value field of the layout type (angles, distances, coordinates,
// point numbers, grades, numbers, times, dates, height parameters, length
// differences); null for any other type. The caller reads the record into it.
LeafWdgC* createValueWdg(WDG_TYPE type);
