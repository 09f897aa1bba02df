/*
 * Looks up box 2150 in the orientation box table and hands the entry to TableMsgBoxC.
 */
#include "app/programs/station/SorStaOriSameCoordsMsgBoxC.h"

#include "app/programs/station/OrientationMsgBoxTable.h"

SorStaOriSameCoordsMsgBoxC::SorStaOriSameCoordsMsgBoxC() : TableMsgBoxC(orientationMsgBoxTable().get(BOX_ID))
{}

SorStaOriSameCoordsMsgBoxC::~SorStaOriSameCoordsMsgBoxC() = default;
