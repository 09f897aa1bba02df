/*
 * Declares a browser dialog whose base does the walking through the records, while this class
 * supplies how a record is shown, how the view is emptied and which list is used. The displayed
 * values are members that the fields point to, so they must live as long as the fields do.
 */
#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/iproad/RodBrowserDlgC.h"
#include "app/storage/FSPrincipalPtIteratorC.h"

class CoordinateAdgC;
class RodApplC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The principal points of the job, one at a time (31217): name, element,
// radius and coordinates; from here the entry, the road check and the
// deletion of the shown point.
class RodVHPDlgC : public RodBrowserDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31217;
    static constexpr std::int16_t COUNTER = 31218;
    static constexpr std::int16_t NAME_LIST = 31219;
    static constexpr std::int16_t TYPE = 31220;
    static constexpr std::int16_t RADIUS = 31221;
    static constexpr std::int16_t FIRST = 31222;
    static constexpr std::int16_t SECOND = 31223;
    static constexpr std::int16_t SOFTKEY_BAR = 31224;
    static constexpr std::int16_t ENTRY_SOFTKEY = 31225;
    static constexpr std::int16_t CHECK_SOFTKEY = 31226;
    static constexpr std::int16_t DELETE_SOFTKEY = 31227;
    static constexpr std::int32_t VALUE_ENTRY = 1;
    // The texts of element kinds 0 to 3 must stay consecutive from this id.
    static constexpr TEXT_ID FIRST_KIND_TEXT = 13565;

    explicit RodVHPDlgC(RodApplC* application);
    ~RodVHPDlgC() override;
    RodVHPDlgC(const RodVHPDlgC&) = delete;
    RodVHPDlgC& operator=(const RodVHPDlgC&) = delete;

    FixStringT m_typeText;
    FixStringT m_radiusText;
    // INVALID_DOUBLE stands for no value in both coordinates.
    double m_first;
    double m_second;

protected:
    bool showRecord(const FSRecordRefT& ref) override;
    void clearShown() override;
    SelectionListAdgC* list() const override { return m_list; }
    void onCommand(CommandC*& command) override;
    bool areAdgetsUsable() const override;

private:
    RodApplC* m_application;
    UserDlgCmdC m_command;
    // Handed to the base class in the constructor.
    FSPrincipalPtIteratorC m_points;
    // The fields from here on are created in the constructor and deleted in the destructor; a copy
    // would delete them twice, hence the deleted copy operations.
    StringAdgC* m_counterField;
    SelectionListAdgC* m_list;
    StringAdgC* m_typeField;
    StringAdgC* m_radiusField;
    CoordinateAdgC* m_firstField;
    CoordinateAdgC* m_secondField;
    SoftkeysAdgC* m_softkeys;
};
