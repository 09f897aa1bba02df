#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSRefPlaneResultC.h"

// A result of the reference plane: three distances against the plane and the
// point's coordinates (item type 98) in the data manager (dialog 15090),
// read-only.
class DamRefPlaneResultC : public DamViewerT<FSRefPlaneResultC, DamRefPlaneResultC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 15090;
    static constexpr TEXT_ID TITLE_TEXT = 7976;

    explicit DamRefPlaneResultC(DamApplC& application);

protected:
    void fill(FSRefPlaneResultC& record) override;
};
