#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/reference/RLiStoBaseDlgC.h"

class CoordinateAdgC;
class DistanceAdgC;
class RLIDataC;
class SelectionListAdgC;
class SoftkeysAdgC;

// The grid label of a node: along and offset in centimetres (each reduced
// to below 100 km) as "%+07.0f%+07.0f", within 18 bytes: a label that would
// not fit keeps its sign first and is cut at its end.
void rliGridLabel(double along, double offset, char (&label)[18]);

// The grid over the line: the along value of its first line and the steps
// of the along and offset lines. A new along start or offset step restarts
// its counter; a new along step keeps it.
class RLiGridDefDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 13000;
    static constexpr std::int16_t START_FIELD = 13001;
    static constexpr std::int16_t ALONG_STEP_FIELD = 13002;
    static constexpr std::int16_t OFFSET_STEP_FIELD = 13003;
    static constexpr std::int16_t SOFTKEY_BAR = 13004;
    static constexpr std::int16_t KEY_ACCEPT = 13006;

    explicit RLiGridDefDlgC(RLIDataC& data);
    ~RLiGridDefDlgC() override;
    RLiGridDefDlgC(const RLiGridDefDlgC&) = delete;
    RLiGridDefDlgC& operator=(const RLiGridDefDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    // As the fields' commits would; the along step commits nothing.
    void commitStart(double start);
    void setAlongStep(double step) { m_alongStep = step; }
    void commitOffsetStep(double step);

private:
    bool accept();

    RLIDataC& m_data;
    UserCmdC m_command;
    double m_start;
    double m_alongStep;
    double m_offsetStep;
    CoordinateAdgC* m_startField;
    DistanceAdgC* m_alongStepField;
    DistanceAdgC* m_offsetStepField;
    SoftkeysAdgC* m_softkeys;
};

// Stakes the grid's nodes out one at a time; left and right on its along
// and offset lists step to the next line. Only the turn word is shown.
class RLiStoGridDlgC : public RLiStoBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 13007;
    static constexpr std::int16_t ALONG_LIST = 13010;
    static constexpr std::int16_t OFFSET_LIST = 13011;
    static constexpr std::int16_t SOFTKEY_BAR = 13019;

    explicit RLiStoGridDlgC(RLIDataC& data);
    ~RLiStoGridDlgC() override;
    RLiStoGridDlgC(const RLiStoGridDlgC&) = delete;
    RLiStoGridDlgC& operator=(const RLiStoGridDlgC&) = delete;

    bool isUsable() const override;
    double getGridAlong() const { return m_along; }
    double getGridOffset() const { return m_offset; }
    // As left (false) or right (true) with a list, or another field
    // (neither), focused.
    void stepAlong(bool forward);
    void stepOffset(bool forward);
    void applyNode();

protected:
    double wantedAlong() const override;
    double wantedOffset() const override { return m_offset; }
    double wantedHeightDiff() const override { return 0.0; }
    bool storeTarget(const char* pointId) override;
    void onStepKey(std::int32_t key, CommandC*& command) override;
    void afterActivation() override;

private:
    double m_along;
    double m_offset;
    FixStringT m_alongText;
    FixStringT m_offsetText;
    SelectionListAdgC* m_alongList;
    SelectionListAdgC* m_offsetList;
};
