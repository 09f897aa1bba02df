#pragma once

// One observation as the instrument holds it: the live angles and the values
// kept with the last distance measurement. INVALID_DOUBLE where missing.
class MeasurementC
{
public:
    MeasurementC();
    virtual ~MeasurementC();
    MeasurementC(const MeasurementC&) = default;
    MeasurementC& operator=(const MeasurementC&) = default;

    virtual double getHz() const { return m_hz; }
    virtual double getV() const { return m_v; }
    virtual double getMeasuredV() const { return m_measuredV; }
    virtual double getSlopeDistance() const { return m_slopeDistance; }
    virtual double getHorizontalDistance() const { return m_horizontalDistance; }
    virtual double getHeightDifference() const { return m_heightDifference; }
    virtual double getReflectorHeight() const { return m_reflectorHeight; }
    virtual void setHz(double value) { m_hz = value; }
    virtual void setV(double value) { m_v = value; }
    virtual void setSlopeDistance(double value) { m_slopeDistance = value; }
    virtual void setHorizontalDistance(double value) { m_horizontalDistance = value; }
    virtual void setHeightDifference(double value) { m_heightDifference = value; }
    virtual void setReflectorHeight(double value) { m_reflectorHeight = value; }

    // Live Hz and V (with retries), the rest from the last distance
    // measurement; a failed read leaves the value missing. False when Hz, V
    // or the reflector height is missing.
    bool read();

private:
    double m_hz;
    double m_v;
    double m_measuredV;
    double m_slopeDistance;
    double m_horizontalDistance;
    double m_heightDifference;
    double m_reflectorHeight;
};
