#pragma once
#include "app/framework/FixStringT.h"

// The direction word of a stake-out value to go: the first text from the
// threshold up (zero and tiny negative values count as not below), the
// second below it, and the no-value text (the stake-out and COGO show
// "---", the projection and the reference line "--") for a missing value
// unless always is set. The stake-out, COGO, projection, reference line and
// road programs share it; a program with another threshold passes its own.
constexpr double DIRECTION_WORD_THRESHOLD = -1e-6;

void directionWord(double value, TEXT_ID atOrAbove, TEXT_ID below, const char* noValue, bool always,
                   FixStringT& word, double threshold = DIRECTION_WORD_THRESHOLD);

// The same with the first text strictly above the threshold (the road
// programs' cut/fill and chainage words count the threshold itself as
// below).
void directionWordAbove(double value, TEXT_ID above, TEXT_ID notAbove, const char* noValue, FixStringT& word,
                        double threshold);
