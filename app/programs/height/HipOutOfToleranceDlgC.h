/*
 * Declares the dialog that puts a spacing outside the tolerance before the user. It keeps a
 * reference to the application, from which the difference comes, and answers through commands
 * rather than by changing the result itself.
 */
#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class DistanceAdgC;
class HiddenPointApplC;
class SoftkeysAdgC;

// The measured spacing of the reflectors differs from the rod's by more
// than the tolerance (3242): accept the tip anyway or measure again.
class HipOutOfToleranceDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 3242;
    static constexpr std::int16_t TOLERANCE = 3243;
    static constexpr std::int16_t DIFFERENCE = 3244;
    static constexpr std::int16_t SOFTKEY_BAR = 3245;
    static constexpr std::int16_t KEY_ACCEPT = 3246;
    static constexpr std::int16_t KEY_REJECT = 3247;

    explicit HipOutOfToleranceDlgC(HiddenPointApplC& application);
    ~HipOutOfToleranceDlgC() override;
    HipOutOfToleranceDlgC(const HipOutOfToleranceDlgC&) = delete;
    HipOutOfToleranceDlgC& operator=(const HipOutOfToleranceDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    double getTolerance() const { return m_tolerance; }
    double getDifference() const { return m_difference; }

private:
    // Held by reference, so the application must outlive the dialog.
    HiddenPointApplC& m_app;
    UserCmdC m_command;
    // Both values are INVALID_DOUBLE until the first activate, which reads them anew each time.
    double m_tolerance;
    double m_difference;
    // The three adgets are created in the constructor and owned by the dialog, hence the deleted
    // copy operations.
    DistanceAdgC* m_toleranceField;
    DistanceAdgC* m_differenceField;
    SoftkeysAdgC* m_softkeys;
};
