#pragma once
#include <cstddef>
#include <cstdint>

class DamApplC;
class DamEvd3XDlgC;

// Which viewer shows a record of an item type: one row per viewer class with
// its item types, its dialog id and its creator. A row whose viewer is not
// built in yet has no creator: its records count as having no viewer and
// the walk passes over them.
struct DamViewerRowT
{
    using CreatorT = DamEvd3XDlgC* (*)(DamApplC& application);

    std::uint8_t types[12];
    std::size_t typeCount;
    std::int16_t dialogId;
    CreatorT create;
};

// The row of the item type, or null for a type without a viewer.
const DamViewerRowT* findDamViewer(std::uint8_t itemType);
// Every row, for the tests.
const DamViewerRowT* damViewerRows(std::size_t& count);
