/*
 * Gives the survey dialogs their common base: a derived dialog passes its dialog id to the
 * constructor, and the adget ids are reached by adding offsets to that id. The numeric values sit
 * in one array indexed by offset, so the numbering of the enum is also the memory layout of the
 * values. Events enter through handleEvent or onEvent and end in the same virtual onEvent.
 * Commands travel as a reference to a pointer, so a handler can replace the caller's command.
 */
#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/services/CodingDlgC.h"

class AngleAdgC;
class DistanceAdgC;
class LeafEdAdgC;
class PointNoAdgC;
class StringAdgC;
class TacApplC;
class ApplicationC;

// The survey measurement dialog: measures, records into the current job
// with the dialog's point id and code, and shows angles, distances and
// coordinates of the point. A coding dialog (code line, quick code and
// attributes from the coding base); its own adgets sit at the dialog id
// plus the offsets below, the softkeys at the ids of their labels.
class TacBaseDlgC : public CodingDlgC
{
public:
    // Offsets of the adgets from the dialog id.
    enum OffsetT : std::int16_t
    {
        // Lies just below HZ and has no numeric slot: getValue with this offset would compute
        // index -1.
        POINT_ID = 29,
        // First slot of the value array. The offsets from here to REFLECTOR_HEIGHT must stay
        // consecutive, because a slot is found by subtracting HZ; renumbering one moves its value
        // to another slot.
        HZ = 30,
        V = 31,
        SLOPE_MEASURED = 32,
        SLOPE_CURRENT = 33,
        SLOPE_KEPT = 34,
        HORIZONTAL_MEASURED = 35,
        HORIZONTAL_KEPT = 36,
        HEIGHT_DIFF_MEASURED = 37,
        HEIGHT_DIFF_CURRENT = 38,
        HEIGHT_DIFF_KEPT = 39,
        EASTING_CURRENT = 40,
        NORTHING_CURRENT = 41,
        HEIGHT_CURRENT = 42,
        EASTING_MEASURED = 43,
        NORTHING_MEASURED = 44,
        HEIGHT_MEASURED = 45,
        EASTING_KEPT = 46,
        NORTHING_KEPT = 47,
        HEIGHT_KEPT = 48,
        REFLECTOR_HEIGHT = 49,
        // From here on the offsets lie past the value array: 50 - 30 = 20, while the last slot is
        // 19.
        PRISM_TYPE = 50,
        PRISM_CONSTANT = 51,
        PPM = 52,
        SEQUENCE_LABEL = 61,
        // Softkeys.
        KEY_ALL = 53,
        KEY_REC = 54,
        KEY_REC_500 = 63,
        KEY_DIST = 55,
        KEY_TARGET = 56,
        KEY_EDM = 57,
        KEY_HZ0 = 58,
        KEY_OFFSET = 59,
        KEY_SEQUENCE = 60,
        // The one offset outside 29 to 66; in dialog 2600 it gives id 2612.
        KEY_QUICK_CODE = 12,
        KEY_DATA = 62,
        KEY_STATION = 64,
        KEY_HZ_DIRECTION = 65,
        KEY_SET_HZ = 66,
    };
    static constexpr TEXT_ID RUNNING_LABEL = 154;
    static constexpr TEXT_ID INDIVIDUAL_LABEL = 155;
    static constexpr std::int16_t HZ_RIGHT_OPTION = 206;
    static constexpr std::int16_t HZ_LEFT_OPTION = 207;
    // recordOnly's repeat count, and under debug flag 64.
    static constexpr int REPEAT_RECORDS = 500;
    static constexpr int REPEAT_RECORDS_DEBUG = 10000;

    TacBaseDlgC(std::int16_t dialogId, ApplicationC* application);
    ~TacBaseDlgC() override;
    // A copy would hold the same adget pointers as the original.
    TacBaseDlgC(const TacBaseDlgC&) = delete;
    TacBaseDlgC& operator=(const TacBaseDlgC&) = delete;

    // The call is virtual, so an onEvent override in a derived dialog is reached from here too.
    void handleEvent(EventC* event, CommandC*& command) override { onEvent(event, command); }
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;
    void onEvent(EventC* event, CommandC*& command) override;

    void measureAndRecord(CommandC*& command);
    void measureOnly();
    void recordOnly(CommandC*& command, bool repeat);
    void refresh();
    void refreshMeasuredValues(bool reload);
    void refreshAngleValues();
    void togglePointIdSequence();
    void setHzZero();
    void toggleHzDirection();

    TacApplC* getApplication() const { return m_application; }
    std::int16_t getDialogBase() const { return m_base; }
    // The value bound to the adget at the offset (HZ to REFLECTOR_HEIGHT).
    double getValue(std::int16_t offset) const { return m_values[offset - HZ]; }
    // Hands out the dialog's own text, so a caller changes the id in place.
    FixStringT& getPointId() { return m_pointId; }
    const FixStringT& getSequenceLabel() const { return m_sequenceLabel; }
    const FixStringT& getPrismTypeText() const { return m_prismType; }
    const FixStringT& getPrismConstantText() const { return m_prismConstant; }
    const FixStringT& getPpmText() const { return m_ppm; }
    // Dereferences the stored pointer, so the field must exist before this is called.
    PointNoAdgC& getPointIdField() const { return *m_pointIdField; }
    DistanceAdgC& getReflectorHeightField() const { return *m_reflectorHeightField; }

protected:
    void onKey(EventC* event, CommandC*& command);
    void onCommandOwn(CommandC*& command);
    void onSoftkey(CommandC*& command);
    void onMeasurementEvent(CommandC*& command);
    void onPoolDataEvent(EventC* event, CommandC*& command);

private:
    // Both ends count, hence the plus one: 49 - 30 + 1 = 20 slots, indices 0 to 19.
    static constexpr int VALUES = REFLECTOR_HEIGHT - HZ + 1;

    // Writable counterpart of getValue, with the same range of offsets: SLOPE_MEASURED is slot 32
    // - 30 = 2.
    double& value(std::int16_t offset) { return m_values[offset - HZ]; }
    // The sum is formed as int and narrowed again, so dialog id plus offset must stay within
    // 32767; 2600 + HZ gives 2630.
    std::int16_t id(std::int16_t offset) const { return static_cast<std::int16_t>(m_base + offset); }
    void setSequence(std::int32_t sequence);
    void refreshPrismTexts();
    void startApplication(ApplicationC* application, TEXT_ID entryName, CommandC*& command);
    void openDialog(DialogAdgC* dialog, CommandC*& command);
    void afterRecording();
    bool recordsToSerial();

    TacApplC* m_application;
    std::int16_t m_base;
    UserCmdC m_command;
    FixStringT m_pointId;
    FixStringT m_prismType;
    FixStringT m_prismConstant;
    FixStringT m_ppm;
    FixStringT m_sequenceLabel;
    double m_values[VALUES];
    PointNoAdgC* m_pointIdField;
    // Sized like m_values, so both arrays cover the same range of offsets.
    LeafEdAdgC* m_valueFields[VALUES];
    DistanceAdgC* m_reflectorHeightField;
    StringAdgC* m_textFields[4];
};
