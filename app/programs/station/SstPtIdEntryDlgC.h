#pragma once
#include <cstdint>

#include "app/framework/DlgCmdC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"

class PointLookupC;
class PointNoAdgC;
class SoftkeysAdgC;

// Set station: the station point id (3000). Every softkey starts the point
// search on the program's lookup; the program takes the found point when it
// is started again.
class SstPtIdEntryDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 3000;
    static constexpr std::int16_t POINT_ID_FIELD = 3001;
    static constexpr std::int16_t SOFTKEY_BAR = 3002;
    static constexpr std::int16_t KEY_FIND = 3003;
    static constexpr std::int16_t KEY_LIST = 3004;
    static constexpr std::int16_t KEY_PICK = 3005;

    SstPtIdEntryDlgC(const FixStringT& pointId, std::uint8_t applicationCode, PointLookupC* lookup);
    ~SstPtIdEntryDlgC() override;
    SstPtIdEntryDlgC(const SstPtIdEntryDlgC&) = delete;
    SstPtIdEntryDlgC& operator=(const SstPtIdEntryDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // The search of the softkey: the command becomes its start.
    void startSearch(std::int16_t softkey, CommandC*& command);

    const FixStringT& getPointId() const { return m_pointId; }
    FixStringT& pointId() { return m_pointId; }
    const FixStringT& getLastUsableId() const { return m_lastUsableId; }
    std::int32_t getSearchKind() const { return m_searchKind; }
    bool isSearchStarted() const { return m_searchStarted != 0; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }

private:
    FixStringT m_pointId;
    FixStringT m_lastUsableId;
    PointLookupC* m_lookup;
    std::uint8_t m_applicationCode;
    std::int32_t m_searchKind;
    std::uint8_t m_searchStarted;
    DlgCmdC m_closeCommand;
    PointNoAdgC* m_pointIdField;
    SoftkeysAdgC* m_softkeys;
};
