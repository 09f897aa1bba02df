#include "app/services/InstMemFullDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

InstMemFullDlgC::InstMemFullDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6470))
{}

InstMemFullDlgC::~InstMemFullDlgC() = default;
