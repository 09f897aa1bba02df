#pragma once
#include "app/graphics/WidgetTypes.h"

class LeafWdgC;

// The graphic display widgets built so far, by layout type; null for the
// other types (the factory builds those as plain leaves).
LeafWdgC* createDisplayWdg(WDG_TYPE type);
