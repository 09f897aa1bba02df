/*
 * Builds a fixed message box from entry BOX_ID of the survey table.
 */
#include "app/programs/survey/ChtNotActiveDlgC.h"

#include "app/programs/survey/SurveyMsgBoxTable.h"

ChtNotActiveDlgC::ChtNotActiveDlgC() : TableMsgBoxC(surveyMsgBoxTable().get(BOX_ID))
{}

ChtNotActiveDlgC::~ChtNotActiveDlgC() = default;
