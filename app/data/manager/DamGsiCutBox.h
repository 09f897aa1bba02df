#pragma once
#include "app/framework/FixStringT.h"
#include "app/services/IndividualMsgBoxC.h"

// After a GSI export whose lines had values cut to their word (a coordinate
// of more than eight digits in GSI8 keeps its last eight, as the format
// says): an information box with how many values and the first point, so
// the surveyor can export again as GSI16. Nothing when nothing was cut
// since GsiCutTallyC::begin.
void showGsiCutBox();
// The box's title and lines, as showGsiCutBox shows them.
void gsiCutBoxLines(FixStringT& title, FixStringT (&lines)[IndividualMsgBoxC::LINES]);
