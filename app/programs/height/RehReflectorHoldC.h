#pragma once
#include "app/framework/DevFacade.h"

// The reflector height of the reflectorless dialogs: held at 0 while the
// dialog is active, the operator's height registered as a deferred change
// (so a shutdown in between gives it back) and set again at deactivation.
// Passing from one such dialog to the next keeps the operator's height: the
// outgoing one gives it back before the incoming one saves it.
class RehReflectorHoldC
{
public:
    static constexpr unsigned short REFLECTOR_HEIGHT = 87;

    RehReflectorHoldC();

    // On the first activation after construction or a release: saves the
    // height, defers its change back, sets 0.0 and asks for angles.
    void hold();
    // Gives the saved height back and drops the deferred change.
    void release();
    double getSaved() const { return m_saved; }

    // A system value, INVALID_DOUBLE when it cannot be read.
    static double read(unsigned short id, VALUE_RELATION relation);
    // Status 160: a measured distance is valid.
    static bool distanceValid();

private:
    double m_saved;
    bool m_first;
};
