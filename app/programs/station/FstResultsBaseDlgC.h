#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"

class KeyEvtC;
class SoftkeysAdgC;
struct FreeStationDataT;

// What the results, deviation, tolerance-exceeded, residuals and store
// dialogs of the free station share: the data record, a prototype command
// (dialog value -1) that leaves with the value of the pressed softkey or
// key, the softkey bar, the count texts, and keys 23 to 27 refused with the
// alarm beep.
class FstResultsBaseDlgC : public UserDialogAdgC
{
public:
    struct SoftkeyValueT
    {
        std::int16_t softkey;
        std::int32_t value;
    };

    FstResultsBaseDlgC(std::int16_t dialogId, FreeStationDataT& data, std::int16_t softkeyBar);
    ~FstResultsBaseDlgC() override;
    FstResultsBaseDlgC(const FstResultsBaseDlgC&) = delete;
    FstResultsBaseDlgC& operator=(const FstResultsBaseDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }
    FreeStationDataT& getData() const { return m_data; }

protected:
    // The softkeys in bar order with the values they leave with (the value
    // kept: the dialog acts itself, see onSoftkey).
    void addSoftkeys(const SoftkeyValueT* keys, int count);
    // The dialog's own keys after its fields; command is still null.
    virtual void onKey(const KeyEvtC& key, CommandC*& command);
    // A softkey without a fixed value; the default leaves nothing.
    virtual void onSoftkey(std::int16_t softkey, CommandC*& command);
    virtual void refreshTexts();
    // A copy of the prototype aimed at the dialog, leaving with the value.
    CommandC* makeValueCommand(std::int32_t value);
    void leaveWith(std::int32_t value, CommandC*& command);
    // The named targets of the set, "%d", and the always-0 count.
    void formatCounts(FixStringT& targets, FixStringT& zero) const;

    static constexpr std::int32_t KEEP = -2;

private:
    FreeStationDataT& m_data;
    UserDlgCmdC m_prototype;
    SoftkeysAdgC* m_softkeys;
    SoftkeyValueT m_values[8];
    int m_valueCount;
    bool m_guard;
};
