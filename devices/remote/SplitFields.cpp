#include "devices/remote/SplitFields.h"

short splitFields(char* text, char separator, FieldListC& list)
{
    if (text == nullptr || *text == '\0')
        return 0;
    char* start = text;
    for (char* p = text; *p != '\0'; ++p)
    {
        if (*p != separator)
            continue;
        // Three separators in a row are no list of fields.
        const bool threeInARow = p[1] == separator && p[2] == separator;
        *p = '\0';
        if (!list.append(start))
            return SPLIT_FAILED;
        if (threeInARow || p[1] == '\0')
            return SPLIT_FAILED;
        start = p + 1;
    }
    return list.append(start) ? short(0) : SPLIT_FAILED;
}
