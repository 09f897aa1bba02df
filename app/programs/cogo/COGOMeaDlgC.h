#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/programs/MeasPointBaseDlgC.h"
#include "app/services/MeasureReadingT.h"

class COGOApplC;

// Measures one input point of a COGO task (layout 11048, shared with the
// plane method's measurement): pushed by an input dialog over itself for the
// application's m_searchField, it measures, records like the survey and has
// the application take the measured target into that point, then closes.
class COGOMeaDlgC : public MeasPointBaseDlgC
{
public:
    static constexpr std::int16_t KEY_ALL = 11064;
    static constexpr std::int16_t KEY_EDM = 11065;
    static constexpr std::int16_t KEY_ACCEPT = 11066;
    static constexpr std::int16_t KEY_DIST = 11067;
    static constexpr std::int16_t KEY_REC = 11068;
    static constexpr unsigned short TITLE_TEXT = 10432;
    // The function-key menu: no distance is cleared when opened over it.
    static constexpr std::int16_t FNC_DIALOG = 4000;

    explicit COGOMeaDlgC(COGOApplC* application);
    ~COGOMeaDlgC() override;
    COGOMeaDlgC(const COGOMeaDlgC&) = delete;
    COGOMeaDlgC& operator=(const COGOMeaDlgC&) = delete;

    void activate() override;
    void deactivate() override {}

    const MeasureReadingT& getReading() const { return m_reading; }

private:
    void fillFields();
    // Key 25 and softkey 11067.
    void measure(CommandC*& command) override;
    // Key 26 and softkey 11064.
    void measureRecordTake(CommandC*& command) override;
    // Softkey 11066 (accept).
    void take(CommandC*& command) override;
    // Softkey 11068.
    void recordTake(CommandC*& command) override;
    // Escape: the input dialog keeps its focus.
    void markNothingTaken() override;
    // The measured target into m_searchField's point under the id given:
    // closes the dialog, or a no-operation when the point was refused.
    void takePoint(const FixStringT& id, CommandC*& command);

    COGOApplC* m_app;
};
