#include "app/programs/reference/RefLineDialogTableT.h"

#include "app/programs/reference/RLiBasPtDlgC.h"
#include "app/programs/reference/RLiRefDefDlgC.h"
#include "app/programs/reference/RefMeaDlgC.h"

namespace
{
DialogAdgC* reflineBasePoint1(RefLineApplC&, RLIDataC&)
{
    return new RLiBasPt1DlgC();
}

DialogAdgC* reflineBasePoint2(RefLineApplC&, RLIDataC&)
{
    return new RLiBasPt2DlgC();
}

DialogAdgC* reflineDefinition(RefLineApplC&, RLIDataC& data)
{
    return new RLiRefDefDlgC(data);
}

DialogAdgC* reflineMeasuring(RefLineApplC& program, RLIDataC&)
{
    return new RLiRefMeaDlgC(&program);
}

RefLineDialogTableT reflineMakeTable()
{
    RefLineDialogTableT table{};
    // The line from its base points to measuring; the arc's point and
    // measuring dialogs join with its definition.
    table.creators[3] = reflineBasePoint1;
    table.creators[4] = reflineBasePoint2;
    table.creators[5] = reflineDefinition;
    table.creators[6] = reflineMeasuring;
    return table;
}
} // namespace

const RefLineDialogTableT& refLineDialogTable()
{
    static const RefLineDialogTableT table = reflineMakeTable();
    return table;
}
