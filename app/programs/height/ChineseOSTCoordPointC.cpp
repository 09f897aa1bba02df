/*
 * True once both plan coordinates are set; the height is not looked at.
 */
#include "app/programs/height/ChineseOSTCoordPointC.h"

#include "platform/CoreTypes.h"

bool ChineseOSTCoordPointC::isPlanValid() const
{
    return isValidDouble(getEasting()) && isValidDouble(getNorthing());
}
