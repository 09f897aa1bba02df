#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class DistanceAdgC;
class PointNoAdgC;
class ProDataC;
class SoftkeysAdgC;
class StakeoutGraphAdgC;
class StringAdgC;

// The stake-out of the projection's foot point (dialog 22090): along the
// base line, across it and in height still to go to the foot (with the
// line's height there), each with its direction word, and the stake-out
// graph bound to the dialog's own values; measure, record, measure and
// record, EDM settings. A staked point is recorded as a measurement and a
// stake record under the staked id.
class ProStoMeaDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 22090;
    static constexpr std::int16_t POINT_ID = 22091;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 22092;
    static constexpr std::int16_t HEIGHT_TO_GO = 22093;
    static constexpr std::int16_t ALONG_TO_GO = 22094;
    static constexpr std::int16_t OFFSET_TO_GO = 22095;
    static constexpr std::int16_t HEIGHT_WORD = 22096;
    static constexpr std::int16_t ALONG_WORD = 22097;
    static constexpr std::int16_t OFFSET_WORD = 22098;
    static constexpr std::int16_t GRAPH = 22099;
    static constexpr std::int16_t SOFTKEY_BAR = 22100;
    static constexpr std::int16_t KEY_MEASURE = 22101;
    static constexpr std::int16_t KEY_RECORD = 22102;
    static constexpr std::int16_t KEY_MEASURE_RECORD = 22103;
    static constexpr std::int16_t KEY_EDM = 22104;
    static constexpr std::int16_t KEY_IDLE_1 = 22105;
    static constexpr std::int16_t KEY_IDLE_2 = 22106;
    // A missing value's word.
    static constexpr const char* NO_WORD = "--";

    // On the data of the current projection program, or on the data given.
    ProStoMeaDlgC();
    explicit ProStoMeaDlgC(ProDataC* data);
    ~ProStoMeaDlgC() override;
    ProStoMeaDlgC(const ProStoMeaDlgC&) = delete;
    ProStoMeaDlgC& operator=(const ProStoMeaDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    // Reads, projection, words and graph, as after every measurement.
    void refresh();
    // Records the staked point; true when it did (see the source).
    bool record();
    // The measure and the measure-and-record softkeys (and keys 25, 26).
    void measure(CommandC*& command);
    void measureAndRecord(CommandC*& command);

    FixStringT& getPointId() { return m_pointId; }
    double getAlongToGo() const { return m_alongToGo; }
    double getOffsetToGo() const { return m_offsetToGo; }
    double getHeightToGo() const { return m_heightToGo; }
    const FixStringT& getAlongWord() const { return m_alongWord; }
    const FixStringT& getOffsetWord() const { return m_offsetWord; }
    const FixStringT& getHeightWord() const { return m_heightWord; }
    bool isMeasured() const { return m_measured != 0; }
    bool isRecorded() const { return m_recorded != 0; }
    StakeoutGraphAdgC& getGraph() const { return *m_graph; }

private:
    ProDataC* m_data;
    UserCmdC m_command;
    FixStringT m_pointId;
    double m_reflectorHeight;
    double m_stationE, m_stationN, m_stationH;
    double m_targetE, m_targetN, m_targetH;
    double m_measuredE, m_measuredN, m_measuredH;
    double m_hz, m_v;
    double m_alongToGo, m_offsetToGo, m_heightToGo;
    FixStringT m_alongWord, m_offsetWord, m_heightWord;
    std::uint8_t m_noHeight;
    std::uint8_t m_measured;
    std::uint8_t m_recorded;
    PointNoAdgC* m_idField;
    DistanceAdgC* m_reflectorField;
    DistanceAdgC* m_toGoFields[3];
    StringAdgC* m_wordFields[3];
    StakeoutGraphAdgC* m_graph;
    SoftkeysAdgC* m_softkeys;
};
