#include "app/framework/MapEntryAccessorC.h"

MapEntryAccessorC::~MapEntryAccessorC() = default;
