#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class BitmapC;

// The files of a demo folder come from a USB stick as well as from the
// instrument: they are read only through these bounded readers.

inline constexpr std::size_t DEMO_TEXT_MAX = 400;      // characters of a text in all
inline constexpr std::size_t DEMO_TEXT_LINE_READ = 255; // characters read as one line
inline constexpr std::size_t DEMO_TEXT_LINE_SHOWN = 32; // characters of a line kept
inline constexpr std::int32_t DEMO_PICTURE_WIDTH = 320;
inline constexpr std::int32_t DEMO_PICTURE_HEIGHT = 240;

// The text of a demo text file's bytes (Windows-1252): lines of at most 255
// characters are read up to the line feed while fewer than 400 characters
// are collected; each line gives its first 32 characters and a line feed
// (a carriage return before the line feed and NUL bytes are dropped); the
// result holds at most 400 characters.
std::string parseDemoText(const std::uint8_t* data, std::size_t size);
// The same from a file of the instrument's tree; empty when it cannot be
// opened. Reads no more than the text can take.
std::string readDemoText(const std::u16string& path);
// Extension test of the demo entries, ignoring case: ".bmp" 1, ".txt" 2, 0.
int demoEntryKind(const std::u16string& name);
// A whole-screen picture of the demo: only an uncompressed 320 x 240 BMP of
// 8 bits on a colour display or 1 bit on a monochrome one, loaded into
// bitmap; false for anything else (nothing is drawn then).
bool loadDemoPicture(const std::u16string& path, bool colourDisplay, BitmapC& bitmap);
bool loadDemoPictureBytes(const std::uint8_t* data, std::size_t size, bool colourDisplay, BitmapC& bitmap);
