#include "app/programs/reference/RefLineDialogTableT.h"

const RefLineDialogTableT& refLineDialogTable()
{
    // The line and arc dialogs join as they are built.
    static const RefLineDialogTableT table{};
    return table;
}
