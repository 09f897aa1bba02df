#pragma once
#include <cstdint>

#include "app/framework/ApplCmdC.h"
#include "app/framework/UserApplicationC.h"
#include "app/programs/height/OcnAngleOffsetCalcC.h"
#include "app/programs/height/OcnCylinderOffsetCalcC.h"
#include "app/programs/height/OcnPlaneOffsetDataC.h"
#include "app/programs/height/OcnSingleDisOffsetCalcC.h"

class DialogAdgC;

// The offsets program (program code 11): a point the instrument cannot
// measure, found from measurements beside it by an angle, a single
// distance, the hidden-point rod, a cylinder or a plane. Pushed over the
// running program by the function-key menu; the method selection comes
// first, then one method dialog, and leaving a method ends the program. It
// owns the data of every method, so a dialog can go and come back.
class ChineseOffsetMeasureApplC : public UserApplicationC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 11;
    static constexpr std::int16_t FNC_DIALOG = 4000;
    // Dialog values the program acts on.
    static constexpr std::int32_t VALUE_BACK = 4;
    static constexpr std::int32_t VALUE_GO_ON = 10;
    static constexpr std::int32_t VALUE_END = 13;

    enum OffsetDlgKindT : std::int32_t
    {
        KIND_NONE = 0,
        KIND_SELECT = 1,
        KIND_ANGLE = 2,
        KIND_SINGLE_DISTANCE = 3,
        KIND_CYLINDER = 4,
        KIND_PLANE = 5,
        KIND_NO_DIALOG = 6,
        KIND_PLANE_RESULT = 7,
        KIND_END = 8,
        KIND_COUNT = 9,
    };

    ChineseOffsetMeasureApplC();
    ~ChineseOffsetMeasureApplC() override;
    ChineseOffsetMeasureApplC(const ChineseOffsetMeasureApplC&) = delete;
    ChineseOffsetMeasureApplC& operator=(const ChineseOffsetMeasureApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;

    void resetMethodData();
    void initPlaneData();
    // Always 1.
    std::int32_t switchDialog(std::int32_t kind);
    // The slot's command goes; unless the program must stay (only when
    // closable, with the plane result showing) the slot gets the end.
    void endProgram(CommandC*& command, bool onlyWhenClosable);
    void routeDialogCommand(CommandC*& command);

    OcnAngleOffsetCalcC& getAngleCalc() { return m_angle; }
    OcnSingleDisOffsetCalcC& getSingleDisCalc() { return m_singleDistance; }
    OcnCylinderOffsetCalcC& getCylinderCalc() { return m_cylinder; }
    OcnPlaneOffsetDataC& getPlaneData() { return m_plane; }
    std::int32_t getKind() const { return m_kind; }
    DialogAdgC* getCurrentDialog() const { return m_current; }
    void setPointTaken(bool taken) { m_pointTaken = taken ? 1 : 0; }
    bool isPointTaken() const { return m_pointTaken != 0; }
    std::int32_t getPickIndex() const { return m_pickIndex; }
    void setPickIndex(std::int32_t index) { m_pickIndex = index; }
    void setPickPending(bool pending) { m_pickPending = pending ? 1 : 0; }
    bool isPickPending() const { return m_pickPending != 0; }

private:
    // A new dialog of the kind, or null (no dialog for it).
    DialogAdgC* createDialog(std::int32_t kind);
    bool topIsFunctionMenu() const;
    // One of the program's own dialogs (deleted by their slots, not where
    // they leave the stack).
    bool isOwned(const DialogAdgC* dialog) const;
    void onSelection(CommandC*& command, std::int32_t choice);

    OcnAngleOffsetCalcC m_angle;
    OcnSingleDisOffsetCalcC m_singleDistance;
    OcnCylinderOffsetCalcC m_cylinder;
    OcnPlaneOffsetDataC m_plane;
    DialogAdgC* m_dialogs[KIND_COUNT];
    ApplCmdC m_endCommand;
    std::int32_t m_kind;
    DialogAdgC* m_current;
    std::uint8_t m_pointTaken;
    std::int32_t m_pickIndex;
    std::uint8_t m_pickPending;
};
