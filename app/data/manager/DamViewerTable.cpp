/*
 * Maps the type number of a stored item to the viewer dialog that can show it. Each table row
 * joins one or more item types to a number and a factory function for one viewer class. A caller
 * either looks up the row of a type with findDamViewer or walks the whole table through
 * damViewerRows, and creates the dialog by calling the factory of the row. The table is constant
 * and holds no dialogs, so a lookup creates nothing and changes no state.
 */
#include "app/data/manager/DamViewerTable.h"

#include <iterator>

#include "app/data/manager/viewers/DamBBEntDlgC.h"
#include "app/data/manager/viewers/DamBDEntDlgC.h"
#include "app/data/manager/viewers/DamCOGODODlgC.h"
#include "app/data/manager/viewers/DamCOGOInvDlgC.h"
#include "app/data/manager/viewers/DamCOGOPlaneOffsetEnterC.h"
#include "app/data/manager/viewers/DamCOGOPlaneOffsetResultC.h"
#include "app/data/manager/viewers/DamCOGOStoDlgC.h"
#include "app/data/manager/viewers/DamCOGOXXYYDlgC.h"
#include "app/data/manager/viewers/DamCOGOXYDlgC.h"
#include "app/data/manager/viewers/DamDDEntDlgC.h"
#include "app/data/manager/viewers/DamDOEntDlgC.h"
#include "app/data/manager/viewers/DamEvd3RLODlgC.h"
#include "app/data/manager/viewers/DamEvd3RLRDlgC.h"
#include "app/data/manager/viewers/DamEvd3RLSDlgC.h"
#include "app/data/manager/viewers/DamExtenEntDlgC.h"
#include "app/data/manager/viewers/DamFPEntDlgC.h"
#include "app/data/manager/viewers/DamProResultDlgC.h"
#include "app/data/manager/viewers/DamRArcRSLTDlgC.h"
#include "app/data/manager/viewers/DamRarSTKANGLEDlgC.h"
#include "app/data/manager/viewers/DamRarSTKARCDlgC.h"
#include "app/data/manager/viewers/DamRarSTKCHORDDlgC.h"
#include "app/data/manager/viewers/DamRarSTKPTDlgC.h"
#include "app/data/manager/viewers/DamRarcRadiusDlgC.h"
#include "app/data/manager/viewers/DamRefPlaneResultC.h"
#include "app/data/manager/viewers/DamRliTargetPointDlgC.h"
#include "app/data/manager/viewers/DamSPDOEntDlgC.h"
#include "app/data/manager/viewers/DamTraEntDlgC.h"
#include "app/data/manager/viewers/DamEvd361DlgC.h"
#include "app/data/manager/viewers/DamEvd361HgtDlgC.h"
#include "app/data/manager/viewers/DamEvd362DlgC.h"
#include "app/data/manager/viewers/DamEvd371DlgC.h"
#include "app/data/manager/viewers/DamEvd371HgtDlgC.h"
#include "app/data/manager/viewers/DamEvd372DlgC.h"
#include "app/data/manager/viewers/DamEvd34DlgC.h"
#include "app/data/manager/viewers/DamEvd35DlgC.h"
#include "app/data/manager/viewers/DamEvd38DlgC.h"
#include "app/data/manager/viewers/DamEvd39DlgC.h"
#include "app/data/manager/viewers/DamEvd32DlgC.h"
#include "app/data/manager/viewers/DamEvd33DlgC.h"
#include "app/data/manager/viewers/DamEvd363DlgC.h"
#include "app/data/manager/viewers/DamEvd364DlgC.h"
#include "app/data/manager/viewers/DamEvd365DlgC.h"
#include "app/data/manager/viewers/DamEvd366DlgC.h"
#include "app/data/manager/viewers/DamEvd3GradeResultDlgC.h"
#include "app/data/manager/viewers/DamEvd3UgtOffsetDlgC.h"
#include "app/data/manager/viewers/DamEvd3UgtResiDlgC.h"
#include "app/data/manager/viewers/DamEvd3UgtResultDlgC.h"
#include "app/data/manager/viewers/DamEvd3UgtTPDlgC.h"
#include "app/data/manager/viewers/DamEvd3UgtTolDlgC.h"
#include "app/data/manager/viewers/DamR2dChainEnterDlgC.h"
#include "app/data/manager/viewers/DamR2dCurveEnterDlgC.h"
#include "app/data/manager/viewers/DamR2dMerEnterDlgC.h"
#include "app/data/manager/viewers/DamR2dSpiralEnterDlgC.h"
#include "app/data/manager/viewers/DamR2dStakeEnterDlgC.h"
#include "app/data/manager/viewers/DamR2dStakeResultDlgC.h"
#include "app/data/manager/viewers/DamR3dEnterDlgC.h"
#include "app/data/manager/viewers/DamR3dSlopeResultDlgC.h"
#include "app/data/manager/viewers/DamR3dStakeResultDlgC.h"
#include "app/data/manager/viewers/DamTraAdjustmentParametersDlgC.h"
#include "app/data/manager/viewers/DamTraCheckPointResultsDlgC.h"
#include "app/data/manager/viewers/DamTraConfigDlgC.h"
#include "app/data/manager/viewers/DamTraResultsDlgC.h"
#include "app/data/manager/viewers/DamTraToleranceDlgC.h"

