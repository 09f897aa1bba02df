#include "app/services/PlaneOffsetCalc.h"

#include <cmath>
#include <initializer_list>

namespace
{
// |w| below this: the three points span no plane.
constexpr double PLANEOFFSETCALC_LIMIT = 0.01;
} // namespace

bool computePlaneOffset(const CoordPointC& p1, const CoordPointC& p2, const CoordPointC& p3, const CoordPointC& p4,
                        CoordPointC& foot, double& distance, CoordPointC& axis, double& test)
{
    foot.setEast(INVALID_DOUBLE);
    foot.setNorth(INVALID_DOUBLE);
    for (const CoordPointC* point : {&p1, &p2, &p3, &p4})
        if (!isValidDouble(point->getEast()) || !isValidDouble(point->getNorth()) ||
            !isValidDouble(point->getHeight()))
            return false;
    const double uE = p2.getEast() - p1.getEast();
    const double uN = p2.getNorth() - p1.getNorth();
    const double uH = p2.getHeight() - p1.getHeight();
    const double vE = p3.getEast() - p1.getEast();
    const double vN = p3.getNorth() - p1.getNorth();
    const double vH = p3.getHeight() - p1.getHeight();
    // n = v x u in the order (E, N, H).
    const double nE = uH * vN - vH * uN;
    const double nN = vH * uE - uH * vE;
    const double nH = vE * uN - uE * vN;
    const double squared = nH * nH + nE * nE + nN * nN;
    const double length = std::sqrt(squared);
    double w = 0.0;
    // Ties go to northing, then easting.
    if (std::fabs(nN) >= std::fabs(nE) && std::fabs(nN) >= std::fabs(nH))
    {
        axis = CoordPointC(/*north*/ 1.0, /*east*/ 0.0, 0.0, 0);
        w = 0.5 * (vE * uH - vH * uE) * (2.0 * nN) * length;
    }
    else if (std::fabs(nE) >= std::fabs(nN) && std::fabs(nE) >= std::fabs(nH))
    {
        axis = CoordPointC(/*north*/ 0.0, /*east*/ 1.0, 0.0, 0);
        w = 0.5 * (uN * vH - vN * uH) * (2.0 * nE) * length;
    }
    else
    {
        axis = CoordPointC(/*north*/ 0.0, /*east*/ 0.0, 1.0, 0);
        w = 0.5 * (uN * vE - vN * uE) * (2.0 * nH) * length;
    }
    test = w;
    if (w > -PLANEOFFSETCALC_LIMIT && w < PLANEOFFSETCALC_LIMIT)
        return false;
    const double dE = p4.getEast() - p1.getEast();
    const double dN = p4.getNorth() - p1.getNorth();
    const double dH = p4.getHeight() - p1.getHeight();
    const double t = -(dH * nH + dE * nE + dN * nN) / squared;
    const double fE = p4.getEast() + t * nE;
    const double fN = p4.getNorth() + t * nN;
    const double fH = p4.getHeight() + t * nH;
    const double rE = p4.getEast() - fE;
    const double rN = p4.getNorth() - fN;
    const double rH = p4.getHeight() - fH;
    foot.setEast(fE);
    foot.setNorth(fN);
    foot.setHeight(fH);
    distance = std::sqrt(rH * rH + rE * rE + rN * rN);
    return true;
}
