#include "app/programs/survey/AreLackPointsDlgC.h"

#include "app/programs/survey/TieAreaMsgBoxTable.h"

AreLackPointsDlgC::AreLackPointsDlgC() : TableMsgBoxC(tieAreaMsgBoxTable().get(BOX_ID))
{}

AreLackPointsDlgC::~AreLackPointsDlgC() = default;
