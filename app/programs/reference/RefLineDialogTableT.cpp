/*
 * Maps step numbers of the reference line and arc program to functions that build the step's
 * dialog. The step number is the index into the table, and the creator found there gets the
 * program and its data object and returns a newly allocated dialog. Creators pass on just what the
 * dialog's constructor asks for: nothing, the data or a pointer to the program. The one choice
 * made here is at step 15, which depends on the arc method held in the data. The table is built on
 * the first request and then shared as a constant.
 */
#include "app/programs/reference/RefLineDialogTableT.h"

#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RLiBasPtDlgC.h"
#include "app/programs/reference/RLiRefDefDlgC.h"
#include "app/programs/reference/RefMeaDlgC.h"
#include "app/programs/reference/RefArcDefineDlgC.h"
#include "app/programs/reference/RefArcResultDlgC.h"

#include "app/programs/reference/RLiGridDlgC.h"
#include "app/programs/reference/RLiLSegDlgC.h"
#include "app/programs/reference/RLiStoPointDlgC.h"
#include "app/programs/reference/RArcStoMeaDlgC.h"
#include "app/programs/reference/RefArcStakeDlgC.h"

namespace
{
// The parameters stay unnamed because this dialog is built without them; they are there so that
// the function fits RefLineDialogCreatorT.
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
    // The method is read when the dialog is built, so it has to be in the data before step 15 is
    // entered; a later change does not alter a dialog already made. Method 3, for instance, gets
    // the plain result dialog.
    if (data.getArcMethod() == 5)
        return new RefArcResultInfoStartEndRadiusDlgC(&program);
    return new RefArcResultDlgC(&program);
}

DialogAdgC* refarcChoiceOfArc(RefLineApplC& program, RLIDataC&)
{
    return new RefArcResultChoiceStartEndRadiusDlgC(&program);
}

// The arc's measuring dialog keeps this pointer for its back key, which asks the program for step
// 15, so the program must outlive the dialog.
DialogAdgC* refarcMeasuring(RefLineApplC& program, RLIDataC&)
{
    return new RefArcMeaDlgC(&program);
}

DialogAdgC* refarcStakeMenu(RefLineApplC& program, RLIDataC&)
{
    return new RefStakeChDlgC(&program);
}

DialogAdgC* reflineStakeDefinition(RefLineApplC&, RLIDataC& data)
{
    return new RLiStoDefDlgC(data);
}

DialogAdgC* reflineStakePoint(RefLineApplC&, RLIDataC& data)
{
    return new RLiStoMeaDlgC(data);
}

DialogAdgC* reflineGridDefinition(RefLineApplC&, RLIDataC& data)
{
    return new RLiGridDefDlgC(data);
}

DialogAdgC* reflineGridStakeOut(RefLineApplC&, RLIDataC& data)
{
    return new RLiStoGridDlgC(data);
}

DialogAdgC* reflineSegmentDefinition(RefLineApplC&, RLIDataC& data)
{
    return new RLiLSegDefDlgC(data);
}

DialogAdgC* reflineSegmentStakeOut(RefLineApplC&, RLIDataC& data)
{
    return new RLiStoLSegDlgC(data);
}

DialogAdgC* refarcStakePoint(RefLineApplC& program, RLIDataC&)
{
    return new RefArcStakePTDlgC(&program);
}

DialogAdgC* refarcStakeByArc(RefLineApplC& program, RLIDataC&)
{
    return new RefArcStakeArcDlgC(&program);
}

DialogAdgC* refarcStakeByChord(RefLineApplC& program, RLIDataC&)
{
    return new RefArcStakeChordDlgC(&program);
}

DialogAdgC* refarcStakeByAngle(RefLineApplC& program, RLIDataC&)
{
    return new RefArcStakeAngleDlgC(&program);
}

// The centre (step 20) and a position (step 24): the step tells which.
DialogAdgC* refarcStakeOut(RefLineApplC&, RLIDataC&)
{
    return new RArcStoMeaDlgC();
}

RefLineDialogTableT reflineMakeTable()
{
    // The empty braces set all 32 places to null, so a step without an assignment below reads as a
    // dialog not built in. That holds for 0 to 2, 25, 30 and 31.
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

    // The line's three stake-outs, each a definition and its stake-out.
    table.creators[7] = reflineStakeDefinition;
    table.creators[8] = reflineStakePoint;
    // The pairs do not follow each other in number: after 7 and 8 come 26 to 29, still below
    // STEP_COUNT, the bound of the array.
    table.creators[26] = reflineGridDefinition;
    table.creators[27] = reflineGridStakeOut;
    table.creators[28] = reflineSegmentDefinition;
    table.creators[29] = reflineSegmentStakeOut;

    // The arc's stake-outs: the single point, the three series, the centre
    // and the position staked.
    table.creators[19] = refarcStakePoint;
    table.creators[20] = refarcStakeOut;
    table.creators[21] = refarcStakeByArc;
    table.creators[22] = refarcStakeByChord;
    table.creators[23] = refarcStakeByAngle;
    table.creators[24] = refarcStakeOut;
    return table;
}
} // namespace

const RefLineDialogTableT& refLineDialogTable()
{
    // Built once, on the first call, and kept until the program ends, so the reference handed out
    // stays valid for later callers.
    static const RefLineDialogTableT table = reflineMakeTable();
    return table;
}
