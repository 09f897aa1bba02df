/*
 * Picks one of two words by comparing a value with a threshold, or a no-value text when it is
 * missing.
 */
#include "app/services/DirectionWords.h"

#include "platform/CoreTypes.h"

void directionWord(double value, TEXT_ID atOrAbove, TEXT_ID below, const char* noValue, bool always,
                   FixStringT& word, double threshold)
{
    // NaN counts as missing too.
    if (!(value < INVALID_DOUBLE) && !always)
    {
        word.assignNarrow(noValue);
        return;
    }
    // With always set, NaN fails this comparison and gets the below word.
    word.loadText(value >= threshold ? atOrAbove : below);
}

void directionWordAbove(double value, TEXT_ID above, TEXT_ID notAbove, const char* noValue, FixStringT& word,
                        double threshold)
{
    if (!(value < INVALID_DOUBLE))
    {
        word.assignNarrow(noValue);
        return;
    }
    word.loadText(value > threshold ? above : notAbove);
}
