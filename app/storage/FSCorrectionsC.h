#pragma once
#include "app/storage/FSFieldbookItemC.h"

// The atmospheric and geometric corrections in force (item type 9); the
// measurements recorded after it link to it. It stores the values it is
// given: the recorder hands in a defined relative humidity.
class FSCorrectionsC : public FSFieldbookItemC
{
public:
    FSCorrectionsC();
    ~FSCorrectionsC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    double getAtmosphericPpm() const { return m_atmosphericPpm; }
    void setAtmosphericPpm(double v) { set(m_atmosphericPpm, v); }
    double getPressureHeight() const { return m_pressureHeight; }
    void setPressureHeight(double v) { set(m_pressureHeight, v); }
    double getDryTemperature() const { return m_dryTemperature; }
    void setDryTemperature(double v) { set(m_dryTemperature, v); }
    double getPressure() const { return m_pressure; }
    void setPressure(double v) { set(m_pressure, v); }
    double getReductionHeight() const { return m_reductionHeight; }
    void setReductionHeight(double v) { set(m_reductionHeight, v); }
    double getOffsetCentralMeridian() const { return m_offsetCentralMeridian; }
    void setOffsetCentralMeridian(double v) { set(m_offsetCentralMeridian, v); }
    double getScaleFactorCentralMeridian() const { return m_scaleFactorCentralMeridian; }
    void setScaleFactorCentralMeridian(double v) { set(m_scaleFactorCentralMeridian, v); }
    double getProjectionPpm() const { return m_projectionPpm; }
    void setProjectionPpm(double v) { set(m_projectionPpm, v); }
    double getIndividualPpm() const { return m_individualPpm; }
    void setIndividualPpm(double v) { set(m_individualPpm, v); }
    double getHeightReductionPpm() const { return m_heightReductionPpm; }
    void setHeightReductionPpm(double v) { set(m_heightReductionPpm, v); }
    double getRefractionCoefficient() const { return m_refractionCoefficient; }
    void setRefractionCoefficient(double v) { set(m_refractionCoefficient, v); }
    double getRelativeHumidity() const { return m_relativeHumidity; }
    void setRelativeHumidity(double v) { set(m_relativeHumidity, v); }

private:
    bool fields(FSFieldListC& fields);
    void set(double& field, double value)
    {
        field = value;
        clearSaved();
    }

    double m_atmosphericPpm = 0.0;
    double m_pressureHeight = 0.0;
    double m_dryTemperature = 0.0;
    double m_pressure = 0.0;
    double m_reductionHeight = 0.0;
    double m_offsetCentralMeridian = 0.0;
    double m_scaleFactorCentralMeridian = 0.0;
    double m_projectionPpm = 0.0;
    double m_individualPpm = 0.0;
    double m_heightReductionPpm = 0.0;
    double m_refractionCoefficient = 0.0;
    double m_relativeHumidity = 0.0;
};
