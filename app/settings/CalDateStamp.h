#pragma once

// Writes today's date ("DDMMYYYY") into the text system value: the date of
// a stored calibration, which the start-up reminder reads. 0 on success.
short writeCalibrationDate(unsigned short textId);
