#include "app/programs/survey/AreRecordDlgC.h"

#include "app/programs/survey/TieAreaMsgBoxTable.h"

AreRecordDlgC::AreRecordDlgC() : TableMsgBoxC(tieAreaMsgBoxTable().get(BOX_ID))
{}

AreRecordDlgC::~AreRecordDlgC() = default;
