#include "devices/remote/SplitFields.h"

short splitFields(char* text, char separator, FieldListC& list)
{
    return splitFieldsWith(text, separator, [&list](const char* field) { return list.append(field); });
}
