#pragma once
#include "platform/InstrumentRoot.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The registry of the instrument: a small persistent key-value store in one
// file under the instrument root, "\Windows\registry.dat" by default.
//
// File format (UTF-8 text, one item a line):
//
//   ORLA-REGISTRY 1
//   [HKEY_LOCAL_MACHINE\Software\Orla\Display]
//   "Brightness"=dword:00000050
//   "Owner"=sz:"Jos\u00e9 \"JJ\""
//   "Table"=hex:0102ff
//
// The first line identifies the file. A key line holds the root name and the
// key path; key names hold no backslash and no control character. A value
// line follows its key: the quoted name, '=', the type (dword: eight hex
// digits, sz: a quoted string, hex: two hex digits a byte). Quoted strings
// escape \\ \" \n \r \t, and \uXXXX (one UTF-16 unit) for other control
// characters and for lone surrogates. Empty lines and lines starting with
// '#' are ignored.
//
// Key paths and value names compare case-insensitively and keep the case they
// were created with. Every write reads the file, changes it and replaces it
// atomically (temporary file, fsync, rename) under a lock file beside it
// (a change that leaves the content as it is writes nothing), so
// a crash never leaves a torn file and every RegistryC instance, in any copy
// of this library or any process, sees the others' writes. A missing,
// unreadable or corrupt file reads as empty; before a write replaces a
// corrupt file, it is kept as "<file>.bad".
namespace plat
{

enum class RegRootT
{
    LocalMachine, // HKEY_LOCAL_MACHINE
    CurrentUser,  // HKEY_CURRENT_USER
};

enum class RegTypeT
{
    None,
    Dword,
    String,
    Binary,
};

struct RegValueT
{
    std::u16string name;
    RegTypeT type = RegTypeT::None;
    uint32_t dword = 0;          // Dword
    std::u16string text;         // String
    std::vector<uint8_t> binary; // Binary
};

// A key and values to set under it, for several changes written at once.
struct RegKeyValuesT
{
    RegRootT root = RegRootT::LocalMachine;
    std::u16string path;
    std::vector<RegValueT> values;
};

// One open key, like a key handle of the instrument's registry.
class RegistryC
{
public:
    RegistryC();
    // An instrument path of the store file (tests, tools).
    explicit RegistryC(std::u16string_view storeFile);

    // An empty path is the root key itself. Backslashes separate key names;
    // empty names (leading, trailing or doubled backslashes) are dropped.
    Rc openKey(RegRootT root, std::u16string_view path);
    // Creates the key and any missing parent; opens it when it exists.
    Rc createKey(RegRootT root, std::u16string_view path, bool* created = nullptr);
    void closeKey();
    bool isOpen() const { return m_open; }

    // NotFound when the value (or the key) is missing; TypeMismatch when the
    // typed getters meet another type.
    Rc queryValue(std::u16string_view name, RegValueT& value) const;
    Rc queryDword(std::u16string_view name, uint32_t& value) const;
    Rc queryString(std::u16string_view name, std::u16string& value) const;
    Rc queryBinary(std::u16string_view name, std::vector<uint8_t>& value) const;

    // The value of a key in one read of the store: what openKey then
    // queryValue answer, without the second read (a look-up that runs at
    // every start). The open key stays as it is.
    Rc readValue(RegRootT root, std::u16string_view path, std::u16string_view name, RegValueT& value) const;

    // Creates or replaces the value (its type may change).
    Rc setDword(std::u16string_view name, uint32_t value);
    Rc setString(std::u16string_view name, std::u16string_view value);
    Rc setBinary(std::u16string_view name, const void* data, size_t size);
    Rc deleteValue(std::u16string_view name);

    // Values in the order they were first set; NoMoreItems past the last.
    Rc enumValue(size_t index, RegValueT& value) const;
    Rc enumValues(std::vector<RegValueT>& values) const;

    // Removes the key with all its subkeys and values. The root keys stay.
    Rc deleteKey(RegRootT root, std::u16string_view path);

    // Creates every key given (and any missing parent) and sets its values,
    // all in one write of the store: a crash leaves all of them or none.
    // The open key stays as it is.
    Rc setValues(const std::vector<RegKeyValuesT>& keys);
    // Removes each value given from its key where it still holds the same
    // text or number (what another writer set since stays), and sets the
    // values of keep, all in one write of the store.
    Rc withdrawValues(const std::vector<RegKeyValuesT>& withdraw, const std::vector<RegKeyValuesT>& keep);
    // Removes each value named in remove from its key whatever it holds (only
    // the names count), and sets the values of keep, all in one write of the
    // store; nothing is written when nothing changes.
    Rc removeValues(const std::vector<RegKeyValuesT>& remove, const std::vector<RegKeyValuesT>& keep);

private:
    // The value as the store on disk holds it now.
    Rc valueInStore(RegRootT root, const std::u16string& keyPath, std::u16string_view name, RegValueT& value) const;
    Rc setValue(RegValueT value);

    std::u16string m_storeFile;
    RegRootT m_root = RegRootT::LocalMachine;
    std::u16string m_key;
    bool m_open = false;
};

} // namespace plat
