/*
 * Declares the dialog that picks an element kind and hands over to the next dialog. Its items and
 * softkeys share m_command, and the handling relies on the order of the ids below.
 */
#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class AutoNumTextAdgC;
class RoadApplC;
class SoftkeysAdgC;

// Road 2D, dialog 16000: the kind of the next element (straight, curve,
// spiral); the start point is taken next.
class RoadSelDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 16000;
    static constexpr std::int16_t FIRST_ITEM = 16001;
    static constexpr std::int16_t SOFTKEY_BAR = 16004;
    // These three ids must stay consecutive: the item index is added to the first, and the element
    // kind is the distance from it.
    static constexpr std::int16_t STRAIGHT_SOFTKEY = 16005;
    static constexpr std::int16_t CURVE_SOFTKEY = 16006;
    static constexpr std::int16_t SPIRAL_SOFTKEY = 16007;

    explicit RoadSelDlgC(RoadApplC* application);
    ~RoadSelDlgC() override;
    RoadSelDlgC(const RoadSelDlgC&) = delete;
    RoadSelDlgC& operator=(const RoadSelDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

private:
    void onKey(EventC* event, CommandC*& command);

    RoadApplC* m_application;
    UserCmdC m_command;
    AutoNumTextAdgC* m_items[3];
    SoftkeysAdgC* m_softkeys;
};
