#pragma once
#include "app/framework/FileManagerIC.h"

// The file manager in the slot the data manager's menu and the firmware
// upload start it through: a new file manager in the mode asked for.
class FileManagerC : public FileManagerIC
{
public:
    // Installs the provider unless another one is installed.
    static void installIfEmpty();
    static void destroyInstance();

    ApplicationC* createFileManagerAppl(std::int32_t mode) override;

private:
    static FileManagerC* s_instance;
};
