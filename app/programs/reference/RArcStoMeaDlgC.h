#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/programs/reference/RLiStoBaseDlgC.h"

class DistanceAdgC;
class SelectionListAdgC;
class StringAdgC;

// Stakes out the reference arc: at step 24 the position (arc length and
// radial offset of the data object) of a series or the single point, at
// step 20 the arc's centre. The series steps with left and right on the
// position list, the single point takes a typed position. After a record
// by softkey (11991) the program goes back to the definition; measure and
// record (11992, key 26) stays for the next position.
class RArcStoMeaDlgC : public RLiStoBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 11975;
    static constexpr std::int16_t POINT_ID_FIELD = 11976;
    static constexpr std::int16_t REFLECTOR_FIELD = 11977;
    static constexpr std::int16_t ANGLE_FIELD = 11978;
    static constexpr std::int16_t DISTANCE_FIELD = 11979;
    static constexpr std::int16_t HEIGHT_FIELD = 11980;
    static constexpr std::int16_t ARC_LENGTH_FIELD = 11981;
    static constexpr std::int16_t OFFSET_FIELD = 11982;
    static constexpr std::int16_t GRAPH = 11983;
    static constexpr std::int16_t CENTRE_TEXT = 11984;
    static constexpr std::int16_t POSITION_LIST = 11985;
    static constexpr std::int16_t POSITION_FIELD = 11986;
    static constexpr std::int16_t SOFTKEY_BAR = 11989;
    static constexpr std::int16_t KEY_MEASURE = 11990;
    static constexpr std::int16_t KEY_RECORD = 11991;
    static constexpr std::int16_t KEY_MEASURE_RECORD = 11992;
    static constexpr std::int16_t KEY_EDM = 11993;
    static constexpr std::int32_t CENTRE_MODE = 20;
    static constexpr std::int32_t POSITION_MODE = 24;

    RArcStoMeaDlgC();
    ~RArcStoMeaDlgC() override;
    RArcStoMeaDlgC(const RArcStoMeaDlgC&) = delete;
    RArcStoMeaDlgC& operator=(const RArcStoMeaDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    void activate() override;

    std::int32_t getMode() const { return m_mode; }
    double getPosition() const { return m_position; }
    // As typed into the position field (tests).
    void setPosition(double value) { m_position = value; }
    const FixStringT& positionText() const { return m_positionText; }

protected:
    double wantedAlong() const override;
    double wantedOffset() const override;
    double wantedHeightDiff() const override;
    bool storeTarget(const char* pointId) override;
    bool storeResult(const char* pointId) override;
    void reduceMeasured(double easting, double northing, double height) override;
    void makeWords(FixStringT (&words)[WORD_COUNT]) const override;
    void onStepKey(std::int32_t key, CommandC*& command) override;
    void afterActivation() override;

private:
    // The target of the mode: the centre, or the position with its offset.
    void updateTarget();
    void showPosition();

    std::int32_t m_mode;
    std::int32_t m_method;
    bool m_firstActivation;
    double m_position;
    double m_increment;
    FixStringT m_centreText;
    FixStringT m_positionText;
    StringAdgC* m_centreField;
    SelectionListAdgC* m_positionList;
    DistanceAdgC* m_positionField;
};
