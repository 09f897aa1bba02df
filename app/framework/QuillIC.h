#pragma once
#include <cstdint>

#include "devices/interface/ProviderSlot.h"

class ApplicationC;

// Operations on values of APPL_OP.
enum APPL_OP : std::int32_t
{
    APPL_OP_NONE = 0,
    APPL_OP_SWITCH = 1,
    APPL_OP_START = 2,
    APPL_OP_END = 3,
    APPL_OP_RETURN_TO_MAIN = 4,
};

// The framework's main object as the framework parts below it use it: the
// owner of the application stack, which application commands act on, and
// the display-refresh flag of its main loop. The main object installs
// itself; null until then.
class QuillIC
{
public:
    virtual ~QuillIC() = default;
    // 0 done, -1 no application or stack full (not taken over), -2 refused
    // by the application's start (deleted by the main object).
    virtual int startApplication(ApplicationC* application) = 0;
    virtual int switchApplication(ApplicationC* application) = 0;
    // 0 done, -1 with fewer than two applications.
    virtual int endApplication() = 0;
    virtual int returnToMain() = 0;
    virtual ApplicationC* getTopApplication() const = 0;
    virtual void setDisplayRefresh(bool on) = 0;

    DUNV_PROVIDER_SLOT(QuillIC)
};
