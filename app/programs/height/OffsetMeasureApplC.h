#pragma once
#include <cstdint>
#include <memory>

#include "app/framework/UserApplicationC.h"

class CylinderOffsetCalcC;
class DialogAdgC;

// The cylinder offset (program code 90), started from the offset entry:
// the measuring dialog takes the tangents and the front distance, the
// results dialog shows and stores the centre. One dialog at a time, by
// kind; the calculation object lives as long as the application.
class OffsetMeasureApplC : public UserApplicationC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 90;
    static constexpr std::int16_t FNC_DIALOG = 4000;
    enum KindT : std::int32_t
    {
        KIND_NONE = 0,
        KIND_MEASURE = 1,
        KIND_RESULTS = 2,
        KIND_FINISHED = 3,
    };

    OffsetMeasureApplC();
    ~OffsetMeasureApplC() override;
    OffsetMeasureApplC(const OffsetMeasureApplC&) = delete;
    OffsetMeasureApplC& operator=(const OffsetMeasureApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;

    void switchTo(std::int32_t kind);
    std::int32_t getKind() const { return m_kind; }
    DialogAdgC* getCurrentDialog() const { return m_current; }
    CylinderOffsetCalcC& getCalc() { return *m_calc; }

private:
    void onEscape(CommandC*& command);

    std::unique_ptr<CylinderOffsetCalcC> m_calc;
    std::int32_t m_kind;
    DialogAdgC* m_current;
};
