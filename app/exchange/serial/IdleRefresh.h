#pragma once

// The main loop's idle refresh (the redraw of the current dialog before each
// wait for an event), off while serial transfers and their long steps run:
// a redraw between two lines slows the transfer and shows half-done work.
// Suspensions nest; the refresh comes back with the last resume.
void suspendIdleRefresh();
void resumeIdleRefresh();
// One idle refresh now, whatever the suspension.
void refreshDisplayNow();
