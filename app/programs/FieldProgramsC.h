#pragma once
#include "app/framework/FieldProgramsIC.h"

// The field programs built in so far, in the slot the main object and the
// menus start them through: the survey and its check tie, the stake-out, tie
// distance, area and volume, free station, sets of angles, intersection-point
// road, road 3D, backsight check and height
// transfer, the hidden point with its settings, the offset entry with its
// cylinder offset, the offsets program, the data manager (as far as its
// first dialogs are built) and its storage status box.
class FieldProgramsC : public FieldProgramsIC
{
public:
    // Installs the provider unless another one is installed.
    static void installIfEmpty();
    static void destroyInstance();

    ApplicationC* createSurveyAppl(std::int16_t dialogBase, std::int32_t flag) override;
    bool isSurveyApplication(const ApplicationC* application) const override;
    DialogAdgC* createQuickSurveyDialog(ApplicationC& survey) override;
    ApplicationC* createDataManagerAppl(std::int32_t startPage) override;
    void runStorageStatusBox(double usageRatio, std::int32_t lowerBound) override;
    // The prism spacing, rod length and tolerance into system value 76.
    void storeHiddenPointRodSettings(double spacing, double rod, double tolerance) override;
    void storeRodMeasurementSettings() override;
    bool runHiddenPointNotActiveBox() override;
    void storeCheckTiePoint(std::uint8_t programCode) override;
    void clearCheckTiePoints() override;
    ApplicationC* createCheckTieAppl(std::uint8_t programCode) override;

    // Stake-out.
    ApplicationC* createStakeOutAppl() override;
    // Tie distance and area and volume.
    ApplicationC* createTieDistanceAppl() override;
    ApplicationC* createAreaAppl() override;
    ApplicationC* createProjectionAppl() override;
    // The coordinate geometry (programs menu).
    ApplicationC* createCogoAppl() override;
    // The free station (programs menu).
    ApplicationC* createFreeStationAppl() override;
    // The intersection-point road (programs menu, page 1).
    ApplicationC* createIpRoadAppl() override;
    // The sets of angles (programs menu).
    ApplicationC* createSetsOfAnglesAppl() override;
    ApplicationC* createSecondTraverseAppl() override;
    // Road 3D (programs menu, page 3).
    ApplicationC* createRoad3DAppl() override;
    ApplicationC* createRefPlaneAppl() override;
    // Road 2D (programs menu, page 3).
    ApplicationC* createRoadAppl() override;
    // The reference line (0) and arc (1) (programs menu, page 2).
    ApplicationC* createRefLineAppl(std::int32_t kind) override;
    ApplicationC* createConstructionAppl() override;

    // The backsight check (quick function 16).
    ApplicationC* createBacksightCheckAppl() override;
    // The height transfer (quick function 4, the function-key menu, set
    // station): clear-distance flag and start mode.
    ApplicationC* createHeightTransferAppl(std::int32_t clearDistance, std::int32_t startMode) override;
    ApplicationC* createRemoteHeightAppl() override;
    // The hidden point: start flag 1 from the function-key menu and the user
    // keys, 0 from the offsets program.
    ApplicationC* createHiddenPointAppl(std::int32_t startFlag) override;

    // The offset entry (the survey's offset softkey, quick function 5).
    ApplicationC* createOffsetAppl(std::uint8_t programCode) override;
    // The offsets program (the function-key menu's offsets item).
    ApplicationC* createSecondOffsetAppl() override;

private:
    static FieldProgramsC* s_instance;
};
