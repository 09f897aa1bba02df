#pragma once
#include <cstddef>
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/iproad/RodBrowserDlgC.h"

class DistanceAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The lists of points recorded under a packed road id (the stake results,
// the cross-section points): the counter, the chainage and offset unpacked
// from the id, the height and the label, and the softkeys back, delete and
// delete all. The dialogs add what their records hold besides.
class RodPointListDlgC : public RodBrowserDlgC
{
public:
    // The ids of one list's layout.
    struct IdsT
    {
        std::int16_t dialog;
        std::int16_t counter;
        std::int16_t chainageList;
        std::int16_t offset;
        std::int16_t height;
        std::int16_t text;
        std::int16_t softkeyBar;
        std::int16_t backSoftkey;
        std::int16_t deleteSoftkey;
        std::int16_t deleteAllSoftkey;
    };

    ~RodPointListDlgC() override;
    RodPointListDlgC(const RodPointListDlgC&) = delete;
    RodPointListDlgC& operator=(const RodPointListDlgC&) = delete;

    FixStringT m_text;
    double m_offset;
    double m_height;

protected:
    RodPointListDlgC(const IdsT& ids, FSIpRoadIteratorC& records, std::uint8_t itemType, std::size_t counterLimit);

    // The chainage (the shown name) and the offset from the record's id.
    void showPointId(const char* pointId);
    void clearShown() override;
    SelectionListAdgC* list() const override { return m_list; }
    void onCommand(CommandC*& command) override;
    bool areAdgetsUsable() const override;

private:
    IdsT m_ids;
    UserDlgCmdC m_command;
    StringAdgC* m_counterField;
    SelectionListAdgC* m_list;
    DistanceAdgC* m_offsetField;
    DistanceAdgC* m_heightField;
    StringAdgC* m_textField;
    SoftkeysAdgC* m_softkeys;
};
