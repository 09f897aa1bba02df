#pragma once

// Sends a readable dump of every traverse station of the current job to the
// remote channel that spoke last: eight lines a station (its id, the
// traverse angle in gon, and id, horizontal distance and height difference
// of backsight and foresight). Traces of the traverse go out with
// sendTraverseTrace (app/storage/FSTraPointC.h).
void sendTraverseStations();
