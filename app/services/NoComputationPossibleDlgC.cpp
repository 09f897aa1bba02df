#include "app/services/NoComputationPossibleDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

NoComputationPossibleDlgC::NoComputationPossibleDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6530))
{}

NoComputationPossibleDlgC::~NoComputationPossibleDlgC() = default;
