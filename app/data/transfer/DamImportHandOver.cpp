#include "app/data/transfer/DamImportHandOver.h"

#include "app/data/manager/DamApplC.h"
#include "app/data/transfer/DAMImpAsciStsDlgC.h"
#include "app/data/transfer/DAMImpDxfStsDlgC.h"
#include "app/data/transfer/DamDefNameDlgC.h"

DialogAdgC* createAsciiImportStatusDialog(DamApplC& /*application*/, const char* jobName, bool append)
{
    return new DAMImpAsciStsDlgC(jobName, append);
}

DialogAdgC* createDxfImportStatusDialog(DamApplC& /*application*/, const DxfImportC& options, bool append)
{
    // The status dialog copies the options: the caller's record goes with
    // the caller when the replacement runs.
    return new DAMImpDxfStsDlgC(options, append);
}

DialogAdgC* createImportTargetNameDialog(DamApplC& /*application*/)
{
    return new DamDefNameDlgC();
}
