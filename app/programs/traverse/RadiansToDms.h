#pragma once

// An angle in radians as the number D + M x 0.01 + S x 0.0001 (DDD.MMSSss):
// D whole degrees and M whole minutes towards zero, S the seconds with their
// fraction, all with the sign of the angle. Nothing is rounded: the printed
// form rounds once, so 45°00'59.99" prints 45.0060 at four decimals. The
// text files of the sets of angles and the traverse adjustment report print
// their angles this way.
double radiansToDms(double radians);
