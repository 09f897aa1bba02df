/*
 * Runs the main file list under its own dialog id.
 */
#include "app/data/files/FileManagerSelectDlgC.h"

FileManagerSelectDlgC::FileManagerSelectDlgC(std::int32_t selectFlag) : FileManagerMainDlgC(DIALOG_ID, selectFlag)
{}

FileManagerSelectDlgC::~FileManagerSelectDlgC() = default;
