#pragma once

// The values of a record that goes to the serial interface instead of the
// job, published in the temporary pool in GSI form under their word
// indices, as the program would have stored them.

// The current measurement: point id (system text 910), Hz, V and slope
// distance as the measurement record reads them, the corrections text,
// target coordinates, reflector and instrument heights and the sensor
// entries.
void publishRecordingMeasurement();
// The current code and its eight attribute values (system texts 41 to 49).
void publishRecordingCode();
