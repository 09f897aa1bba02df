/*
 * Takes its whole layout from the entry for BOX_ID in the table.
 */
#include "app/programs/height/HgtNotActiveDlgC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

HgtNotActiveDlgC::HgtNotActiveDlgC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

HgtNotActiveDlgC::~HgtNotActiveDlgC() = default;
