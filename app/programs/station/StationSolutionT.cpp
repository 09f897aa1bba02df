/*
 * Returns a station solution to its initial values and turns a computation's result code into a
 * single flag bit. Each call replaces the whole flag word, so only the latest result can be read
 * from it.
 */
#include "app/programs/station/StationSolutionT.h"

#include "app/programs/station/calc/StationCalcTypes.h"

void StationSolutionT::reset()
{
    *this = StationSolutionT();
}

void StationSolutionT::setResultFlag(std::int16_t resultCode)
{
    using namespace stationcalc;
    switch (resultCode)
    {
    case SC_NOT_ENOUGH_DATA:
        resultFlags = 2;
        break;
    case SC_SINGULAR:
        resultFlags = 4;
        break;
    case SC_NO_CONVERGENCE:
        resultFlags = 8;
        break;
    case SC_NO_START_VALUE:
        resultFlags = 16;
        break;
    case SC_SAME_TARGETS:
        resultFlags = 32;
        break;
    case SC_TARGET_AT_STATION:
        resultFlags = 64;
        break;
    case SC_OK:
        resultFlags = FLAG_SUCCESS;
        break;
    case SC_TWO_SOLUTIONS:
        resultFlags = 256;
        break;
    // Codes without a bit of their own share value 1, which keeps them apart from 0, the state
    // after reset().
    default:
        resultFlags = FLAG_OTHER;
        break;
    }
}
