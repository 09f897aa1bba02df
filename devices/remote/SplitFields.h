#pragma once
#include "devices/remote/FieldListC.h"

// Result of splitFields when the text cannot be split.
inline constexpr short SPLIT_FAILED = 3;

// The splitting rules, for any list that takes one field at a time (append
// returns false when it is full). A separator directly after another gives
// an empty field. Fails (3) when the text ends in a separator, when a
// separator is followed by two more, or when the list takes no more; the
// fields found before stay in the list. An empty text gives no field and
// succeeds. 0 on success. Each field is ended in place (the text must be a
// writable copy).
template <typename AppendT>
short splitFieldsWith(char* text, char separator, AppendT&& append)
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
        if (!append(static_cast<const char*>(start)))
            return SPLIT_FAILED;
        if (threeInARow || p[1] == '\0')
            return SPLIT_FAILED;
        start = p + 1;
    }
    return append(static_cast<const char*>(start)) ? short(0) : SPLIT_FAILED;
}

// The rules above into a list of fixed capacity (no allocation: the main
// board's angle lines are split for every reading).
short splitFields(char* text, char separator, FieldListC& list);
