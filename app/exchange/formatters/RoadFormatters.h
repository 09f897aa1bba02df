#pragma once

class FSR2dChainEnterC;
class FSR2dMerEnterC;
class FSR2dStakeEnterC;
class FSR2dStakeResultC;
class FSR2dCurveEnterC;
class FSR2dSpiralEnterC;
class FSR2dCenterPointC;
class FSR2dCenterPointResultC;
class FSR3dEnterC;
class FSR3dStakeCheckResultC;
class FSR3dSlopeResultC;
class FSR3dCenterPointC;
class FSR3dCenterPointResultC;

// The formatters of the road 2D and road 3D records (FieldTable.h). The
// road 3D records publish texts made from their codes: the slope direction
// (584), the side of the road (592) and the kind of stake-out (593).

short formatR2dChainEnter(const FSR2dChainEnterC* entry, bool gsiMode);
short formatR2dMerEnter(const FSR2dMerEnterC* entry, bool gsiMode);
short formatR2dStakeEnter(const FSR2dStakeEnterC* entry, bool gsiMode);
short formatR2dStakeResult(const FSR2dStakeResultC* result, bool gsiMode);
// 1276 with the angle's GSI unit; the spiral entry writes it as a distance.
short formatR2dCurveEnter(const FSR2dCurveEnterC* entry, bool gsiMode);
short formatR2dSpiralEnter(const FSR2dSpiralEnterC* entry, bool gsiMode);
short formatR2dCenterPoint(const FSR2dCenterPointC* point, bool gsiMode);
short formatR2dCenterPointResult(const FSR2dCenterPointResultC* result, bool gsiMode);
short formatR3dEnter(const FSR3dEnterC* entry, bool gsiMode);
short formatR3dStakeCheckResult(const FSR3dStakeCheckResultC* result, bool gsiMode);
short formatR3dSlopeResult(const FSR3dSlopeResultC* result, bool gsiMode);
short formatR3dCenterPoint(const FSR3dCenterPointC* point, bool gsiMode);
short formatR3dCenterPointResult(const FSR3dCenterPointResultC* result, bool gsiMode);
