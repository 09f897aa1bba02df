#pragma once
#include "app/framework/FixStringT.h"

// The grade of a tie by the grade unit (status 300): ratio, percent or one in
// n, "%03.4f"; "----" without a horizontal distance or unit. The tie distance
// shows it and the result formatters write it.
void formatTieDistanceGrade(double horizontal, double heightDifference, FixStringT& text);
