#pragma once
#include "devices/remote/FieldListC.h"

// Result of splitFields when the text cannot be split.
inline constexpr short SPLIT_FAILED = 3;

// Appends the fields of a text, separated by one character, to the list,
// ending each field in place (the text must be a writable copy). A separator
// directly after another gives an empty field. Fails (3) when the text ends in
// a separator, when a separator is followed by two more, or when the list is
// full; the fields found before stay in the list. An empty text gives no
// field and succeeds. 0 on success.
short splitFields(char* text, char separator, FieldListC& list);
