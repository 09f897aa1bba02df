#pragma once

// The token that an operator dialog which the level dialog must not
// interrupt holds while it is open (PIN and code entry, data manager,
// settings and tools menus, calibration). The main object opens no level
// dialog for device message 4 while it exists.
struct SharedTokenT
{
    unsigned char held = 1;
};

// The token, created on the first call.
SharedTokenT* acquireSharedToken();
// The token, or null while none is held.
SharedTokenT* getSharedToken();
// Deletes the token, if there is one.
void releaseSharedToken();
