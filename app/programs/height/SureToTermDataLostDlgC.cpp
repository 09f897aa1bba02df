/*
 * The constructor hands the base class the table entry filed under BOX_ID.
 */
#include "app/programs/height/SureToTermDataLostDlgC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

SureToTermDataLostDlgC::SureToTermDataLostDlgC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

SureToTermDataLostDlgC::~SureToTermDataLostDlgC() = default;
