/*
 * Pairs box ids with factories so that a test can build the boxes one after the other without
 * knowing their classes or constructor arguments. msgBoxCatalog holds the table and creates it on
 * the first call; a box itself comes into being only when the make of its entry is called, and
 * then belongs to the caller. The two helpers supply arguments that do not fit into a short
 * expression: catalogText for the texts and catalogFlags for the component flags. A box without an
 * entry is not reached by a walk over the table, so a new box class needs both its include and its
 * entry here.
 */
#pragma once
// Every message box of the common services, the menus and the quick functions, by box id, built
// with sample arguments: the layout and golden-frame tests walk it.
#include <functional>
#include <memory>
#include <vector>

#include "app/menus/FncTrackToggleWarnDlgC.h"
#include "app/menus/FncTrackToggleOnDlgC.h"
#include "app/menus/FncTrackToggleOffDlgC.h"
#include "app/menus/FncLaserPntOnDlgC.h"
#include "app/menus/FncLaserPntOffDlgC.h"
#include "app/menus/FncExitToMainMenuConfirmationDlgC.h"
#include "app/menus/DlrInquiringDlgC.h"
#include "app/menus/DlrConfirmationDlgC.h"
#include "app/menus/DlrNotPermitted1DlgC.h"
#include "app/menus/DlrNotPermitted2DlgC.h"
#include "app/menus/DlrOutputRS232DlgC.h"
#include "app/menus/DlrLastRecordDlgC.h"
#include "app/menus/InvServiceDateDlgC.h"
#include "app/menus/MnuBTConnectedDlgC.h"
#include "app/menus/MnuBTGetDlgC.h"
#include "app/menus/MnuBTLostDlgC.h"
#include "app/menus/MnuCf1DlgC.h"
#include "app/menus/MnuFormIntConfDlgC.h"
#include "app/menus/MnuFormIntDoneDlgC.h"
#include "app/menus/MnuFormIntFailDlgC.h"
#include "app/menus/MnuNoWIFIDlgC.h"
#include "app/menus/MnuRemUSBMbxC.h"
#include "app/menus/MnuResetAllDlgC.h"
#include "app/menus/MnuResetCommunicationParameterDlgC.h"
#include "app/menus/MnuResetValueDlgC.h"
#include "app/menus/MnuSeqStartPlaybackMsgBoxC.h"
#include "app/menus/MnuSeqStartRecordMsgBoxC.h"
#include "app/menus/MnuT1DlgC.h"
#include "app/menus/MnuT2DlgC.h"
#include "app/menus/MnuToWinceDlgC.h"
#include "app/menus/MnuUSBGetDlgC.h"
#include "app/menus/MnuUSBLostDlgC.h"
#include "app/menus/MnuW1DlgC.h"
#include "app/menus/QteSetIRDlgC.h"
#include "app/menus/QteSetRLDlgC.h"
#include "app/services/AngErrorGeneralDlgC.h"
#include "app/services/AutoActiveDlgC.h"
#include "app/services/BSCNotAllowedDlgC.h"
#include "app/services/CalibExpiredCompIndexDlgC.h"
#include "app/services/CalibExpiredHzDlgC.h"
#include "app/services/CalibExpiredTiltDlgC.h"
#include "app/services/CalibExpiredVDlgC.h"
#include "app/services/ComBatteryDlgC.h"
#include "app/services/ComDspMsgDlgC.h"
#include "app/services/ComServiceDlgC.h"
#include "app/services/ComTemperatureDlgC.h"
#include "app/services/ComVerConflictDlgC.h"
#include "app/services/ConfirmHz0DlgC.h"
#include "app/services/DTXDiscDlgC.h"
#include "app/services/EdmDeviceErrorDistRangeExceedDlgC.h"
#include "app/services/EdmDeviceErrorGeneralDlgC.h"
#include "app/services/EdmDeviceErrorTimeoutDlgC.h"
#include "app/services/EdmError1000DlgC.h"
#include "app/services/EdmError2453DlgC.h"
#include "app/services/EdmError2454DlgC.h"
#include "app/services/EdmErrorBusyDlgC.h"
#include "app/services/EdmErrorCannotMeasDlgC.h"
#include "app/services/EdmErrorExceedDlgC.h"
#include "app/services/EdmErrorFatalDlgC.h"
#include "app/services/EdmErrorInvalidDistanceDlgC.h"
#include "app/services/EdmErrorLightDlgC.h"
#include "app/services/EdmErrorLowBatteryDlgC.h"
#include "app/services/EdmErrorOtherDlgC.h"
#include "app/services/EdmErrorRemeasDlgC.h"
#include "app/services/EdmErrorRemeasorRestartDlgC.h"
#include "app/services/EdmErrorRestartDlgC.h"
#include "app/services/EdmErrorSignalDlgC.h"
#include "app/services/EdmErrorTimeoutDlgC.h"
#include "app/services/EndOfDefAutoDlgC.h"
#include "app/services/ErrChangeFaceMsgC.h"
#include "app/services/ErrCheckDataMsgC.h"
#include "app/services/ErrCompensatorOutOfRangeDlgC.h"
#include "app/services/ErrMeasFailedDlgC.h"
#include "app/services/ErrNoDistanceDlgC.h"
#include "app/services/ErrNoMeasTargetMsgC.h"
#include "app/services/ErrNoREHMsgC.h"
#include "app/services/ErrOperationFailedC.h"
#include "app/services/ErrPtDataInvDlgC.h"
#include "app/services/DoublePointFailedDlgC.h"
#include "app/services/DoublePointPointExistDlgC.h"
#include "app/services/ErrPtNoToBigDlgC.h"
#include "app/services/ErrPtNotFoundDlgC.h"
#include "app/services/ErrPtnCrdDlgC.h"
#include "app/services/ErrPtnInvDlgC.h"
#include "app/services/ErrToleranceExceededMsgC.h"
#include "app/services/FWWrongDlgC.h"
#include "app/services/FaultShutDownDlgC.h"
#include "app/services/FieldstoDeleteDBDlgC.h"
#include "app/services/HzIncrementLeftDlgC.h"
#include "app/services/HzIncrementRightDlgC.h"
#include "app/services/IndividualInfoMsgBoxC.h"
#include "app/services/IndividualMsgBoxC.h"
#include "app/services/InfoDefStatDlgC.h"
#include "app/data/manager/DamASIWrongDataDlgC.h"
#include "app/data/manager/DamBackupExistDlgC.h"
#include "app/data/manager/DamCodeListExistsDlgC.h"
#include "app/data/manager/DamDataNotChangedDlgC.h"
#include "app/data/manager/DamDelDataDlgC.h"
#include "app/data/manager/DamDelFormatDlgC.h"
#include "app/data/manager/DamDelJobDlgC.h"
#include "app/data/manager/DamDelMoreDataDlg.h"
#include "app/data/manager/DamEditMeasExistsDlgC.h"
#include "app/data/manager/DamEditMeasFailedDlgC.h"
#include "app/data/manager/DamFSStsDlgC.h"
#include "app/data/manager/DamFileExistDlgC.h"
#include "app/data/manager/DamFileInFolderDlgC.h"
#include "app/data/manager/DamFixJobExistDlgC.h"
#include "app/data/manager/DamFormatExistDlgC.h"
#include "app/data/manager/DamInvalidCodeNameDlgC.h"
#include "app/data/manager/DamInvalidJobNameDlgC.h"
#include "app/data/manager/DamItemXExistDlgC.h"
#include "app/data/manager/DamJobExistsDlgC.h"
#include "app/data/manager/DamNoDataMatchDlgC.h"
#include "app/data/manager/DamNoJobFoundDlgC.h"
#include "app/data/search/DamOverwriteDataDlgC.h"
#include "app/data/manager/DamPointIDExistDlgC.h"
#include "app/data/manager/DamPointIdExistDlgC.h"
#include "app/data/manager/DamQuickCodeExistsDlgC.h"
#include "app/data/manager/DamRoadJobExistDlgC.h"
#include "app/data/manager/DamRoadJobInvalidDlgC.h"
#include "app/data/manager/DamSaveBackupDlgC.h"
#include "app/data/manager/DamTransferDoneDlgC.h"
#include "app/data/manager/DamTransferFailDlgC.h"
#include "app/data/transfer/DamRestoreNothingDlgC.h"
#include "app/services/RestoreStoppedDlgC.h"
#include "app/data/files/DamUploadCFGDlgC.h"
#include "app/data/manager/DamUploadCRFDlgC.h"
#include "app/data/files/DamXExtensionDlgC.h"
#include "app/services/DamDataDeletedDlgC.h"
#include "app/services/DamDataNotDeletedDlgC.h"
#include "app/services/InfoFixDlgC.h"
#include "app/services/InfoRS232ComErrDlgC.h"
#include "app/services/InfoRs232DlgC.h"
#include "app/services/InstMemFullDlgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/InvalidDataDlgC.h"
#include "app/services/LowBatteryDlgC.h"
#include "app/services/MnuPowerOffDlgC.h"
#include "app/services/NegDistNotAllowedDlgC.h"
#include "app/services/NoComputationPossibleDlgC.h"
#include "app/services/NoRLInstalledDlgC.h"
#include "app/services/ProNoBaselineDlgC.h"
#include "app/services/ProUseLastLineDlgC.h"
#include "app/services/ProductionFlagDlgC.h"
#include "app/services/RTCWrongDlgC.h"
#include "app/services/ServiceReqDlgC.h"
#include "app/services/SureToTerminateDlgC.h"
#include "app/services/TmcErrorGeneralDlgC.h"
#include "app/services/USBFaultRemoveDlgC.h"
#include "app/services/USBNoSpaceDlgC.h"
#include "app/services/USBRemovedDlgC.h"
#include "app/services/USBRemovedFrtDlgC.h"
#include "app/services/USBSpaceFullDlgC.h"
#include "app/services/USBXAccessDlgC.h"
#include "app/services/USBXFoundDlgC.h"
#include "app/services/UploadBusyDlgC.h"

