#pragma once
#include "app/framework/QelmExport.h"

// Holds the drawing lock for a scope. The busy animation's thread paints
// into the same display context as the application thread; every drawing
// pass that may run while the animation is active takes this lock, so the
// two never draw or flush at the same time. Recursive: a drawing pass may
// call code that takes it again.
class QELM_API DisplayLockC
{
public:
    DisplayLockC();
    ~DisplayLockC();
    DisplayLockC(const DisplayLockC&) = delete;
    DisplayLockC& operator=(const DisplayLockC&) = delete;

    // True while the calling thread holds the lock (for checks in tests).
    static bool isHeldByCurrentThread();
};
