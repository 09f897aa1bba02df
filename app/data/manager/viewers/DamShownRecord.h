#pragma once
#include <memory>

#include "app/storage/FSFieldbookItemC.h"
#include "app/storage/FSRecordRefT.h"

// The record a viewer shows, loaded as its own class: the record factory's
// classes, and the traverse and grade records, which the factory leaves out
// (exports and imports pass over them) but the viewers show. Null when the
// reference does not load as a fieldbook record.
std::unique_ptr<FSFieldbookItemC> loadShownRecord(const FSRecordRefT& ref);
