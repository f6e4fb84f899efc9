/*
 * Turns a map of text entries into the bytes of one save file and back. Encode flattens the
 * entries into a body, fills a fixed-size header and then either hashes or encrypts, so that one
 * 16-byte tag covers the leading header fields and the body. Decode goes the other way: it tests
 * the cheap header fields first, then recomputes or checks the tag, and parses the body only once
 * that has matched. Both directions share the offsets below and the same two sealing helpers, so a
 * change to the layout has to reach both. Failure at any step comes back as an empty optional.
 */
#include "engine/io/SaveContainer.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/io/SaveKeyCache.h"

namespace Engine {
namespace {

constexpr std::string_view MAGIC = "PVSF";
constexpr unsigned char FORMAT_VERSION = 1;
constexpr unsigned char MODE_PLAIN = 0;
constexpr unsigned char MODE_AES = 1;

constexpr std::size_t VERSION_AT = 4;
constexpr std::size_t MODE_AT = 5;
constexpr std::size_t ITERATIONS_AT = 6;
constexpr std::size_t SALT_AT = 10;
constexpr std::size_t NONCE_AT = 26;
constexpr std::size_t TAG_AT = 38;
constexpr std::size_t NONCE_BYTES = 12;
constexpr std::size_t TAG_BYTES = 16;
// The tag cannot cover itself, so the authenticated part ends where the tag begins, at byte 38.
constexpr std::size_t AUTHENTICATED_BYTES = TAG_AT;
// These tie the hand-written offsets to the sizes used elsewhere: 38 + 16 = 54 for the whole
// header, 10 + 16 = 26 and 26 + 12 = 38 for the fields before the tag. A changed size stops the
// build instead of making fields overlap.
static_assert(TAG_AT + TAG_BYTES == SaveContainer::HEADER_BYTES);
static_assert(SALT_AT + SaveKeyCache::SALT_BYTES == NONCE_AT && NONCE_AT + NONCE_BYTES == TAG_AT);

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

auto Bytes(std::string& text, std::size_t at) {
    return reinterpret_cast<unsigned char*>(text.data() + at);
}
auto Bytes(std::string_view text, std::size_t at) {
    return reinterpret_cast<const unsigned char*>(text.data() + at);
}

// Writes the lowest byte first by shifting, so the result does not depend on the machine's byte
// order: 300 (0x012c) becomes 2c 01 00 00. The string must already reach at + 4, as nothing is
// grown here.
void StoreU32(std::string& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

void AppendU32(std::string& out, std::uint32_t value) {
    out.append(4, '\0');
    StoreU32(out, out.size() - 4, value);
}

std::uint32_t GetU32(std::string_view in, std::size_t at) {
    std::uint32_t value = 0;
    // The cast to unsigned char comes first because a plain char may be signed: 0xff would widen
    // to 0xffffffff and set the bits of all higher bytes.
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return value;
}

std::optional<std::string> EncodeBody(const SaveEntries& entries) {
    // Four bytes for the entry count, then eight per entry for its two lengths. One entry "MyData"
    // with the value "abc" needs 4 + 8 + 6 + 3 = 21 bytes.
    std::size_t size = 4;
    for (const auto& [key, value] : entries)
        size += 8 + key.size() + value.size();
    // Checking the total first is also what makes the casts to 32 bits below lossless: no length
    // or count can exceed 64 MiB here.
    if (size > SaveContainer::MAX_BODY_BYTES)
        return std::nullopt;
    std::string body;
    body.reserve(size);
    AppendU32(body, static_cast<std::uint32_t>(entries.size()));
    for (const auto& [key, value] : entries) {
        AppendU32(body, static_cast<std::uint32_t>(key.size()));
        body.append(key);
        AppendU32(body, static_cast<std::uint32_t>(value.size()));
        body.append(value);
    }
    return body;
}

std::optional<SaveEntries> DecodeBody(std::string_view body) {
    std::size_t at = 0;
    auto readU32 = [&](std::uint32_t& value) {
        // at never passes body.size(), so this subtraction cannot wrap around. Both readers rely
        // on that and move at only after their check has succeeded.
        if (body.size() - at < 4)
            return false;
        value = GetU32(body, at);
        at += 4;
        return true;
    };
    auto readPiece = [&](std::string_view& piece) {
        std::uint32_t length = 0;
        // The length is compared with what is left, not added to at first, so a huge value read
        // from the file cannot overflow the sum.
        if (!readU32(length) || body.size() - at < length)
            return false;
        piece = body.substr(at, length);
        at += length;
        return true;
    };
    std::uint32_t count = 0;
    if (!readU32(count))
        return std::nullopt;
    SaveEntries entries;
    // The count is not used to reserve memory. If it claims more entries than the body holds, the
    // first read past the end fails and the whole result is dropped.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view key, value;
        if (!readPiece(key) || !readPiece(value))
            return std::nullopt;
        // EncodeBody walks a map and so writes each key once; a repeated key means the body did
        // not come from it.
        if (!entries.emplace(std::string(key), std::string(value)).second)
            return std::nullopt;
    }
    // Bytes left over after the last entry also make the body invalid.
    if (at != body.size())
        return std::nullopt;
    return entries;
}

// The first TAG_BYTES of SHA-256 over the authenticated header and the body.
std::optional<std::array<unsigned char, TAG_BYTES>> PlainDigest(std::string_view header,
                                                                std::string_view body) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Only bytes 0..37 of the header go in. The tag field is still zero when encoding and filled
    // when decoding, yet both sides get the same digest.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), header.data(), AUTHENTICATED_BYTES) != 1 ||
        EVP_DigestUpdate(context.get(), body.data(), body.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1 || length < TAG_BYTES)
        return std::nullopt;
    std::array<unsigned char, TAG_BYTES> tag{};
    std::memcpy(tag.data(), digest, TAG_BYTES);
    return tag;
}

// AES-256-GCM over body with the authenticated header as additional data; for encryption
// the tag is written into the header, for decryption it is checked against it.
bool RunGcm(bool encrypt, const SaveKeyCache::Key& key, std::string& header, std::string_view in,
            std::string& out) {
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!context)
        return false;
    auto init = encrypt ? EVP_EncryptInit_ex : EVP_DecryptInit_ex;
    auto update = encrypt ? EVP_EncryptUpdate : EVP_DecryptUpdate;
    int length = 0;
    // GCM output is as long as its input, so the buffer needs no room for padding.
    out.resize(in.size());
    // The order matters: cipher, nonce length, then key and nonce, then the header as additional
    // data (null output), and last the body. An empty body skips its update. The cast to int fits
    // because both callers keep the body within MAX_BODY_BYTES.
    bool ok = init(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, NONCE_BYTES, nullptr) == 1 &&
              init(context.get(), nullptr, nullptr, key.data(), Bytes(header, NONCE_AT)) == 1 &&
              update(context.get(), nullptr, &length, Bytes(header, 0), AUTHENTICATED_BYTES) == 1 &&
              (in.empty() ||
               update(context.get(), Bytes(out, 0), &length, Bytes(in, 0), static_cast<int>(in.size())) == 1);
    if (!ok)
        return false;
    // The tag exists only after the final call, which adds no bytes of its own in GCM and so needs
    // no output buffer.
    if (encrypt) {
        return EVP_EncryptFinal_ex(context.get(), nullptr, &length) == 1 &&
               EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TAG_BYTES, Bytes(header, TAG_AT)) ==
                   1;
    }
    // The expected tag has to be set before the final call, which does the comparison. By then out
    // already holds unverified text, so a caller must discard it when this returns false.
    return EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TAG_BYTES, Bytes(header, TAG_AT)) == 1 &&
           EVP_DecryptFinal_ex(context.get(), nullptr, &length) == 1;
}

} // namespace

