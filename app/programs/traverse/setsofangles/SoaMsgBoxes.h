#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// The sets-of-angles boxes that hold nothing but their table entry: the
// questions answer by their buttons (the first 1, the second 0, ESC 0), the
// notes close themselves after their period.
class SoaTableMsgBoxC : public TableMsgBoxC
{
public:
    explicit SoaTableMsgBoxC(std::int16_t boxId);
    ~SoaTableMsgBoxC() override;
};

template <std::int16_t Id>
class SoaBoxOfIdC : public SoaTableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = Id;
    SoaBoxOfIdC() : SoaTableMsgBoxC(Id) {}
};

// Invalid input in the station and target dialogs (and the intersection-
// point road program); acknowledged only.
class RodInvalidMsgBoxC : public SoaBoxOfIdC<31276>
{
};
// Leaving the program from a dialog other than its set-up: 1 back to the
// set-up, 0 stay.
class RodExitMsgBoxC : public SoaBoxOfIdC<31309>
{
};
// Before the export (and the road program's transfer), 800 ms.
class RodTsmMsgBoxC : public SoaBoxOfIdC<31322>
{
};
class SoaOverWriteMsgBoxC : public SoaBoxOfIdC<31650>
{
};
class SoaDeleteMsgBoxC : public SoaBoxOfIdC<31654>
{
};
class SoaReadOutOfTolMsgBoxC : public SoaBoxOfIdC<31658>
{
};
class SoaAllCyclesFinishedMsgBoxC : public SoaBoxOfIdC<31659>
{
};
class SoaMisClOutOfTolMsgBoxC : public SoaBoxOfIdC<31667>
{
};
class SoaRedoMsgBoxC : public SoaBoxOfIdC<31675>
{
};
class SoaNotSetTolMsgBoxC : public SoaBoxOfIdC<31689>
{
};
class SoaNotSetStnMsgBoxC : public SoaBoxOfIdC<31690>
{
};
class SoaNotSetTgMsgBoxC : public SoaBoxOfIdC<31691>
{
};
class SoaExitMsgBoxC : public SoaBoxOfIdC<31699>
{
};
class SoaNotSetHiMsgBoxC : public SoaBoxOfIdC<31703>
{
};
class SoaPtRenameMsgBoxC : public SoaBoxOfIdC<31704>
{
};
class SoaMaxTgNumMsgBoxC : public SoaBoxOfIdC<31705>
{
};
class SoaMaxSetsMsgBoxC : public SoaBoxOfIdC<31706>
{
};
