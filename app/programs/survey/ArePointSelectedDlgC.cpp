#include "app/programs/survey/ArePointSelectedDlgC.h"

#include "app/programs/survey/TieAreaMsgBoxTable.h"

ArePointSelectedDlgC::ArePointSelectedDlgC() : TableMsgBoxC(tieAreaMsgBoxTable().get(BOX_ID))
{}

ArePointSelectedDlgC::~ArePointSelectedDlgC() = default;