namespace
{
// Gives every viewer class a factory of the same signature, so that one table column can hold them
// all as plain function pointers. ViewerT must derive from DamEvd3XDlgC and be constructible from
// the application alone; a class that does not fit fails to compile at its table row.
template <class ViewerT>
DamEvd3XDlgC* make(DamApplC& application)
{
    // Each call makes a new dialog and nothing here keeps the pointer, so its lifetime is up to
    // whoever calls the factory.
    return new ViewerT(application);
}

// A row holds its item types, how many of them count, a number that differs from row to row, and
// the factory. The second value must match the length of the list: if it is too small, the last
// types are never found; if it is too large, the zeros that pad the list are compared too and item
// type 0 would match. No type stands in two rows; if one did, the earlier row would win. The rows
// ascend by their first type, but the lookup does not rely on that.
const DamViewerRowT DAMVIEWER_ROWS[] = {
    {{2}, 1, 7520, &make<DamEvd38DlgC>},
    {{3, 6, 14, 23, 26, 33, 68, 71, 81, 89, 112, 113}, 12, 7220, &make<DamEvd32DlgC>},
    {{4}, 1, 7350, &make<DamEvd361DlgC>},
    {{5}, 1, 7485, &make<DamEvd371DlgC>},
    {{7}, 1, 7370, &make<DamEvd362DlgC>},
    {{8}, 1, 7500, &make<DamEvd372DlgC>},
    {{9}, 1, 7250, &make<DamEvd33DlgC>},
    {{10}, 1, 7280, &make<DamEvd34DlgC>},
    {{13}, 1, 7310, &make<DamEvd35DlgC>},
    {{15, 34, 82, 90}, 4, 7390, &make<DamEvd363DlgC>},
    {{16}, 1, 7410, &make<DamEvd364DlgC>},
    {{17}, 1, 7440, &make<DamEvd365DlgC>},
    {{21}, 1, 7465, &make<DamEvd366DlgC>},
    {{22}, 1, 7540, &make<DamEvd39DlgC>},
    {{24}, 1, 7555, &make<DamEvd3RLSDlgC>},
    {{25}, 1, 7569, &make<DamEvd3RLODlgC>},
    {{27}, 1, 7730, &make<DamRarcRadiusDlgC>},
    {{28}, 1, 10695, &make<DamRArcRSLTDlgC>},
    {{29}, 1, 10711, &make<DamRarSTKPTDlgC>},
    {{30}, 1, 10725, &make<DamRarSTKARCDlgC>},
    {{31}, 1, 10740, &make<DamRarSTKCHORDDlgC>},
    {{32}, 1, 10755, &make<DamRarSTKANGLEDlgC>},
    {{35, 115}, 2, 7583, &make<DamEvd3RLRDlgC>},
    {{36}, 1, 15060, &make<DamRliTargetPointDlgC>},
    {{37}, 1, 10500, &make<DamCOGOInvDlgC>},
    {{38}, 1, 10517, &make<DamCOGOXYDlgC>},
    {{39}, 1, 10531, &make<DamCOGOXXYYDlgC>},
    {{40}, 1, 10548, &make<DamCOGODODlgC>},
    {{41}, 1, 10563, &make<DamCOGOStoDlgC>},
    {{42}, 1, 15400, &make<DamCOGOPlaneOffsetEnterC>},
    {{43}, 1, 15110, &make<DamCOGOPlaneOffsetResultC>},
    {{44}, 1, 10579, &make<DamTraEntDlgC>},
    {{45}, 1, 10593, &make<DamBBEntDlgC>},
    {{46}, 1, 10607, &make<DamBDEntDlgC>},
    {{47}, 1, 10621, &make<DamDDEntDlgC>},
    {{48}, 1, 10635, &make<DamFPEntDlgC>},
    {{49}, 1, 10652, &make<DamDOEntDlgC>},
    {{50}, 1, 10665, &make<DamSPDOEntDlgC>},
    {{51}, 1, 10680, &make<DamExtenEntDlgC>},
    {{52}, 1, 10820, &make<DamEvd3UgtTolDlgC>},
    {{53}, 1, 10800, &make<DamEvd3UgtTPDlgC>},
    {{54}, 1, 10840, &make<DamEvd3UgtResiDlgC>},
    {{55}, 1, 10860, &make<DamEvd3UgtResultDlgC>},
    {{57}, 1, 10880, &make<DamEvd3GradeResultDlgC>},
    {{58}, 1, 10920, &make<DamEvd3UgtOffsetDlgC>},
    {{69}, 1, 7840, &make<DamEvd361HgtDlgC>},
    {{70}, 1, 7860, &make<DamEvd371HgtDlgC>},
    {{72}, 1, 10440, &make<DamR3dEnterDlgC>},
    {{73}, 1, 10460, &make<DamR3dStakeResultDlgC>},
    {{74}, 1, 10419, &make<DamR3dSlopeResultDlgC>},
    {{83}, 1, 14600, &make<DamR2dChainEnterDlgC>},
    {{84}, 1, 14620, &make<DamR2dMerEnterDlgC>},
    {{85}, 1, 14640, &make<DamR2dStakeEnterDlgC>},
    {{86}, 1, 14660, &make<DamR2dStakeResultDlgC>},
    {{87}, 1, 14680, &make<DamR2dCurveEnterDlgC>},
    {{88}, 1, 14700, &make<DamR2dSpiralEnterDlgC>},
    {{91}, 1, 14960, &make<DamTraConfigDlgC>},
    {{93}, 1, 14941, &make<DamTraToleranceDlgC>},
    {{94}, 1, 15000, &make<DamTraResultsDlgC>},
    {{95}, 1, 15030, &make<DamTraAdjustmentParametersDlgC>},
    {{96}, 1, 14980, &make<DamTraCheckPointResultsDlgC>},
    {{98}, 1, 15090, &make<DamRefPlaneResultC>},
    {{114}, 1, 22170, &make<DamProResultDlgC>},
};
} // namespace

// Searches row by row and, within a row, type by type. Type 34 passes the first nine rows and
// matches the second type of the row {15, 34, 82, 90}, so it gets the same viewer as type 15. The
// result points into the static table: it stays valid for the whole run and must not be deleted.
const DamViewerRowT* findDamViewer(std::uint8_t itemType)
{
    // The row is bound by reference because its address is returned; with a copy the pointer would
    // dangle as soon as the loop moved on.
    for (const DamViewerRowT& row : DAMVIEWER_ROWS)
        for (std::size_t i = 0; i < row.typeCount; ++i)
            if (row.types[i] == itemType)
                return &row;
    // A type without a viewer ends here, for example 56, which lies between the rows of 55 and 57,
    // so callers have to check for null before they use the row.
    return nullptr;
}

// Hands out the first row and the number of rows for callers that go through all viewers. Valid
// indexes run from 0 to count - 1, as no end marker closes the table.
const DamViewerRowT* damViewerRows(std::size_t& count)
{
    // Taken from the array itself, so a row added to the table is counted without a change here.
    count = std::size(DAMVIEWER_ROWS);
    return DAMVIEWER_ROWS;
}
