#pragma once
#include <cstdint>

#include "app/framework/ApplCmdC.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class RemoteStakeoutApplC;
class SoftkeysAdgC;

// The waiting screen of the remote stake-out (10000): shown until the
// computer sends a design point. Neither quick functions nor the function-
// key menu nor measurements run while waiting.
class RsoReceiveDataDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 10000;
    static constexpr std::int16_t SOFTKEYS = 10001;
    static constexpr std::int16_t KEY_END = 10002;

    explicit RsoReceiveDataDlgC(RemoteStakeoutApplC* application);
    ~RsoReceiveDataDlgC() override;
    RsoReceiveDataDlgC(const RsoReceiveDataDlgC&) = delete;
    RsoReceiveDataDlgC& operator=(const RsoReceiveDataDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

private:
    RemoteStakeoutApplC* m_appl;
    bool m_activating;
    ApplCmdC m_endCommand;
    UserCmdC m_handledCommand;
    SoftkeysAdgC* m_softkeys;
};
