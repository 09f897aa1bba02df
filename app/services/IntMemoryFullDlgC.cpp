#include "app/services/IntMemoryFullDlgC.h"

#include "app/services/CurrentJob.h"
#include "app/services/SystemMsgBoxTable.h"

IntMemoryFullDlgC::IntMemoryFullDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6700))
{}

IntMemoryFullDlgC::~IntMemoryFullDlgC() = default;

int IntMemoryFullDlgC::run()
{
    int answer = 0;
    if (nameHeldJobInUse(&answer))
        return answer;
    return TableMsgBoxC::run();
}