std::optional<std::string> SaveContainer::Encode(const SaveEntries& entries, const SaveSettings& settings) {
    const bool aes = settings.Encryption == SaveEncryption::Aes;
    if (aes && (settings.Password.empty() || !SaveSettings::IsValidIterations(settings.Iterations)))
        return std::nullopt;
    std::optional<std::string> body = EncodeBody(entries);
    if (!body)
        return std::nullopt;

    std::string header(HEADER_BYTES, '\0');
    header.replace(0, MAGIC.size(), MAGIC);
    header[VERSION_AT] = static_cast<char>(FORMAT_VERSION);
    header[MODE_AT] = static_cast<char>(aes ? MODE_AES : MODE_PLAIN);

    std::string file;
    if (aes) {
        auto writeKey = SaveKeyCache::KeyForWriting(settings.Password, settings.Iterations);
        if (!writeKey)
            return std::nullopt;
        // Every field in bytes 0..37 must be in place before RunGcm, which authenticates them; a
        // later change would make the file unreadable.
        StoreU32(header, ITERATIONS_AT, settings.Iterations);
        std::memcpy(Bytes(header, SALT_AT), writeKey->SaltBytes.data(), writeKey->SaltBytes.size());
        // Writes with the same password and rounds can share a cached salt and so the same key.
        // GCM must not see a nonce twice under one key, hence new random bytes for each file.
        if (RAND_bytes(Bytes(header, NONCE_AT), NONCE_BYTES) != 1)
            return std::nullopt;
        std::string cipherText;
        bool ok = RunGcm(true, writeKey->KeyBytes, header, *body, cipherText);
        OPENSSL_cleanse(writeKey->KeyBytes.data(), writeKey->KeyBytes.size());
        if (!ok)
            return std::nullopt;
        file = std::move(header);
        file.append(cipherText);
    } else {
        auto tag = PlainDigest(header, *body);
        if (!tag)
            return std::nullopt;
        std::memcpy(Bytes(header, TAG_AT), tag->data(), tag->size());
        file = std::move(header);
        file.append(*body);
    }
    return file;
}

