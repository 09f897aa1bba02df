/*
 * Offers the export one formatting function for each of the reference line and reference arc
 * record classes declared here. A function takes its record by const pointer, along with the GSI
 * flag, and hands back a short status. The classes are merely forward-declared, so a caller that
 * creates or loads a record needs that class's own header as well.
 */
#pragma once

class FSRefLineGivenPointC;
class FSRefArcGivenPointC;
class FSRefArcCenterPointC;
class FSRefArcCenterPointResultC;
class FSRefLineShiftC;
class FSRefLineOffsetC;
class FSRefLineResultC;
class FSRefLineTargetPointC;
class FSRefArcRadiusC;
class FSRefArcResultC;
class FSRefArcStkPtC;
class FSRefArcStkArcC;
class FSRefArcStkChordC;
class FSRefArcStkAngleC;

// The formatters of the reference line and reference arc records
// (FieldTable.h). The given and centre points have no code: 670 is empty.

short formatRefLineGivenPoint(const FSRefLineGivenPointC* point, bool gsiMode);
short formatRefArcGivenPoint(const FSRefArcGivenPointC* point, bool gsiMode);
short formatRefArcCenterPoint(const FSRefArcCenterPointC* point, bool gsiMode);
// The differences 639 to 641, no time-stamp row.
short formatRefArcCenterPointResult(const FSRefArcCenterPointResultC* result, bool gsiMode);
short formatRefLineShift(const FSRefLineShiftC* shift, bool gsiMode);
short formatRefLineOffset(const FSRefLineOffsetC* offset, bool gsiMode);
short formatRefLineResult(const FSRefLineResultC* result, bool gsiMode);
short formatRefLineTargetPoint(const FSRefLineTargetPointC* target, bool gsiMode);
short formatRefArcRadius(const FSRefArcRadiusC* radius, bool gsiMode);
short formatRefArcResult(const FSRefArcResultC* result, bool gsiMode);
short formatRefArcStkPt(const FSRefArcStkPtC* stake, bool gsiMode);
// The arc, chord and angle stake-outs share one row mapping, so a change to it reaches all three.
short formatRefArcStkArc(const FSRefArcStkArcC* stake, bool gsiMode);
short formatRefArcStkChord(const FSRefArcStkChordC* stake, bool gsiMode);
short formatRefArcStkAngle(const FSRefArcStkAngleC* stake, bool gsiMode);
