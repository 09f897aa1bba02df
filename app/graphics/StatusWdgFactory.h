#pragma once
#include "app/graphics/WidgetTypes.h"

class LeafWdgC;

// The status-state and busy widgets by layout type, default-constructed for
// the factory to read their record; null for any other type.
LeafWdgC* createStatusWdg(WDG_TYPE type);
