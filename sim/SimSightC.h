#pragma once

// A line of sight over the curved earth through refracting air: the
// readings a real instrument takes of a point of the scene. The scene's
// coordinates are what the instrument computes back: horizontal distance D
// and height difference V (tilting axis to target centre). The instrument
// reduces a slope distance s and a zenith angle z with its refraction
// coefficient k and an earth radius R of 6,378,000 m as
//   D = s sin z - s^2 (2 - k) sin 2z / 4R
//   V = s cos z + s^2 sin^2 z (1 - k) / 2R
// so the readings are the s and z that give the scene's D and V back with
// the scene's own coefficient.
class SimSightC
{
public:
    static constexpr double EARTH_RADIUS = 6378000.0;

    // The slope distance and zenith angle (0 to pi) of the point D away and
    // V above the tilting axis, read through air of coefficient k.
    static void readings(double horizontal, double vertical, double k, double& slope, double& zenith);
    // What the instrument computes from readings with coefficient k.
    static void reduce(double slope, double zenith, double k, double& horizontal, double& vertical);
};
