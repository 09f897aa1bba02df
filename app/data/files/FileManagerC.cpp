/*
 * Keeps one provider for the FileManagerIC slot and leaves a slot filled by another provider
 * alone.
 */
#include "app/data/files/FileManagerC.h"

#include "app/data/files/FileManagerApplC.h"

FileManagerC* FileManagerC::s_instance = nullptr;

void FileManagerC::installIfEmpty()
{
    if (FileManagerIC::instance() != nullptr)
        return;
    if (s_instance == nullptr)
        s_instance = new FileManagerC();
    FileManagerIC::install(s_instance);
}

void FileManagerC::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    // The slot is emptied before the delete so that it never points at a freed provider.
    if (FileManagerIC::instance() == s_instance)
        FileManagerIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

ApplicationC* FileManagerC::createFileManagerAppl(std::int32_t mode)
{
    auto* application = new FileManagerApplC();
    // The mode lives in the shared list, so a second call before start replaces it.
    FileManagerApplC::setMode(mode);
    return application;
}
