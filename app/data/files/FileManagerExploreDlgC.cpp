/*
 * Opens the shared file list with select flag 0, so Enter opens folders.
 */
#include "app/data/files/FileManagerExploreDlgC.h"

FileManagerExploreDlgC::FileManagerExploreDlgC() : FileManagerMainDlgC(DIALOG_ID, 0)
{}

FileManagerExploreDlgC::~FileManagerExploreDlgC() = default;
