#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class DistanceAdgC;
class SoftkeysAdgC;
struct ConstructionDataT;

// The line shift (9660): offset, along and height of the base line's
// parallel shift, always from the unshifted line. Zero clears the three,
// the sign key turns each value that has one, apply shifts the line and
// answers the step before (layout or as-built check).
class CnsShiftLineDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 9660;
    static constexpr std::int16_t SHIFT_OFFSET = 9661;
    static constexpr std::int16_t SHIFT_ALONG = 9662;
    static constexpr std::int16_t SHIFT_HEIGHT = 9663;
    static constexpr std::int16_t SOFTKEY_BAR = 9664;
    static constexpr std::int16_t KEY_ZERO = 9665;
    static constexpr std::int16_t KEY_NEGATE = 9666;
    static constexpr std::int16_t KEY_APPLY = 9667;

    explicit CnsShiftLineDlgC(ConstructionDataT* data);
    ~CnsShiftLineDlgC() override;
    CnsShiftLineDlgC(const CnsShiftLineDlgC&) = delete;
    CnsShiftLineDlgC& operator=(const CnsShiftLineDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

private:
    ConstructionDataT* m_data;
    UserCmdC m_command;
    DistanceAdgC* m_offsetField;
    DistanceAdgC* m_alongField;
    DistanceAdgC* m_heightField;
    SoftkeysAdgC* m_softkeys;
};