namespace msgbox
{
// One box of the catalog. The factory returns a std::unique_ptr to the common base TableMsgBoxC,
// so a walk can treat the different classes alike and each call yields a new box that shares
// nothing with an earlier one through the table. The caller owns the box and destroys it by
// letting the pointer go. An entry can be copied freely, because the factories in the table
// capture nothing and refer to no outside object.
struct CatalogEntryT
{
    // Written by hand next to the class in the table and not taken from the box, so the two have
    // to be changed together: the entry 6900, for example, states that EdmErrorBusyDlgC is the box
    // with that id. No id occurs twice in the table, so a search by id has one result at most. A
    // second entry with the same id, say for another variant of a box, would break that for a test
    // that looks up or names its results by id.
    int boxId;
    std::function<std::unique_ptr<TableMsgBoxC>()> make;
};

// Turns a narrow literal into the FixStringT that several box constructors take. assignNarrow
// works on an existing object, so the conversion takes more than one statement; having it in a
// function lets each table entry remain a single return expression. The text is expected to be a
// valid, terminated string, as the literals in the table are.
inline FixStringT catalogText(const char* text)
{
    FixStringT result;
    result.assignNarrow(text);
    // Returned by value, so an entry passes a temporary to the box constructor. That temporary
    // lives until the end of the full expression in the factory, which covers the constructor but
    // not the later life of the box.
    return result;
}

// Every component out of date: the three fields are full.
inline const bool (&catalogFlags())[FWWrongDlgC::COMPONENTS]
{
    // The empty braces set every element to false, whatever the value of COMPONENTS, so the array
    // keeps working when a component is added. False is the state that makes a component count as
    // out of date, which is what fills the fields of box 6150; a true in here would take one of
    // them out of the layout under test.
    static const bool flags[FWWrongDlgC::COMPONENTS] = {};
    // A reference to the whole array and not a pointer: its length stays part of the type, so a
    // constructor that expects COMPONENTS flags can be checked by the compiler. The array is
    // static because the reference has to remain valid after the return and for as long as a box
    // might use it.
    return flags;
}

// Gives access to the one table of the program. The function is inline, so the header can be
// included in several test sources and they still share the same static vector. The vector is
// built on the first call, and the language guarantees that this happens once even if threads call
// at the same time. The result is const: a test can walk the entries and call make, but cannot
// add, remove or reorder them for the tests that follow.
inline const std::vector<CatalogEntryT>& msgBoxCatalog()
{
    // The entries are grouped loosely and not sorted by id: 22210 is followed by 6125, and 15390
    // by 7090. A lookup therefore has to go through the table from the start; a binary search
    // would miss entries. Constructor arguments are evaluated when make runs and not when the
    // table is built, so catalogText is called anew for each box. Each id stands for one variant
    // only: 6540, 6550 and 6560 are built with false, and 14860 with one of its causes, so another
    // variant of these boxes is not covered by walking the table.
    static const std::vector<CatalogEntryT> catalog = {
    {5900, [] { return std::unique_ptr<TableMsgBoxC>(new FncTrackToggleWarnDlgC); }},
    {5905, [] { return std::unique_ptr<TableMsgBoxC>(new FncTrackToggleOnDlgC); }},
    {5910, [] { return std::unique_ptr<TableMsgBoxC>(new FncTrackToggleOffDlgC); }},
    {5940, [] { return std::unique_ptr<TableMsgBoxC>(new FncLaserPntOnDlgC); }},
    {5950, [] { return std::unique_ptr<TableMsgBoxC>(new FncLaserPntOffDlgC); }},
    {5980, [] { return std::unique_ptr<TableMsgBoxC>(new FncExitToMainMenuConfirmationDlgC); }},
    {3100, [] { return std::unique_ptr<TableMsgBoxC>(new DlrInquiringDlgC); }},
    {3110, [] { return std::unique_ptr<TableMsgBoxC>(new DlrConfirmationDlgC); }},
    {3120, [] { return std::unique_ptr<TableMsgBoxC>(new DlrNotPermitted1DlgC); }},
    {3130, [] { return std::unique_ptr<TableMsgBoxC>(new DlrNotPermitted2DlgC); }},
    {3140, [] { return std::unique_ptr<TableMsgBoxC>(new DlrOutputRS232DlgC); }},
    {3150, [] { return std::unique_ptr<TableMsgBoxC>(new DlrLastRecordDlgC); }},
    {6000, [] { return std::unique_ptr<TableMsgBoxC>(new EdmDeviceErrorGeneralDlgC(1234)); }},
    {6020, [] { return std::unique_ptr<TableMsgBoxC>(new ErrPtNoToBigDlgC); }},
    {6030, [] { return std::unique_ptr<TableMsgBoxC>(new ErrCompensatorOutOfRangeDlgC); }},
    {6060, [] { return std::unique_ptr<TableMsgBoxC>(new ErrPtnCrdDlgC); }},
    {6070, [] { return std::unique_ptr<TableMsgBoxC>(new ErrMeasFailedDlgC); }},
    {6080, [] { return std::unique_ptr<TableMsgBoxC>(new ErrNoDistanceDlgC); }},
    {6100, [] { return std::unique_ptr<TableMsgBoxC>(new ErrPtnInvDlgC); }},
    {6110, [] { return std::unique_ptr<TableMsgBoxC>(new ErrPtDataInvDlgC); }},
    {6120, [] { return std::unique_ptr<TableMsgBoxC>(new ErrPtNotFoundDlgC); }},
    {6160, [] { return std::unique_ptr<TableMsgBoxC>(new ComServiceDlgC(1234)); }},
    {6170, [] { return std::unique_ptr<TableMsgBoxC>(new ComBatteryDlgC); }},
    {6180, [] { return std::unique_ptr<TableMsgBoxC>(new ComTemperatureDlgC); }},
    {6220, [] { return std::unique_ptr<TableMsgBoxC>(new ComVerConflictDlgC); }},
    {6340, [] { return std::unique_ptr<TableMsgBoxC>(new NegDistNotAllowedDlgC); }},
    {6540, [] { return std::unique_ptr<TableMsgBoxC>(new ErrChangeFaceMsgC(false)); }},
    {6550, [] { return std::unique_ptr<TableMsgBoxC>(new ErrToleranceExceededMsgC(false)); }},
    {6560, [] { return std::unique_ptr<TableMsgBoxC>(new ErrCheckDataMsgC(false)); }},
    {6563, [] { return std::unique_ptr<TableMsgBoxC>(new ErrNoMeasTargetMsgC); }},
    {6566, [] { return std::unique_ptr<TableMsgBoxC>(new ErrNoREHMsgC); }},
    {6580, [] { return std::unique_ptr<TableMsgBoxC>(new DoublePointPointExistDlgC); }},
    {6590, [] { return std::unique_ptr<TableMsgBoxC>(new DoublePointFailedDlgC); }},
    {6610, [] { return std::unique_ptr<TableMsgBoxC>(new EdmDeviceErrorDistRangeExceedDlgC); }},
    {6630, [] { return std::unique_ptr<TableMsgBoxC>(new EdmDeviceErrorTimeoutDlgC); }},
    {6790, [] { return std::unique_ptr<TableMsgBoxC>(new AngErrorGeneralDlgC(1234)); }},
    {6800, [] { return std::unique_ptr<TableMsgBoxC>(new TmcErrorGeneralDlgC(1234)); }},
    {6820, [] { return std::unique_ptr<TableMsgBoxC>(new EdmErrorLightDlgC); }},
    {6830, [] { return std::unique_ptr<TableMsgBoxC>(new EdmError1000DlgC); }},
    {6840, [] { return std::unique_ptr<TableMsgBoxC>(new EdmErrorRestartDlgC(427)); }},
    {6850, [] { return std::unique_ptr<TableMsgBoxC>(new EdmErrorRemeasDlgC(427)); }},
    {6860, [] { return std::unique_ptr<TableMsgBoxC>(new EdmErrorSignalDlgC(424)); }},
    {6870, [] { return std::unique_ptr<TableMsgBoxC>(new EdmErrorCannotMeasDlgC); }},
    {6880, [] { return std::unique_ptr<TableMsgBoxC>(new EdmErrorTimeoutDlgC(427)); }},
    {6890, [] { return std::unique_ptr<TableMsgBoxC>(new EdmErrorExceedDlgC); }},
    {6900, [] { return std::unique_ptr<TableMsgBoxC>(new EdmErrorBusyDlgC); }},
    {6910, [] { return std::unique_ptr<TableMsgBoxC>(new EdmErrorRemeasorRestartDlgC(427)); }},
    {6920, [] { return std::unique_ptr<TableMsgBoxC>(new EdmErrorLowBatteryDlgC); }},
    {6930, [] { return std::unique_ptr<TableMsgBoxC>(new EdmErrorFatalDlgC); }},
    {6940, [] { return std::unique_ptr<TableMsgBoxC>(new EdmErrorOtherDlgC(427)); }},
    {6950, [] { return std::unique_ptr<TableMsgBoxC>(new EdmErrorInvalidDistanceDlgC); }},
    {6960, [] { return std::unique_ptr<TableMsgBoxC>(new EdmError2453DlgC); }},
    {6970, [] { return std::unique_ptr<TableMsgBoxC>(new EdmError2454DlgC); }},
    {21500, [] { return std::unique_ptr<TableMsgBoxC>(new MnuPowerOffDlgC); }},
    {22190, [] { return std::unique_ptr<TableMsgBoxC>(new ErrOperationFailedC); }},
    {22210, [] { return std::unique_ptr<TableMsgBoxC>(new LowBatteryDlgC); }},
    {6125, [] { return std::unique_ptr<TableMsgBoxC>(new CalibExpiredHzDlgC); }},
    {6130, [] { return std::unique_ptr<TableMsgBoxC>(new CalibExpiredVDlgC); }},
    {6135, [] { return std::unique_ptr<TableMsgBoxC>(new CalibExpiredTiltDlgC); }},
    {6140, [] { return std::unique_ptr<TableMsgBoxC>(new CalibExpiredCompIndexDlgC); }},
    {6150, [] { return std::unique_ptr<TableMsgBoxC>(new FWWrongDlgC(catalogFlags())); }},
    {6090, [] { return std::unique_ptr<TableMsgBoxC>(new NoRLInstalledDlgC); }},
    {6250, [] { return std::unique_ptr<TableMsgBoxC>(new InfoRs232DlgC); }},
    {6260, [] { return std::unique_ptr<TableMsgBoxC>(new InfoFixDlgC); }},
    {6270, [] { return std::unique_ptr<TableMsgBoxC>(new InfoRS232ComErrDlgC); }},
    {6290, [] { return std::unique_ptr<TableMsgBoxC>(new InfoDefStatDlgC); }},
    {6300, [] { return std::unique_ptr<TableMsgBoxC>(new ConfirmHz0DlgC); }},
    {6320, [] { return std::unique_ptr<TableMsgBoxC>(new SureToTerminateDlgC); }},
    {6330, [] { return std::unique_ptr<TableMsgBoxC>(new ComDspMsgDlgC(23001, 23002)); }},
    {6350, [] { return std::unique_ptr<TableMsgBoxC>(new AutoActiveDlgC); }},
    {6355, [] { return std::unique_ptr<TableMsgBoxC>(new EndOfDefAutoDlgC); }},
    {6390, [] { return std::unique_ptr<TableMsgBoxC>(new ProductionFlagDlgC); }},
    {6410, [] { return std::unique_ptr<TableMsgBoxC>(new USBXAccessDlgC); }},
    {6420, [] { return std::unique_ptr<TableMsgBoxC>(new USBXFoundDlgC); }},
    {6430, [] { return std::unique_ptr<TableMsgBoxC>(new USBRemovedDlgC); }},
    {6435, [] { return std::unique_ptr<TableMsgBoxC>(new USBRemovedFrtDlgC); }},
    {6450, [] { return std::unique_ptr<TableMsgBoxC>(new USBSpaceFullDlgC); }},
    {6460, [] { return std::unique_ptr<TableMsgBoxC>(new USBNoSpaceDlgC); }},
    {6470, [] { return std::unique_ptr<TableMsgBoxC>(new InstMemFullDlgC); }},
    {6480, [] { return std::unique_ptr<TableMsgBoxC>(new DTXDiscDlgC); }},
    {6510, [] { return std::unique_ptr<TableMsgBoxC>(new USBFaultRemoveDlgC); }},
    {6520, [] { return std::unique_ptr<TableMsgBoxC>(new FaultShutDownDlgC(12345u)); }},
    {6525, [] { return std::unique_ptr<TableMsgBoxC>(new RTCWrongDlgC); }},
    {6530, [] { return std::unique_ptr<TableMsgBoxC>(new NoComputationPossibleDlgC); }},
    {6535, [] { return std::unique_ptr<TableMsgBoxC>(new ServiceReqDlgC); }},
    {6570, [] { return std::unique_ptr<TableMsgBoxC>(new UploadBusyDlgC); }},
    {6605, [] { return std::unique_ptr<TableMsgBoxC>(new FieldstoDeleteDBDlgC); }},
    {6700, [] { return std::unique_ptr<TableMsgBoxC>(new IntMemoryFullDlgC); }},
    {6705, [] { return std::unique_ptr<TableMsgBoxC>(new HzIncrementLeftDlgC); }},
    {6710, [] { return std::unique_ptr<TableMsgBoxC>(new HzIncrementRightDlgC); }},
    {6740, [] { return std::unique_ptr<TableMsgBoxC>(new InvalidDataDlgC); }},
    {6745, [] { return std::unique_ptr<TableMsgBoxC>(new IndividualMsgBoxC(catalogText("Title"), catalogText("Line 1"), catalogText("Line 2"), catalogText(""), catalogText("Line 4"), catalogText("Line 5"))); }},
    {6755, [] { return std::unique_ptr<TableMsgBoxC>(new IndividualInfoMsgBoxC(catalogText("Title"), catalogText("Line 1"), catalogText("Line 2"), catalogText(""), catalogText("Line 4"), catalogText("Line 5"))); }},
    {6770, [] { return std::unique_ptr<TableMsgBoxC>(new BSCNotAllowedDlgC); }},
    {7025, [] { return std::unique_ptr<TableMsgBoxC>(new DamDataNotDeletedDlgC); }},
    {7055, [] { return std::unique_ptr<TableMsgBoxC>(new DamDataDeletedDlgC); }},
    {7005, [] { return std::unique_ptr<TableMsgBoxC>(new DamJobExistsDlgC); }},
    {7010, [] { return std::unique_ptr<TableMsgBoxC>(new DamInvalidJobNameDlgC); }},
    {7015, [] { return std::unique_ptr<TableMsgBoxC>(new DamCodeListExistsDlgC); }},
    {7020, [] { return std::unique_ptr<TableMsgBoxC>(new DamNoDataMatchDlgC); }},
    {7030, [] { return std::unique_ptr<TableMsgBoxC>(new DamInvalidCodeNameDlgC); }},
    {7035, [] { return std::unique_ptr<TableMsgBoxC>(new DamNoJobFoundDlgC); }},
    {7040, [] { return std::unique_ptr<TableMsgBoxC>(new DamDelMoreDataDlg); }},
    {7045, [] { return std::unique_ptr<TableMsgBoxC>(new DamDataNotChangedDlgC); }},
    {7065, [] { return std::unique_ptr<TableMsgBoxC>(new DamDelJobDlgC); }},
    {7075, [] { return std::unique_ptr<TableMsgBoxC>(new DamDelDataDlgC); }},
    {7080, [] { return std::unique_ptr<TableMsgBoxC>(new DamOverwriteDataDlgC); }},
    {7085, [] { return std::unique_ptr<TableMsgBoxC>(new DamPointIDExistDlgC); }},
    {7095, [] { return std::unique_ptr<TableMsgBoxC>(new DamQuickCodeExistsDlgC); }},
    {14870, [] { return std::unique_ptr<TableMsgBoxC>(new DamFixJobExistDlgC); }},
    {14875, [] { return std::unique_ptr<TableMsgBoxC>(new DamRoadJobInvalidDlgC); }},
    {14880, [] { return std::unique_ptr<TableMsgBoxC>(new DamRoadJobExistDlgC); }},
    {14885, [] { return std::unique_ptr<TableMsgBoxC>(new DamFormatExistDlgC); }},
    {14890, [] { return std::unique_ptr<TableMsgBoxC>(new DamUploadCRFDlgC); }},
    {14895, [] { return std::unique_ptr<TableMsgBoxC>(new DamUploadCFGDlgC); }},
    {14905, [] { return std::unique_ptr<TableMsgBoxC>(new DamFileExistDlgC); }},
    {14910, [] { return std::unique_ptr<TableMsgBoxC>(new DamSaveBackupDlgC); }},
    {14915, [] { return std::unique_ptr<TableMsgBoxC>(new DamBackupExistDlgC); }},
    {15200, [] { return std::unique_ptr<TableMsgBoxC>(new DamEditMeasExistsDlgC); }},
    {15210, [] { return std::unique_ptr<TableMsgBoxC>(new DamEditMeasFailedDlgC); }},
    {15390, [] { return std::unique_ptr<TableMsgBoxC>(new DamASIWrongDataDlgC); }},
    {7090, [] { return std::unique_ptr<TableMsgBoxC>(new DamFSStsDlgC(0.97, 100)); }},
    {7760, [] { return std::unique_ptr<TableMsgBoxC>(new DamDelFormatDlgC(catalogText("GSI"), false)); }},
    {14850, [] { return std::unique_ptr<TableMsgBoxC>(new DamXExtensionDlgC(catalogText("survey.abc"))); }},
    {14920, [] { return std::unique_ptr<TableMsgBoxC>(new DamFileInFolderDlgC(catalogText("job_42.gsi"))); }},
    {14860, [] { return std::unique_ptr<TableMsgBoxC>(new RestoreStoppedDlgC(u"job-alpha-01.db", RestoreStoppedDlgC::CAUSE_JOB_DAMAGED)); }},
    {14900, [] { return std::unique_ptr<TableMsgBoxC>(new DamRestoreNothingDlgC(u"\\Hard Disk\\Backup", catalogText("Not restored: Korvex_Dansk.lay"))); }},
    {14930, [] { return std::unique_ptr<TableMsgBoxC>(new DamTransferFailDlgC(1)); }},
    {14935, [] { return std::unique_ptr<TableMsgBoxC>(new DamTransferDoneDlgC(catalogText("JOB1"), 12)); }},
    {15050, [] { return std::unique_ptr<TableMsgBoxC>(new DamItemXExistDlgC(catalogText("JOB1"))); }},
    {15250, [] { return std::unique_ptr<TableMsgBoxC>(new DamPointIdExistDlgC(catalogText("P100"))); }},
    {22110, [] { return std::unique_ptr<TableMsgBoxC>(new ProUseLastLineDlgC); }},
    {22160, [] { return std::unique_ptr<TableMsgBoxC>(new ProNoBaselineDlgC); }},
    {1510, [] { return std::unique_ptr<TableMsgBoxC>(new MnuT1DlgC); }},
    {1520, [] { return std::unique_ptr<TableMsgBoxC>(new MnuT2DlgC); }},
    {21400, [] { return std::unique_ptr<TableMsgBoxC>(new MnuToWinceDlgC); }},
    {1500, [] { return std::unique_ptr<TableMsgBoxC>(new MnuCf1DlgC); }},
    {1530, [] { return std::unique_ptr<TableMsgBoxC>(new MnuW1DlgC); }},
    {1540, [] { return std::unique_ptr<TableMsgBoxC>(new MnuUSBGetDlgC); }},
    {1550, [] { return std::unique_ptr<TableMsgBoxC>(new MnuBTGetDlgC); }},
    {1560, [] { return std::unique_ptr<TableMsgBoxC>(new MnuUSBLostDlgC); }},
    {1570, [] { return std::unique_ptr<TableMsgBoxC>(new MnuBTLostDlgC); }},
    {1590, [] { return std::unique_ptr<TableMsgBoxC>(new MnuResetValueDlgC); }},
    {1595, [] { return std::unique_ptr<TableMsgBoxC>(new MnuResetAllDlgC); }},
    {1490, [] { return std::unique_ptr<TableMsgBoxC>(new MnuResetCommunicationParameterDlgC); }},
    {1585, [] { return std::unique_ptr<TableMsgBoxC>(new MnuRemUSBMbxC); }},
    {1640, [] { return std::unique_ptr<TableMsgBoxC>(new MnuFormIntConfDlgC); }},
    {1645, [] { return std::unique_ptr<TableMsgBoxC>(new MnuFormIntDoneDlgC); }},
    {1650, [] { return std::unique_ptr<TableMsgBoxC>(new MnuFormIntFailDlgC); }},
    {1660, [] { return std::unique_ptr<TableMsgBoxC>(new InvServiceDateDlgC); }},
    {22140, [] { return std::unique_ptr<TableMsgBoxC>(new MnuBTConnectedDlgC("192.168.4.1")); }},
    {22150, [] { return std::unique_ptr<TableMsgBoxC>(new MnuNoWIFIDlgC); }},
    {1670, [] { return std::unique_ptr<TableMsgBoxC>(new MnuSeqStartRecordMsgBoxC); }},
    {5920, [] { return std::unique_ptr<TableMsgBoxC>(new QteSetIRDlgC); }},
    {5930, [] { return std::unique_ptr<TableMsgBoxC>(new QteSetRLDlgC); }},
    {1680, [] { return std::unique_ptr<TableMsgBoxC>(new MnuSeqStartPlaybackMsgBoxC); }},
    };
    // Returns a reference and makes no copy, so entries and iterators taken from it remain usable
    // until the static objects are destroyed at the end of the program. The boxes are not part of
    // the table: they live as long as the pointers that make returned, independent of the catalog.
    return catalog;
}
} // namespace msgbox
