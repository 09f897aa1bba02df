#pragma once
#include <cstddef>
#include <cstdint>

// What one message box is built from: its layout, its softkey bar and the
// label text ids of up to four softkeys (2: none; the first answers 1, the
// second 0, the third 2, the fourth 3), the period of its own timer (0:
// none), the beep sounded while it is built and the adget ids of its text
// fields (2: none). The box classes hold nothing else of their own unless
// they behave differently.
struct MsgBoxRowT
{
    static constexpr int SOFTKEYS = 4;
    static constexpr int FIELDS = 5;
    static constexpr std::int16_t NONE = 2;

    enum BeepT : std::uint8_t
    {
        BEEP_NONE,
        BEEP_NORMAL,
        BEEP_ALARM,
        BEEP_LONG,
    };

    std::int16_t boxId;
    std::int16_t bar;
    std::int16_t softkeys[SOFTKEYS];
    std::int32_t timerMs;
    BeepT beep;
    std::int16_t fields[FIELDS];
};

// What a box missing from its table is built from: no layout, so its run
// ends at once with the answer -1.
inline constexpr MsgBoxRowT MSG_BOX_MISSING{MsgBoxRowT::NONE, MsgBoxRowT::NONE, {2, 2, 2, 2}, 0,
                                             MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}};

// A family's table in box-id order; find answers null for a box it lacks.
struct MsgBoxTableT
{
    const MsgBoxRowT* rows;
    std::size_t count;

    const MsgBoxRowT* find(std::int16_t boxId) const
    {
        for (std::size_t i = 0; i < count; ++i)
            if (rows[i].boxId == boxId)
                return &rows[i];
        return nullptr;
    }
    const MsgBoxRowT& get(std::int16_t boxId) const
    {
        const MsgBoxRowT* row = find(boxId);
        return row != nullptr ? *row : MSG_BOX_MISSING;
    }
};
