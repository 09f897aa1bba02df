/*
 * Declares the dialog that measures points and compares them with the base line. The work data is
 * shared with the caller through a pointer, the display fields are owned, and one user command
 * serves all senders, which filterCommand tells apart by target.
 */
#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/programs/reference/construction/CnsDialogSupport.h"

class ConstructionAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
struct ConstructionDataT;

// The as-built check (9640): each measured point's along, offset and
// height difference against the base line, shown beside the station in the
// construction view; recording advances the point id.
class CnsAsBuiltCheckDlgC : public CnsMeasuringDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 9640;
    static constexpr std::int16_t POINT_ID = 9641;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 9642;
    static constexpr std::int16_t ALONG = 9643;
    static constexpr std::int16_t OFFSET = 9644;
    static constexpr std::int16_t HEIGHT_DIFFERENCE = 9645;
    static constexpr std::int16_t VIEW = 9646;
    static constexpr std::int16_t SOFTKEY_BAR = 9647;
    // The six softkey ids must stay consecutive from KEY_LAYOUT to KEY_EDM, as the constructor
    // adds them in a loop.
    static constexpr std::int16_t KEY_LAYOUT = 9648;
    static constexpr std::int16_t KEY_MEASURE_RECORD = 9649;
    static constexpr std::int16_t KEY_MEASURE = 9650;
    static constexpr std::int16_t KEY_RECORD = 9651;
    static constexpr std::int16_t KEY_SHIFT = 9652;
    static constexpr std::int16_t KEY_EDM = 9653;

    explicit CnsAsBuiltCheckDlgC(ConstructionDataT* data);
    ~CnsAsBuiltCheckDlgC() override;
    CnsAsBuiltCheckDlgC(const CnsAsBuiltCheckDlgC&) = delete;
    CnsAsBuiltCheckDlgC& operator=(const CnsAsBuiltCheckDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    bool isMeasured() const { return m_measured != 0; }

private:
    void refreshAfterMeasurement() override;
    void measure() override;
    void measureAndRecord(CommandC*& command) override;
    void recordIfUsable();

    // Not owned and used without a null check; it must outlive the dialog.
    ConstructionDataT* m_data;
    // 1 after a distance measurement that succeeded, otherwise 0.
    std::uint8_t m_measured;
    // Attached to the id field, the reflector field and the softkeys; as a member it is destroyed
    // after them.
    UserCmdC m_command;
    PointNoAdgC* m_idField;
    DistanceAdgC* m_reflectorField;
    DistanceAdgC* m_alongField;
    DistanceAdgC* m_offsetField;
    DistanceAdgC* m_heightField;
    ConstructionAdgC* m_view;
    SoftkeysAdgC* m_softkeys;
};
