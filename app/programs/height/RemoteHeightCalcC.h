#pragma once

// The arithmetic of the remote height program, apart from the dialogs so
// that every rule can be checked on plain numbers. Any operand that is
// INVALID_DOUBLE makes the result INVALID_DOUBLE.
class RemoteHeightCalcC
{
public:
    // Mode 0: the base offset from the reference on a reflector, B0 = h_r + dH_ref.
    static double baseOffsetOnReflector(double reflectorHeight, double referenceHeightDifference);
    // Mode 1: the reference's target height T = B0 - dH_base (reflector height 0).
    static double referenceTargetHeight(double baseOffset, double baseHeightDifference);
    // Mode 0: the aimed point above the base, dH - B0 + h_saved.
    static double remoteHeightOnReflector(double heightDifference, double baseOffset, double savedReflectorHeight);
    // Mode 1: the aimed point above the base, dH - B1.
    static double remoteHeightReflectorless(double heightDifference, double baseHeightDifference);
    // A coordinate difference, value - base.
    static double difference(double value, double base);
    // The signed height of the measured reflector above the stake-out
    // target: (height of the aimed point + reflector height) - target height.
    static double stakeoutDistance(double aimedHeight, double reflectorHeight, double targetHeight);
    // The zenith angle of the target on the reflector's vertical:
    // c = sqrt(u^2 + SD^2 - 2 u SD cos V), Vt = V + asin(u sin V / c).
    // INVALID_DOUBLE when c is 0 or the asin argument leaves -1..1.
    static double targetZenith(double zenith, double slopeDistance, double u);
};
