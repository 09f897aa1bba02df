/*
 * Fills a language descriptor of fixed size, cutting texts that are too long and keeping them
 * terminated.
 */
#include "app/framework/LanguageDescT.h"

#include <cstring>

namespace {
void copyText(char* target, unsigned capacity, const char* text)
{
    if (text == nullptr) {
        target[0] = 0;
        return;
    }
    std::strncpy(target, text, capacity - 1);
    target[capacity - 1] = 0;
}
} // namespace

LanguageDescT::LanguageDescT()
{
    clear();
    // Differs from the cleared form only here: findLanguage ignores -1 but searches for 0.
    id = -1;
}

void LanguageDescT::clear()
{
    id = 0;
    std::memset(name, 0, sizeof name);
    std::memset(path, 0, sizeof path);
    fromSystemFolder = 0;
    firmwareMain = 0;
    firmwareSub = 0;
}

void LanguageDescT::setName(const char* text)
{
    copyText(name, NAME_SIZE, text);
}

void LanguageDescT::setPath(const char* text)
{
    copyText(path, PATH_SIZE, text);
}
