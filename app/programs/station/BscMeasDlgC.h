/*
 * Declares the screen through which one backsight target is checked, built on the framework's user
 * dialog. Events and commands enter through handleEvent and filterCommand, and the command pointer
 * passed by reference lets a handler hand a command back to its caller. The getters return stored
 * members without recomputing them, so they show the state of the last computation.
 */
#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class AngleDifferenceAdgC;
class BacksightCheckApplC;
class DistanceAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StakeoutCalcC;
class StakeoutGraphAdgC;
class StringAdgC;

// The backsight check's measuring dialog (21000): the target of the last
// orientation, the angle still to turn, before a distance the expected
// distance and sighted height, after it the differences; ALL, DIST and REC
// measure and record the check as a stake-out record set.
class BscMeasDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 21000;
    static constexpr std::int16_t TARGET_LIST = 21001;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 21002;
    static constexpr std::int16_t DELTA_HZ = 21003;
    static constexpr std::int16_t DISTANCE = 21004;
    // Lies inside the run of distance field ids: DISTANCE_FIELDS ids from 21004 end at 21010, and
    // 21004 + 7 = 21011 is already SOURCE. An eighth distance field would collide with it.
    static constexpr std::int16_t HEIGHT = 21005;
    static constexpr std::int16_t SOURCE = 21011;
    static constexpr std::int16_t GRAPH = 21012;
    static constexpr std::int16_t SOFTKEYS = 21013;
    static constexpr std::int16_t KEY_ALL = 21014;
    static constexpr std::int16_t KEY_DIST = 21015;
    static constexpr std::int16_t KEY_REC = 21016;
    static constexpr std::int16_t KEY_EDM = 21017;
    static constexpr std::int16_t KEY_VIEW = 21018;
    static constexpr std::int16_t KEY_SEARCH = 21019;
    static constexpr std::int16_t KEY_SEARCH_MODE = 21020;
    static constexpr std::uint8_t PROGRAM_CODE = 86;
    // The distance fields from DISTANCE on: 21004 to 21010.
    static constexpr int DISTANCE_FIELDS = 7;

    explicit BscMeasDlgC(BacksightCheckApplC* application);
    ~BscMeasDlgC() override;
    // Not copyable: a copy would hold the same raw field pointers as the original.
    BscMeasDlgC(const BscMeasDlgC&) = delete;
    BscMeasDlgC& operator=(const BscMeasDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    void loadCurrentTarget();
    void refreshDisplay();
    bool recordCheck();
    void measureAll();
    void measureDistance();
    void startSearch(bool modeFlag, CommandC*& command);

    double getDistanceField() const { return m_distanceField; }
    double getHeightField() const { return m_heightField; }
    bool isBeforeDistance() const { return m_beforeDistance != 0; }
    // Refers to the member itself, so the result is valid only as long as the dialog lives.
    const FixStringT& getSourceText() const { return m_sourceText; }
    // Dereferences without a test, so the softkeys must exist before this is called.
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }

private:
    void onSoftkey(std::int16_t key, CommandC*& command);
    void onKey(std::int32_t code, CommandC*& command);
    void computeFields();

    BacksightCheckApplC* m_app;
    // Held by reference, so the calculation must outlive the dialog.
    StakeoutCalcC& m_calc;
    double m_distanceField;
    double m_heightField;
    FixStringT m_sourceText;
    // A byte used as a flag; isBeforeDistance() takes any value but 0 as true.
    std::uint8_t m_beforeDistance;
    std::uint8_t m_searchPending;
    std::uint8_t m_firstActivation;
    UserCmdC m_command;
    SelectionListAdgC* m_targetList;
    DistanceAdgC* m_reflectorHeightField;
    AngleDifferenceAdgC* m_deltaHzField;
    DistanceAdgC* m_fields[DISTANCE_FIELDS];
    StringAdgC* m_sourceField;
    StakeoutGraphAdgC* m_graph;
    SoftkeysAdgC* m_softkeys;
};
