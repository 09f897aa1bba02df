#pragma once
#include <cstdint>

class FSMeasurementC;
class MeasMdlC;

// The measurement controller of the station-setup programs: triggers
// measurements, reads their results from the system values into the model
// and fills measurement records from it. Its operations call each other
// through the virtual slots.
class MeasCtrlC
{
public:
    explicit MeasCtrlC(MeasMdlC* model) : m_model(model) {}
    virtual ~MeasCtrlC() = default;
    MeasCtrlC(const MeasCtrlC&) = delete;
    MeasCtrlC& operator=(const MeasCtrlC&) = delete;

    virtual bool measureAngles();
    // Measures a distance (the common services' distance measurement) and
    // reads the distances with keeping; true when both succeeded.
    virtual bool measureDistance();
    virtual bool measureAll();
    // A distance only when the EDM sees enough signal, else a refresh.
    virtual bool measureIfSignal();
    virtual void refresh(bool keep);
    // Nothing without a record.
    virtual void fillMeasurement(FSMeasurementC* record);
    virtual bool readAngles(bool keep);
    virtual bool readDistances(bool keep);
    virtual void readStates();
    virtual void readReflectorHeight();
    // Writes the value, or the model's reflector height when none is given,
    // to system value 87; the model holds INVALID_DOUBLE after a failed write.
    virtual bool setReflectorHeight(const double* value);

    // The model's distances as "no value", as after a distance that
    // belongs to another target.
    void forgetDistances();

    bool hasValidModel() const;
    MeasMdlC* getModel() const { return m_model; }

private:
    MeasMdlC* m_model;
};

// Whether the EDM receives enough signal to measure a distance in its
// current mode (status 161).
bool isSignalSufficient();

// The library's two global objects, built by its static initialisation
// (the model first) and living as long as the library.
MeasMdlC& getMeasMdl();
MeasCtrlC& getMeasCtrl();
