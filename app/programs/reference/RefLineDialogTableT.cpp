#include "app/programs/reference/RefLineDialogTableT.h"

#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RLiBasPtDlgC.h"
#include "app/programs/reference/RLiRefDefDlgC.h"
#include "app/programs/reference/RefMeaDlgC.h"
#include "app/programs/reference/RefArcDefineDlgC.h"
#include "app/programs/reference/RefArcResultDlgC.h"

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

DialogAdgC* refarcChoice(RefLineApplC& program, RLIDataC&)
{
    return new ArcChoiceDlg(&program);
}

DialogAdgC* refarcCentre(RefLineApplC&, RLIDataC&)
{
    return new RefArcCntPtDlgC();
}

DialogAdgC* refarcStart(RefLineApplC&, RLIDataC&)
{
    return new RLiStartPtDlgC();
}

DialogAdgC* refarcEnd(RefLineApplC&, RLIDataC&)
{
    return new RLiEndPtDlgC();
}

DialogAdgC* refarcThird(RefLineApplC&, RLIDataC&)
{
    return new RLiMidPtDlgC();
}

DialogAdgC* refarcRadius(RefLineApplC& program, RLIDataC&)
{
    return new RefArcRadiusDlgC(&program);
}

// The arc by start, end and radius shows both arcs' lengths first.
DialogAdgC* refarcResult(RefLineApplC& program, RLIDataC& data)
{
    if (data.getArcMethod() == 5)
        return new RefArcResultInfoStartEndRadiusDlgC(&program);
    return new RefArcResultDlgC(&program);
}

DialogAdgC* refarcChoiceOfArc(RefLineApplC& program, RLIDataC&)
{
    return new RefArcResultChoiceStartEndRadiusDlgC(&program);
}

DialogAdgC* refarcMeasuring(RefLineApplC& program, RLIDataC&)
{
    return new RefArcMeaDlgC(&program);
}

DialogAdgC* refarcStakeMenu(RefLineApplC& program, RLIDataC&)
{
    return new RefStakeChDlgC(&program);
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
    // The arc from its method to measuring and the stake-out menu.
    table.creators[9] = refarcChoice;
    table.creators[10] = refarcCentre;
    table.creators[11] = refarcStart;
    table.creators[12] = refarcEnd;
    table.creators[13] = refarcThird;
    table.creators[14] = refarcRadius;
    table.creators[15] = refarcResult;
    table.creators[16] = refarcChoiceOfArc;
    table.creators[17] = refarcMeasuring;
    table.creators[18] = refarcStakeMenu;
    return table;
}
} // namespace

const RefLineDialogTableT& refLineDialogTable()
{
    static const RefLineDialogTableT table = reflineMakeTable();
    return table;
}
