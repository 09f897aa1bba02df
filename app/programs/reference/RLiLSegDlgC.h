#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/reference/RLiStoBaseDlgC.h"

class DistanceAdgC;
class NumericAdgC;
class RLIDataC;
class SelectionListAdgC;
class SoftkeysAdgC;

// The line from base point 1 (chainage 0) to base point 2 divided into
// segments. Modes: 0 the remainder last, 1 the remainder first, 2 a number
// of equal segments, 3 the remainder halved over both ends. Their list
// texts are 201 to 204.
constexpr TEXT_ID RLI_SEGMENT_MODE_TEXTS[4] = {201, 202, 203, 204};

// The tolerance of the segment entries by status 51 (distance decimals).
double rliSegmentTolerance(short decimals);
// Number of points and remainder from the segment length (no value for
// both without line or segment length); mode 2 counts whole segments only,
// a remainder adds a point, and mode 3 one more for the line end.
void rliPointsFromLength(double lineLength, double segment, std::int32_t mode, double tolerance, double& count,
                         double& remainder);
// The chainage of point n; current when n lies outside the division.
// Without a remainder mode 0 stakes S, 2S, ..., L, mode 1 0, S, ...,
// L - S and mode 3 0, S, ..., L: each stakes what its name says.
double rliSegmentChainage(std::int32_t mode, double n, double lineLength, double segment, double count,
                          double remainder, double current);
// "%05.0f,%010.3f" of point number and chainage, cut to 16 characters.
void rliChainageLabel(double number, double chainage, char (&label)[17]);

// The division of the line: the segment length or the number of points,
// the remainder and the mode.
class RLiLSegDefDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 13027;
    static constexpr std::int16_t SEGMENT_FIELD = 13029;
    static constexpr std::int16_t COUNT_FIELD = 13030;
    static constexpr std::int16_t MODE_LIST = 13032;
    static constexpr std::int16_t SOFTKEY_BAR = 13033;
    static constexpr std::int16_t KEY_ACCEPT = 13035;

    explicit RLiLSegDefDlgC(RLIDataC& data);
    ~RLiLSegDefDlgC() override;
    RLiLSegDefDlgC(const RLiLSegDefDlgC&) = delete;
    RLiLSegDefDlgC& operator=(const RLiLSegDefDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // As the fields' commits would (tests and scripted entries).
    void commitSegment(double segment);
    void commitCount(double count);
    void chooseMode(std::int32_t mode);
    double getSegment() const { return m_segment; }
    double getCount() const { return m_count; }
    double getRemainder() const { return m_remainder; }
    std::int32_t selectedMode() const;
    bool isModeListSkipped() const;
    bool isSegmentSkipped() const;
    NumericAdgC& countField() { return *m_countField; }
    const DistanceAdgC& segmentField() const { return *m_segmentField; }

private:
    void onSegment();
    void onCount();
    void onMode();
    bool accept();
    void clearValues();
    void focus(std::int16_t id);

    RLIDataC& m_data;
    UserCmdC m_command;
    double m_lineLength;
    double m_segment;
    double m_count;
    double m_remainder;
    double m_savedSegment;
    DistanceAdgC* m_lengthField;
    DistanceAdgC* m_segmentField;
    NumericAdgC* m_countField;
    DistanceAdgC* m_remainderField;
    SelectionListAdgC* m_modeList;
    SoftkeysAdgC* m_softkeys;
};

// Stakes the points of the division out one after the other; left and
// right on its lists step through them. The point number it ends on is
// kept for the next time.
class RLiStoLSegDlgC : public RLiStoBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 13036;
    static constexpr std::int16_t NUMBER_LIST = 13039;
    static constexpr std::int16_t CHAINAGE_LIST = 13040;
    static constexpr std::int16_t SOFTKEY_BAR = 13047;

    explicit RLiStoLSegDlgC(RLIDataC& data);
    ~RLiStoLSegDlgC() override;
    RLiStoLSegDlgC(const RLiStoLSegDlgC&) = delete;
    RLiStoLSegDlgC& operator=(const RLiStoLSegDlgC&) = delete;

    bool isUsable() const override;
    double getPointNumber() const { return m_number; }
    double getChainage() const { return m_chainage; }
    // As left (false) or right (true) on a list.
    void step(bool forward);

protected:
    double wantedAlong() const override { return m_chainage; }
    double wantedOffset() const override { return 0.0; }
    double wantedHeightDiff() const override { return 0.0; }
    bool storeTarget(const char* pointId) override;
    void onStepKey(std::int32_t key, CommandC*& command) override;
    void afterActivation() override;

private:
    void computeChainage();
    void setTarget();

    double m_number;
    double m_chainage;
    FixStringT m_numberText;
    FixStringT m_chainageText;
    SelectionListAdgC* m_numberList;
    SelectionListAdgC* m_chainageList;
};
