#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class AngleAdgC;
class DistanceAdgC;
class GradeAdgC;
class MlnApplC;
class MlnCalcC;
class PointNoAdgC;
class SoftkeysAdgC;

// The tie's result (4730 polygonal, 4750 radial): both ids, azimuth, the
// horizontal, reduced horizontal and slope distance, height difference and
// grade, computed and stored on the first activation. Its softkeys start a
// new tie of the same method (+10) or the two the concrete class adds.
class MlnResultBaseDlgC : public UserDialogAdgC
{
public:
    enum OffsetT : std::int16_t
    {
        FIRST_ID = 1,
        SECOND_ID = 2,
        AZIMUTH = 3,
        HORIZONTAL = 4,
        REDUCED_HORIZONTAL = 5,
        SLOPE = 6,
        HEIGHT_DIFF = 7,
        GRADE = 8,
        SOFTKEY_BAR = 9,
        KEY_NEW = 10,
    };

    MlnResultBaseDlgC(std::int16_t dialogId, MlnApplC* application, std::int32_t kind, std::int16_t firstSoftkey,
                      std::int16_t secondSoftkey);
    ~MlnResultBaseDlgC() override;
    MlnResultBaseDlgC(const MlnResultBaseDlgC&) = delete;
    MlnResultBaseDlgC& operator=(const MlnResultBaseDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    const FixStringT& getFirstId() const { return m_firstId; }
    const FixStringT& getSecondId() const { return m_secondId; }
    double getAzimuth() const { return m_azimuth; }
    double getHorizontal() const { return m_horizontal; }
    double getReducedHorizontal() const { return m_reducedHorizontal; }
    double getSlope() const { return m_slope; }
    double getHeightDifference() const { return m_heightDifference; }
    double getGrade() const { return m_grade; }

protected:
    // The softkey of the concrete class (not +10) was pressed.
    virtual void onOwnSoftkey(std::int16_t softkey, CommandC*& command) = 0;
    void replaceBy(DialogAdgC* dialog, CommandC*& command);

    MlnApplC* m_application;
    MlnCalcC* m_calc;

private:
    FixStringT m_firstId;
    FixStringT m_secondId;
    double m_azimuth;
    double m_reducedHorizontal;
    double m_horizontal;
    double m_slope;
    double m_heightDifference;
    double m_grade;
    std::int32_t m_kind;
    bool m_computePending;
    UserCmdC m_command;
    PointNoAdgC* m_ids[2];
    AngleAdgC* m_azimuthField;
    DistanceAdgC* m_distances[4];
    GradeAdgC* m_gradeField;
    SoftkeysAdgC* m_softkeys;
};
