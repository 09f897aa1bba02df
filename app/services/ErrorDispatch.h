#pragma once

// The one place where a failing device result code becomes its message
// box: chooses the box (for an EDM error by the EDM's own error number), runs
// it modally and, for the three EDM boxes that offer it, restarts the
// instrument when the operator confirms. Keeps nothing between calls.
void COM_HandleErrorMsg(short code);
