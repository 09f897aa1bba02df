#pragma once
#include "app/framework/UserDialogAdgC.h"

class AngleAdgC;
class HgtApplC;

// The face dialog (5095): waits for the telescope to be turned to the other
// face, showing Hz; once the face differs, a target dialog showing the
// stored target replaces it.
class HgtFaceDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 5095;
    static constexpr std::int16_t HZ_FIELD = 5096;

    explicit HgtFaceDlgC(HgtApplC& application);
    ~HgtFaceDlgC() override;
    HgtFaceDlgC(const HgtFaceDlgC&) = delete;
    HgtFaceDlgC& operator=(const HgtFaceDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    void onMeasurementEvent(CommandC*& command);

private:
    HgtApplC& m_app;
    double m_hz;
    AngleAdgC* m_hzField;
};
