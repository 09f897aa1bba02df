#pragma once
// A private instrument root for the fuzz targets that read files: made once
// per process (removed at exit), with the input written where the reader
// looks for its file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"

namespace fuzzroot
{

inline const std::string& root()
{
    static const std::string path = [] {
        // Under TMPDIR, which scripts/fuzz and scripts/test point at memory
        // (/dev/shm): the targets write their input and the product saves
        // and syncs files on every run.
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orla-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern.data());
        const std::string dir = made != nullptr ? made : "";
        if (dir.empty() || plat::setInstrumentRoot(dir) != plat::Rc::Ok)
            std::abort();
        plat::setDebugOutputEnabled(std::getenv("HOT_DEBUG") != nullptr);
        static const std::string s_dir = dir;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(s_dir, ignored);
        });
        return dir;
    }();
    return path;
}

// relative: a host path below the root, "Windows/registry.dat".
inline void put(const std::string& relative, const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = std::filesystem::path(root()) / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Writes pieces at their offsets into a new, sparse file (the gaps read as
// zeros), for images much larger than their content.
struct PieceT
{
    std::uint64_t offset;
    const std::uint8_t* data;
    std::size_t size;
};
inline void putPieces(const std::string& relative, std::initializer_list<PieceT> pieces)
{
    const std::filesystem::path file = std::filesystem::path(root()) / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const PieceT& piece : pieces)
    {
        out.seekp(static_cast<std::streamoff>(piece.offset));
        out.write(reinterpret_cast<const char*>(piece.data), static_cast<std::streamsize>(piece.size));
    }
}

inline void drop(const std::string& relative)
{
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(root()) / relative, ignored);
}

} // namespace fuzzroot
