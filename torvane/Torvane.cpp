#include "torvane/Torvane.h"

extern "C" TORVANE_API int TorvaneVersion()
{
    return 100;
}
