#pragma once
#include <cstdint>
#include <vector>

#include "app/framework/ApplCmdC.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class AdgetC;
class DistanceAdgC;
class RemoteStakeoutApplC;
class StakeoutCalcC;

// What the two stake-out dialogs of the remote stake-out share: the design
// values read from the temporary pool at activation and on the requests the
// dialog takes, the measure keys (the record key sends the measurement to
// the computer), the recompute on measurement events and the reflector
// height written to system value 87. The two differ in the design values
// they read and in how they compute.
class RsoStakeoutDlgC : public UserDialogAdgC
{
public:
    RsoStakeoutDlgC(std::int16_t dialogId, RemoteStakeoutApplC* application, std::uint16_t handledValue);
    ~RsoStakeoutDlgC() override;
    RsoStakeoutDlgC(const RsoStakeoutDlgC&) = delete;
    RsoStakeoutDlgC& operator=(const RsoStakeoutDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    RemoteStakeoutApplC* getApplication() const { return m_appl; }
    DistanceAdgC* getReflectorHeightField() const { return m_reflectorHeightField; }

protected:
    // Reads the design values a request brings; false for a request the
    // dialog does not take (0 at activation: every design value).
    virtual bool readDesign(std::int32_t request) = 0;
    // Brings the calculation up to date and computes the differences.
    virtual void recompute() = 0;
    // The ids of the fields both dialogs bind alike.
    struct CommonIdsT
    {
        std::int16_t pointId;
        std::int16_t reflectorHeight;
        std::int16_t deltaHz;
        std::int16_t ppm;
        std::int16_t prismConstant;
        std::int16_t text;
        std::int16_t softkeys;
        std::int16_t endKey;
    };
    // The point id, the reflector height (its edit's commit answers the
    // handled command), the direction difference, the corrections, the
    // empty text and the softkey bar with the end key.
    void bindCommonFields(const CommonIdsT& ids);
    // Distances and coordinates without a value show their no-value text.
    void bindDistance(std::int16_t id, double* value);
    void bindCoordinate(std::int16_t id, double* value);
    void bindAngle(std::int16_t id, double* value, std::int16_t valueType);

    // The stored value of a temporary value, INVALID_DOUBLE when unreadable.
    static double readTempValue(unsigned short id);

    RemoteStakeoutApplC* m_appl;
    StakeoutCalcC* m_calc;
    UserCmdC m_handledCommand;
    ApplCmdC m_endCommand;

private:
    void onKey(std::int32_t key, CommandC*& command);
    void sendMeasuredPoint();

    bool m_activating;
    DistanceAdgC* m_reflectorHeightField;
    // Every adget of the dialog, owned, in the order bound.
    std::vector<AdgetC*> m_adgets;
};
