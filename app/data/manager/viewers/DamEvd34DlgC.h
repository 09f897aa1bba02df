#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSMeasurementC.h"

// The measurement record (item type 10) in the data manager (dialog 7280):
// point id, angles, distances, coordinates and the EDM settings in force;
// its softkeys delete the measurement (with its code) and edit its point id
// and target height.
class DamEvd34DlgC : public DamViewerT<FSMeasurementC, DamEvd34DlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 7280;
    static constexpr std::int16_t SOFTKEY_DELETE = 7300;
    static constexpr std::int16_t SOFTKEY_EDIT = 7305;
    static constexpr TEXT_ID MEASUREMENT_TITLE = 7883;
    static constexpr TEXT_ID COMPUTED_TITLE = 7884;
    // Members of the lines: texts, then doubles.
    enum TextT
    {
        TEXT_TITLE,
        TEXT_POINT_ID,
        TEXT_EDM_TARGET,
        TEXT_EDM_MODE,
        TEXT_PRISM,
        TEXT_CONSTANT
    };
    enum ValueT
    {
        VALUE_HZ,
        VALUE_V,
        VALUE_TARGET_HEIGHT,
        VALUE_SLOPE_DISTANCE,
        VALUE_HORIZONTAL_DISTANCE,
        VALUE_HEIGHT_DIFFERENCE,
        VALUE_EASTING,
        VALUE_NORTHING,
        VALUE_HEIGHT
    };

    explicit DamEvd34DlgC(DamApplC& application);

    void filterCommand(CommandC*& command) override;
    void deleteMeasurement(CommandC*& command);
    void editMeasurement(CommandC*& command);

protected:
    void fill(FSMeasurementC& record) override;
};
