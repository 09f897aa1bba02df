#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/programs/SetupFirstApplC.h"
#include "app/programs/cogo/ProDataC.h"

class DialogAdgC;

// The point projection (program 320): after the program set-up its menu
// (22010), a base line of two points (22020, 22030) or the last one kept,
// the point to project (22050), its results (22070, 22080) and the
// stake-out of the foot point (22090). Keeps its dialog parked while another
// application (point search, EDM settings, function-key menu) runs above it
// and takes a point the search found when it starts again.
class ProApplC : public SetupFirstApplC
{
public:
    static constexpr TEXT_ID TITLE_TEXT = 521;

    ProApplC();
    ~ProApplC() override;
    ProApplC(const ProApplC&) = delete;
    ProApplC& operator=(const ProApplC&) = delete;

    ProDataC& getData() { return m_data; }
    // The current application as the projection, null when it is another.
    static ProApplC* current();
    // The point a finished search found into the parked dialog (see the
    // source); public for the tests.
    void takePickedPoint();

protected:
    DialogAdgC* createFirstDialog() override;
    void resumeParked() override;

private:
    // The picked point into the data as kind; true when it was taken (else
    // its box shown).
    bool takeInput(std::int32_t kind, const FixStringT& id, double east, double north, double height,
                   bool relative, const FSRecordRefT& station);

    ProDataC m_data;
};
