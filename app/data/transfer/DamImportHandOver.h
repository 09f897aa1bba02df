#pragma once

class DamApplC;
class DialogAdgC;
class DxfImportC;

// Where the ASCII and DXF definitions hand an import on, and where they go
// back to. Each answers a new dialog of the data manager (owned by the
// caller); a caller handed null shows the "not available" box and stays.

// The ASCII import status dialog for the target job and the append flag.
DialogAdgC* createAsciiImportStatusDialog(DamApplC& application, const char* jobName, bool append);
// The DXF import status dialog; it keeps a copy of the options.
DialogAdgC* createDxfImportStatusDialog(DamApplC& application, const DxfImportC& options, bool append);
// The import target-name dialog (the data manager's transfer page 2).
DialogAdgC* createImportTargetNameDialog(DamApplC& application);
