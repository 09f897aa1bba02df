/*
 * Fills three text fields of a table-driven box from three check results, once, at construction.
 */
#include "app/programs/traverse/setsofangles/SoaCheckTolMsgBoxC.h"

#include "app/programs/traverse/setsofangles/SoaMsgBoxTable.h"

SoaCheckTolMsgBoxC::SoaCheckTolMsgBoxC(std::int16_t collimationFailed, std::int16_t indexFailed,
                                       std::int16_t allPassed)
    : TableMsgBoxC(soaMsgBoxTable().get(BOX_ID))
{
    FixStringT line;
    line.loadText(collimationFailed != 0 ? TEXT_FAILED : TEXT_PASSED);
    setFieldText(0, line);
    line.loadText(indexFailed != 0 ? TEXT_FAILED : TEXT_PASSED);
    setFieldText(1, line);
    // The sense is reversed here: non-zero means passed, so 0, 0, 1 gives three good lines.
    line.loadText(allPassed != 0 ? TEXT_ALL_PASSED : TEXT_NOT_ALL_PASSED);
    setFieldText(2, line);
}

SoaCheckTolMsgBoxC::~SoaCheckTolMsgBoxC() = default;
