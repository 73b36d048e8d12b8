/*
 * Computes a 64-bit hash of a byte span and the stamp text built from it. journalHashOf seeds its
 * state with the byte count, mixes the bytes in as eight-byte words, mixes any leftover bytes in
 * as one last word padded with zeros, and then shifts and multiplies the result to spread its
 * bits. journalStampOf writes the byte count, a colon and that hash as sixteen lower-case hex
 * digits.
 */
#include "document/commands/JournalStamp.h"

#include <cstdio>
#include <cstring>

namespace ch {
namespace {

constexpr std::uint64_t kMultiplier1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kMultiplier2 = 0xC2B2AE3D27D4EB4Full;

std::uint64_t rotated(std::uint64_t value, int bits)
{
    return (value << bits) | (value >> (64 - bits));
}

std::uint64_t mixed(std::uint64_t hash, std::uint64_t word)
{
    hash ^= rotated(word * kMultiplier2, 31) * kMultiplier1;
    return rotated(hash, 27) * kMultiplier1 + 0x85EBCA77C2B2AE63ull;
}

} // namespace

std::uint64_t journalHashOf(std::span<const std::uint8_t> fileBytes)
{
    // Eight bytes at a time: a large book is stamped at every save and opening.
    std::uint64_t hash = 0x27D4EB2F165667C5ull ^ (fileBytes.size() * kMultiplier1);
    std::size_t at = 0;
    for (; at + 8 <= fileBytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, fileBytes.data() + at, 8);
        hash = mixed(hash, word);
    }
    std::uint64_t tail = 0;
    // Leftover bytes fill the low end of a zeroed word. This word is mixed even when nothing is
    // left: 16 bytes give two full words and then a zero tail. The seed's byte count keeps inputs
    // that differ only by trailing zeros apart.
    if (at < fileBytes.size()) std::memcpy(&tail, fileBytes.data() + at, fileBytes.size() - at);
    hash = mixed(hash, tail);
    hash ^= hash >> 33;
    hash *= kMultiplier2;
    hash ^= hash >> 29;
    return hash;
}

std::string journalStampOf(std::span<const std::uint8_t> fileBytes)
{
    const std::uint64_t hash = journalHashOf(fileBytes);
    char text[48];
    std::snprintf(text, sizeof text, "%zu:%016llx", fileBytes.size(), static_cast<unsigned long long>(hash));
    return text;
}

} // namespace ch
