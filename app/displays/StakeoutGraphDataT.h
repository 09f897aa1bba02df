#pragma once

// The stake-out comparison of the measured reflector position with the point
// to stake out, both seen from the station. The dialog binds its own values
// (not owned); compute derives the six results. All in metres and radians.
class StakeoutGraphDataT
{
public:
    StakeoutGraphDataT();

    // Easting, northing, height of the station, the target and the reflector.
    void bindTriple1(const double* east, const double* north, const double* height);
    void bindTriple2(const double* east, const double* north, const double* height);
    void bindTriple3(const double* east, const double* north, const double* height);
    // The telescope's bearing (optional), the bearing to the target
    // (optional) and the zenith angle.
    void bindSingle1(const double* direction);
    void bindSingle2(const double* direction);
    void bindSingle3(const double* vertical);
    // All twelve pointers null.
    void unbind();

    // Without the station, target, reflector or zenith pointers nothing
    // changes; the offsets keep their values while the distance difference
    // exceeds half a metre (the radial offset is then 1.0).
    void compute();

    double getDirectionDiff() const { return m_directionDiff; }
    double getDistanceDiff() const { return m_distanceDiff; }
    double getLongitudinalOffset() const { return m_longitudinal; }
    double getTransversalOffset() const { return m_transversal; }
    double getHeightDiff() const { return m_heightDiff; }
    double getRadialOffset() const { return m_radial; }

private:
    const double* m_refEast;
    const double* m_refNorth;
    const double* m_refHeight;
    const double* m_targetEast;
    const double* m_targetNorth;
    const double* m_targetHeight;
    const double* m_curEast;
    const double* m_curNorth;
    const double* m_curHeight;
    const double* m_curDirection;
    const double* m_targetDirection;
    const double* m_vertical;
    double m_directionDiff;
    double m_distanceDiff;
    double m_longitudinal;
    double m_transversal;
    double m_heightDiff;
    double m_radial;
};
