#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/reference/construction/CnsDialogSupport.h"

class DistanceAdgC;
class PointNoAdgC;
class SetOutPositionAdgC;
class SoftkeysAdgC;
struct ConstructionDataT;

// The layout (9620): a point given by along, offset and height in the line
// system (typed, or taken from a point of the job) and how to move the
// reflector to it: the angle to turn, after a distance the longitudinal,
// lateral and height differences (measured minus design). Recording keeps
// the point id.
class CnsLayoutDlgC : public CnsMeasuringDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 9620;
    static constexpr std::int16_t POINT_ID = 9621;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 9622;
    static constexpr std::int16_t ALONG = 9623;
    static constexpr std::int16_t OFFSET = 9624;
    static constexpr std::int16_t HEIGHT = 9625;
    static constexpr std::int16_t GRAPHIC = 9626;
    static constexpr std::int16_t SOFTKEY_BAR = 9627;
    static constexpr std::int16_t KEY_AS_BUILT = 9628;
    static constexpr std::int16_t KEY_MEASURE_RECORD = 9629;
    static constexpr std::int16_t KEY_MEASURE = 9630;
    static constexpr std::int16_t KEY_RECORD = 9631;
    static constexpr std::int16_t KEY_SHIFT = 9632;
    static constexpr std::int16_t KEY_EDM = 9633;

    explicit CnsLayoutDlgC(ConstructionDataT* data);
    ~CnsLayoutDlgC() override;
    CnsLayoutDlgC(const CnsLayoutDlgC&) = delete;
    CnsLayoutDlgC& operator=(const CnsLayoutDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    bool isMeasured() const { return m_measured != 0; }
    bool isSearchPending() const { return m_searchPending != 0; }
    SetOutPositionAdgC& getGraphic() const { return *m_graphic; }
    PointNoAdgC& getPointIdField() const { return *m_idField; }

private:
    void refreshAfterMeasurement() override;
    void measure() override;
    void measureAndRecord(CommandC*& command) override;
    void record();
    void takeSearchResult();
    // A layout input or the id edited: the id looked up, the differences
    // anew, the next free id when typed values no longer are a job point's.
    void afterEdit(CommandC*& command, bool idEdited);
    std::int32_t currentMode() const { return m_measured != 0 ? 0 : 1; }

    ConstructionDataT* m_data;
    std::uint8_t m_measured;
    std::uint8_t m_searchPending;
    double m_inputCopy[3];
    FixStringT m_idCopy;
    UserCmdC m_command;
    PointNoAdgC* m_idField;
    DistanceAdgC* m_reflectorField;
    DistanceAdgC* m_alongField;
    DistanceAdgC* m_offsetField;
    DistanceAdgC* m_heightField;
    SetOutPositionAdgC* m_graphic;
    SoftkeysAdgC* m_softkeys;
};