// Needs only the start of a file, so a caller can learn which key it will take without reading the
// body or deriving anything. The values are not authenticated yet at this point.
std::optional<SaveContainer::KeyParameters> SaveContainer::ReadKeyParameters(std::string_view fileStart) {
    if (fileStart.size() < HEADER_BYTES || fileStart.substr(0, MAGIC.size()) != MAGIC ||
        static_cast<unsigned char>(fileStart[VERSION_AT]) != FORMAT_VERSION ||
        static_cast<unsigned char>(fileStart[MODE_AT]) != MODE_AES)
        return std::nullopt;
    KeyParameters parameters;
    parameters.Iterations = GetU32(fileStart, ITERATIONS_AT);
    if (!SaveSettings::IsValidIterations(parameters.Iterations))
        return std::nullopt;
    std::memcpy(parameters.Salt.data(), fileStart.data() + SALT_AT, parameters.Salt.size());
    return parameters;
}

std::optional<SaveEntries> SaveContainer::Decode(std::string_view file, const SaveSettings& settings) {
    // Comes first because the subtraction would wrap for a file under 54 bytes, and the fixed
    // offsets read below would lie outside it.
    if (file.size() < HEADER_BYTES || file.size() - HEADER_BYTES > MAX_BODY_BYTES)
        return std::nullopt;
    if (file.substr(0, MAGIC.size()) != MAGIC ||
        static_cast<unsigned char>(file[VERSION_AT]) != FORMAT_VERSION)
        return std::nullopt;
    const bool aes = settings.Encryption == SaveEncryption::Aes;
    // The mode must match the settings; a plain file, whose checksum needs no password, is not
    // accepted where encryption is asked for.
    if (static_cast<unsigned char>(file[MODE_AT]) != (aes ? MODE_AES : MODE_PLAIN))
        return std::nullopt;

    // A copy, since RunGcm takes a header it can write the tag into.
    std::string header(file.substr(0, HEADER_BYTES));
    const std::string_view stored = file.substr(HEADER_BYTES);
    if (!aes) {
        auto tag = PlainDigest(header, stored);
        if (!tag || CRYPTO_memcmp(tag->data(), Bytes(header, TAG_AT), TAG_BYTES) != 0)
            return std::nullopt;
        return DecodeBody(stored);
    }

    // The rounds come from the file, not from settings.Iterations, so a file written with another
    // valid count still opens. If the stored rounds or salt were altered, a different key results
    // and the tag check fails.
    const std::uint32_t iterations = GetU32(file, ITERATIONS_AT);
    if (settings.Password.empty() || !SaveSettings::IsValidIterations(iterations))
        return std::nullopt;
    SaveKeyCache::Salt salt{};
    std::memcpy(salt.data(), Bytes(file, SALT_AT), salt.size());
    auto key = SaveKeyCache::KeyFor(settings.Password, salt, iterations);
    if (!key)
        return std::nullopt;
    std::string body;
    bool ok = RunGcm(false, *key, header, stored, body);
    // Wiped before ok is tested, so this copy of the key is cleared after a failed decryption too.
    OPENSSL_cleanse(key->data(), key->size());
    // Nothing decrypted is used unless the tag matched, so a bad file never yields a part.
    if (!ok)
        return std::nullopt;
    return DecodeBody(body);
}

} // namespace Engine
