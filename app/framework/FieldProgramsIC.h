#pragma once
#include <cstdint>

#include "devices/interface/ProviderSlot.h"

class ApplicationC;
class DialogAdgC;

// The field programs the main object and the menus start or prepare: the
// survey (quick survey), the programs of the programs menu, the data manager with its storage status box, and the settings
// of the hidden-point measurements, the check-tie points of the survey. Installed by the programs; without them
// nothing is started and the settings are left as they are.
class FieldProgramsIC
{
public:
    static constexpr std::int16_t QUICK_SURVEY_DIALOG = 2700;
    static constexpr std::int32_t SURVEY_PROGRAM = 300;

    virtual ~FieldProgramsIC() = default;
    // New objects, owned by the caller; null when none can be made.
    virtual ApplicationC* createSurveyAppl(std::int16_t dialogBase, std::int32_t flag) = 0;
    virtual bool isSurveyApplication(const ApplicationC* application) const = 0;
    virtual DialogAdgC* createQuickSurveyDialog(ApplicationC& survey) = 0;
    virtual ApplicationC* createDataManagerAppl(std::int32_t startPage) = 0;
    // Runs the storage status box modally.
    virtual void runStorageStatusBox(double usageRatio, std::int32_t lowerBound) = 0;
    // Stores the rod settings of the hidden-point measurement.
    virtual void storeHiddenPointRodSettings(double first, double second, double third) = 0;
    // Reads EDM mode, prism type and prism constant and stores them as the
    // hidden-point measurement settings.
    virtual void storeRodMeasurementSettings() = 0;
    // The check tie of the survey: keeps the measured target (system values
    // 81 to 83) for program code 107; clears the two points it keeps.
    virtual void storeCheckTiePoint(std::uint8_t programCode) = 0;
    virtual void clearCheckTiePoints() = 0;

    // The field programs of the programs menu, one creator each with the
    // menu's constructor argument; new objects owned by the caller, null
    // (the default) while the program is not built in.
    virtual ApplicationC* createStakeOutAppl() { return nullptr; }
    // 0 reference line, 1 reference arc.
    virtual ApplicationC* createRefLineAppl(std::int32_t) { return nullptr; }
    virtual ApplicationC* createTieDistanceAppl() { return nullptr; }
    virtual ApplicationC* createAreaAppl() { return nullptr; }
    virtual ApplicationC* createRemoteHeightAppl() { return nullptr; }
    virtual ApplicationC* createConstructionAppl() { return nullptr; }
    virtual ApplicationC* createCogoAppl() { return nullptr; }
    virtual ApplicationC* createRoadAppl() { return nullptr; }
    virtual ApplicationC* createRoad3DAppl() { return nullptr; }
    virtual ApplicationC* createRefPlaneAppl() { return nullptr; }
    virtual ApplicationC* createFreeStationAppl() { return nullptr; }
    virtual ApplicationC* createIpRoadAppl() { return nullptr; }
    virtual ApplicationC* createSecondTraverseAppl() { return nullptr; }
    virtual ApplicationC* createSetsOfAnglesAppl() { return nullptr; }
    virtual ApplicationC* createProjectionAppl() { return nullptr; }

    // The small applications the quick functions start, new objects owned
    // by the caller, null (the default) while they are not built in: the
    // offset entry with the program code, the second offset method, the
    // height transfer (variant, flag), the hidden point (flag), the check
    // tie with the program code and the backsight check.
    virtual ApplicationC* createOffsetAppl(std::uint8_t) { return nullptr; }
    virtual ApplicationC* createSecondOffsetAppl() { return nullptr; }
    virtual ApplicationC* createHeightTransferAppl(std::int32_t, std::int32_t) { return nullptr; }
    virtual ApplicationC* createHiddenPointAppl(std::int32_t) { return nullptr; }
    virtual ApplicationC* createCheckTieAppl(std::uint8_t) { return nullptr; }
    virtual ApplicationC* createBacksightCheckAppl() { return nullptr; }
    // Runs the box "hidden point not available in this program" (3260)
    // modally; false when it is not built in.
    virtual bool runHiddenPointNotActiveBox() { return false; }

    DUNV_PROVIDER_SLOT(FieldProgramsIC)
};
