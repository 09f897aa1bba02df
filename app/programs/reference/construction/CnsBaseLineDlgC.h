#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/reference/RefDlgSupport.h"
#include "app/programs/reference/construction/CnsDialogSupport.h"

class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;
struct ConstructionDataT;

// The dialogs that lead from the start of the construction program to a
// computed station: the start menu, the two base-line points measured, their
// given coordinates and the plausibility check of a base line given at both
// ends. Each sets the next step in the work state and answers
// UserDlgCmdC(0, 0); the application opens the dialog of that step.

// 9500: job, EDM settings, a new site, or the stored site continued.
class CnsStartDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 9500;
    static constexpr std::int16_t INFO_LINE = 9501;
    static constexpr std::int16_t ITEM_JOB = 9502;
    static constexpr std::int16_t ITEM_EDM = 9503;
    static constexpr std::int16_t ITEM_NEW_SITE = 9504;
    static constexpr std::int16_t ITEM_CONTINUE = 9505;
    static constexpr std::int16_t SOFTKEY_BAR = 9506;
    static constexpr std::int16_t KEY_JOB = 9507;
    static constexpr std::int16_t KEY_EDM = 9508;
    static constexpr std::int16_t KEY_NEW_SITE = 9509;
    static constexpr std::int16_t KEY_CONTINUE = 9510;

    explicit CnsStartDlgC(ConstructionDataT* data);
    ~CnsStartDlgC() override;
    CnsStartDlgC(const CnsStartDlgC&) = delete;
    CnsStartDlgC& operator=(const CnsStartDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    const FixStringT& getInfo() const { return m_info; }

private:
    void choose(std::int16_t key, CommandC*& command);
    void continueSite(CommandC*& command);

    ConstructionDataT* m_data;
    UserCmdC m_command;
    FixStringT m_info;
    StringAdgC* m_infoField;
    RefNumberedMenuT m_menu;
};

// 9520 and 9540: a base-line point measured and recorded. Which point is
// fixed by the derived class.
class CnsMeasPntDlgC : public CnsMeasuringDlgC
{
public:
    // Field and softkey ids of the start point; the end point's are 20 on.
    static constexpr std::int16_t POINT_ID = 1;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 2;
    static constexpr std::int16_t DISTANCE = 3;
    static constexpr std::int16_t HEIGHT_DIFFERENCE = 4;
    static constexpr std::int16_t SOFTKEY_BAR = 5;
    static constexpr std::int16_t KEY_EDM = 6;
    static constexpr std::int16_t KEY_MEASURE_RECORD = 7;
    static constexpr std::int16_t KEY_MEASURE = 8;
    static constexpr std::int16_t KEY_RECORD = 9;
    static constexpr std::int16_t KEY_COORDINATES = 10;

    ~CnsMeasPntDlgC() override;
    CnsMeasPntDlgC(const CnsMeasPntDlgC&) = delete;
    CnsMeasPntDlgC& operator=(const CnsMeasPntDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    bool isMeasured() const { return m_measured != 0; }
    bool isEndPoint() const { return m_end != 0; }

protected:
    CnsMeasPntDlgC(std::int16_t dialogId, ConstructionDataT* data, bool end);

private:
    FixStringT& pointId() const;
    void takeMeasurement();
    void refreshAfterMeasurement() override;
    void measure() override;
    void measureAndRecord(CommandC*& command) override;
    bool record();
    void afterRecord(CommandC*& command);
    void checkBaseLineAndCompute(CommandC*& command);
    std::int16_t key(std::int16_t offset) const;

    ConstructionDataT* m_data;
    std::uint8_t m_end;
    std::uint8_t m_measured;
    UserCmdC m_command;
    PointNoAdgC* m_idField;
    DistanceAdgC* m_reflectorField;
    DistanceAdgC* m_distanceField;
    DistanceAdgC* m_heightField;
    SoftkeysAdgC* m_softkeys;
};

class CnsMeasStartPntDlgC : public CnsMeasPntDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 9520;
    explicit CnsMeasStartPntDlgC(ConstructionDataT* data) : CnsMeasPntDlgC(DIALOG_ID, data, false) {}
};

class CnsMeasEndPntDlgC : public CnsMeasPntDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 9540;
    explicit CnsMeasEndPntDlgC(ConstructionDataT* data) : CnsMeasPntDlgC(DIALOG_ID, data, true) {}
};

