#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class AngleDifferenceAdgC;
class DistanceAdgC;
class PointNoAdgC;
class RLIDataC;
class SoftkeysAdgC;
class StakeoutGraphAdgC;
class StringAdgC;

// The ids of one stake-out dialog; 0 for a direction word it does not show.
struct RLiStoIdsT
{
    std::int16_t dialog;
    std::int16_t pointId;
    std::int16_t reflector;
    std::int16_t heightToGo;
    std::int16_t angle;
    std::int16_t distance;
    std::int16_t alongToGo;
    std::int16_t offsetToGo;
    std::int16_t bar;
    // Measure and record, measure, record, EDM; then up to two softkeys the
    // program answers (0 for none).
    std::int16_t keys[6];
    // The same softkeys in the order the bar adds them.
    std::int16_t order[6];
    std::int16_t graph;
    // Turn, distance, along, offset, height.
    std::int16_t words[5];
};

// What the stake-out dialogs of the reference line share: the wanted point
// is the stake target of the geometry state; the dialog shows how far to
// turn and, after a distance, how far the reflector is from the target
// along, across, in distance and in height; it measures on request and
// records the staked point with a target or definition record, the
// measurement and a result record of the values still to go. A subclass
// gives its wanted along, offset and height difference, its target record
// and its own fields (the lists); the arc's stake-out builds on it too.
class RLiStoBaseDlgC : public UserDialogAdgC
{
public:
    enum WordT
    {
        WORD_TURN = 0,
        WORD_DISTANCE = 1,
        WORD_ALONG = 2,
        WORD_OFFSET = 3,
        WORD_HEIGHT = 4,
        WORD_COUNT = 5,
    };

    ~RLiStoBaseDlgC() override;
    RLiStoBaseDlgC(const RLiStoBaseDlgC&) = delete;
    RLiStoBaseDlgC& operator=(const RLiStoBaseDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    FixStringT& pointId() { return m_pointId; }
    double getAlongToGo() const { return m_alongToGo; }
    double getOffsetToGo() const { return m_offsetToGo; }
    double getHeightToGo() const { return m_heightToGo; }
    double getAngleToTurn() const { return m_angle; }
    double getDistanceDiff() const { return m_distanceDiff; }
    double getReflectorHeight() const { return m_reflector; }
    const FixStringT& word(WordT which) const { return m_words[which]; }
    bool isNoDistanceSinceTarget() const { return m_noDistance != 0; }
    bool isDistanceMeasured() const { return m_distanceMeasured != 0; }
    bool isPointIdAdvanced() const { return m_idAdvanced != 0; }
    StakeoutGraphAdgC& graph() { return *m_graph; }

    // Reads, reduction, differences to go, words and graph (a measurement
    // event runs it).
    void refresh();
    // 1 when the staked point was recorded.
    int recordStakePoint();

protected:
    explicit RLiStoBaseDlgC(const RLiStoIdsT& ids);

    // The point as wanted; INVALID_DOUBLE without value.
    virtual double wantedAlong() const = 0;
    virtual double wantedOffset() const = 0;
    virtual double wantedHeightDiff() const = 0;
    // Fills and stores the target or definition record of the staked point
    // (its common fields are filled); false when it could not be stored.
    virtual bool storeTarget(const char* pointId) = 0;
    // The measured point against the reference (the line's along, offset
    // and height difference into the geometry state; the arc's own).
    virtual void reduceMeasured(double easting, double northing, double height);
    // The result record of the values still to go (the line's result
    // record; the arc's centre has its own); false when not stored.
    virtual bool storeResult(const char* pointId);
    // The direction words of the values as refreshed.
    virtual void makeWords(FixStringT (&words)[WORD_COUNT]) const;
    // Left and right, with the focused field's command (or none).
    virtual void onStepKey(std::int32_t /*key*/, CommandC*& /*command*/) {}
    // After the values of activation, before the dialog shows.
    virtual void afterActivation() {}
    // The dialog of the stake-out by along and offset passes its record
    // softkeys on to the program and clears the distance on activation
    // after a recorded point.
    virtual bool isPointStakeOut() const { return false; }
    // Fills the common fields of a record of this program.
    void fillCommon(class FSFieldbookItemC& record) const;
    // The target as wanted now: the subclass's target set in the geometry,
    // the measured values cleared, a new distance wanted.
    void targetChanged();

    void measure();
    void measureAndRecord();

    RLIDataC* m_data;
    // The one user command of the dialog's fields, lists and softkeys.
    UserCmdC m_userCommand;
    UserCmdC* m_command;
    double m_station[3];
    double m_target[3];
    double m_measured[3];
    std::uint8_t m_noDistance;
    std::uint8_t m_distanceMeasured;
    std::uint8_t m_idAdvanced;

private:
    void onUserCommand(CommandC*& command);
    double readValue(unsigned short id) const;

    RLiStoIdsT m_ids;
    FixStringT m_pointId;
    double m_reflector;
    double m_alongToGo;
    double m_offsetToGo;
    double m_heightToGo;
    double m_angle;
    double m_distanceDiff;
    double m_horizontalDistance;
    double m_hz;
    double m_v;
    FixStringT m_words[WORD_COUNT];
    PointNoAdgC* m_idField;
    DistanceAdgC* m_reflectorField;
    DistanceAdgC* m_heightField;
    AngleDifferenceAdgC* m_angleField;
    DistanceAdgC* m_distanceField;
    DistanceAdgC* m_alongField;
    DistanceAdgC* m_offsetField;
    SoftkeysAdgC* m_softkeys;
    StakeoutGraphAdgC* m_graph;
    StringAdgC* m_wordFields[WORD_COUNT];
};
