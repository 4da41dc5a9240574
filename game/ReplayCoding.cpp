/*
 * Turns numbers into bytes and back for the replay file, and hashes bytes for its checksum and the
 * table's identity. The put functions append to a string; the take functions eat from the front of
 * a view, so a chain of calls walks through a file. Fixed-width numbers are built by shifts, which
 * makes the layout independent of the host's byte order.
 */
#include "game/ReplayCoding.h"

namespace replay_coding {
namespace {
constexpr int kMostCountBytes = 5;   // 32 bits in sevens
constexpr std::uint32_t kCountPayload = 0x7f;
constexpr std::uint8_t kMoreBytes = 0x80;

template <typename Number>
void putLittleEndian(std::string& out, Number value) {
    for (std::size_t i = 0; i < sizeof(Number); ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

template <typename Number>
bool takeLittleEndian(std::string_view& in, Number& value) {
    // Checked before anything is touched, so a short read leaves both in and value as they were.
    if (in.size() < sizeof(Number)) return false;
    value = 0;
    for (std::size_t i = 0; i < sizeof(Number); ++i) {
        // Going through unsigned char keeps bytes from 0x80 up from sign-extending into the higher
        // bits.
        value = static_cast<Number>(value | static_cast<Number>(static_cast<unsigned char>(in[i])) << (8 * i));
    }
    in.remove_prefix(sizeof(Number));
    return true;
}
}  // namespace

std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash) {
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= kFnvPrime;
    }
    return hash;
}

void putCount(std::string& out, std::uint32_t value) {
    // 300 is written as 0xAC 0x02: the low seven bits 0x2C with the continuation bit, then 300 >>
    // 7 = 2. Zero still takes one byte.
    while (value > kCountPayload) {
        out.push_back(static_cast<char>((value & kCountPayload) | kMoreBytes));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

void putU16(std::string& out, std::uint16_t value) { putLittleEndian(out, value); }
void putU32(std::string& out, std::uint32_t value) { putLittleEndian(out, value); }
void putU64(std::string& out, std::uint64_t value) { putLittleEndian(out, value); }

bool takeCount(std::string_view& in, std::uint32_t& value) {
    std::uint64_t read = 0;
    for (int i = 0; i < kMostCountBytes; ++i) {
        if (in.empty()) return false;
        const auto byte = static_cast<unsigned char>(in.front());
        in.remove_prefix(1);
        read |= std::uint64_t{byte & kCountPayload} << (7 * i);
        if ((byte & kMoreBytes) != 0) continue;
        // Five bytes carry 35 bits, so the sum is gathered in 64 and refused here if it does not
        // fit in 32.
        if (read > UINT32_MAX) return false;
        value = static_cast<std::uint32_t>(read);
        return true;
    }
    return false;
}

bool takeU8(std::string_view& in, std::uint8_t& value) { return takeLittleEndian(in, value); }
bool takeU16(std::string_view& in, std::uint16_t& value) { return takeLittleEndian(in, value); }
bool takeU32(std::string_view& in, std::uint32_t& value) { return takeLittleEndian(in, value); }
bool takeU64(std::string_view& in, std::uint64_t& value) { return takeLittleEndian(in, value); }

}  // namespace replay_coding