// 9560 and 9580: the given coordinates of a base-line point, typed or
// taken from the point search.
class CnsEnterPntEnhC : public UserDialogAdgC
{
public:
    // Offsets from the dialog id, as with the measuring dialogs.
    static constexpr std::int16_t POINT_ID = 1;
    static constexpr std::int16_t EASTING = 2;
    static constexpr std::int16_t NORTHING = 3;
    static constexpr std::int16_t HEIGHT = 4;
    static constexpr std::int16_t SOFTKEY_BAR = 5;
    static constexpr std::int16_t KEY_SEARCH = 6;
    static constexpr std::int16_t KEY_LIST = 7;
    static constexpr std::int16_t KEY_OK = 8;

    ~CnsEnterPntEnhC() override;
    CnsEnterPntEnhC(const CnsEnterPntEnhC&) = delete;
    CnsEnterPntEnhC& operator=(const CnsEnterPntEnhC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    bool isSearchPending() const { return m_searchPending != 0; }

protected:
    CnsEnterPntEnhC(std::int16_t dialogId, ConstructionDataT* data, bool end);

private:
    FixStringT& pointId() const;
    double& easting() const;
    double& northing() const;
    double& height() const;
    void takeSearchResult();
    void accept(CommandC*& command);

    ConstructionDataT* m_data;
    std::uint8_t m_end;
    std::uint8_t m_searchPending;
    UserCmdC m_command;
    PointNoAdgC* m_idField;
    CoordinateAdgC* m_eastingField;
    CoordinateAdgC* m_northingField;
    DistanceAdgC* m_heightField;
    SoftkeysAdgC* m_softkeys;
};

class CnsEnterStartPntEnhC : public CnsEnterPntEnhC
{
public:
    static constexpr std::int16_t DIALOG_ID = 9560;
    explicit CnsEnterStartPntEnhC(ConstructionDataT* data) : CnsEnterPntEnhC(DIALOG_ID, data, false) {}
};

class CnsEnterEndPntEnhC : public CnsEnterPntEnhC
{
public:
    static constexpr std::int16_t DIALOG_ID = 9580;
    explicit CnsEnterEndPntEnhC(ConstructionDataT* data) : CnsEnterPntEnhC(DIALOG_ID, data, true) {}
};

// 9600: given and measured length of a base line given at both ends and
// their difference; the operator accepts or measures again.
class CnsPlausibilityCheckDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 9600;
    static constexpr std::int16_t GIVEN_LENGTH = 9601;
    static constexpr std::int16_t MEASURED_LENGTH = 9602;
    static constexpr std::int16_t DIFFERENCE = 9603;
    static constexpr std::int16_t SOFTKEY_BAR = 9604;
    static constexpr std::int16_t KEY_AGAIN = 9605;
    static constexpr std::int16_t KEY_ACCEPT = 9606;

    explicit CnsPlausibilityCheckDlgC(ConstructionDataT* data);
    ~CnsPlausibilityCheckDlgC() override;
    CnsPlausibilityCheckDlgC(const CnsPlausibilityCheckDlgC&) = delete;
    CnsPlausibilityCheckDlgC& operator=(const CnsPlausibilityCheckDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

private:
    ConstructionDataT* m_data;
    UserCmdC m_command;
    DistanceAdgC* m_givenField;
    DistanceAdgC* m_measuredField;
    DistanceAdgC* m_differenceField;
    SoftkeysAdgC* m_softkeys;
};

// The steps before the site's station (those after it are in
// CnsDialogSupport.h).
enum CnsBaseLineStepT : std::int32_t
{
    CNS_STEP_RESUME = 1,
    CNS_STEP_START = 2,
    CNS_STEP_MEASURE_START = 3,
    CNS_STEP_MEASURE_END = 4,
    CNS_STEP_ENTER_START = 5,
    CNS_STEP_ENTER_END = 6,
    CNS_STEP_PLAUSIBILITY = 7,
    CNS_STEP_ENDED = 11,
};

// Step 3 again with a cleared base line and neither point given; the
// dialog answers for it.
void cnsRestartSite(ConstructionDataT& data, DialogAdgC* dialog, CommandC*& command);
