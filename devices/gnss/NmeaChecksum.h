#pragma once
#include <string>

// Appends "*HH\r\n": the exclusive or of every character after the first
// (the leading '$'), two uppercase hexadecimal digits. An empty text gets
// "*00\r\n".
void appendNmeaChecksum(std::string& sentence);
// The exclusive or of count characters from text.
unsigned char nmeaXor(const char* text, size_t count);
