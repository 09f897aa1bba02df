#pragma once

// The result of an orientation: the target it was taken on, the orientation
// and two flags. The instrument's (ZebOrientationResultAdapterC) lives in the
// system values.
class OrientationResultIC
{
public:
    virtual const char* getTargetPointId() const = 0;
    virtual double getOrientation() const = 0;
    virtual double getSecondResultValue() const = 0;
    virtual bool getFirstFlag() const = 0;
    virtual bool getSecondFlag() const = 0;
    virtual short setTargetPointId(const char* text) = 0;
    virtual short setOrientation(double value) = 0;
    virtual short setSecondResultValue(double value) = 0;
    virtual short setFirstFlag(bool on) = 0;
    virtual short setSecondFlag(bool on) = 0;
    virtual void assign(const OrientationResultIC& other);
    // The second result value is not compared.
    virtual bool equals(const OrientationResultIC& other) const;
    virtual bool isValid() const;
    virtual bool hasValidId() const;
    virtual ~OrientationResultIC() = default;

protected:
    OrientationResultIC() = default;
    OrientationResultIC(const OrientationResultIC&) = default;
    OrientationResultIC& operator=(const OrientationResultIC&) = default;
};
