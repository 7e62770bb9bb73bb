/*
 * Runs AES-128 in ECB mode through OpenSSL's EVP interface on whole 16-byte blocks, with the
 * library's own padding switched off. encipherBlocks and decipherBlocks pass straight to run,
 * which builds a fresh context for each call. decipher adds the length check and removes the
 * ISO/IEC 7816-4 padding from the last block itself.
 */
#include "firmware/FirmwareCipher.h"

#include <openssl/evp.h>

#include <memory>

namespace firmware {

namespace {

constexpr char isoMarker = char(0x80);

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

} // namespace

FirmwareCipher::FirmwareCipher(const QByteArray& key) : m_key(key)
{
    Q_ASSERT(key.size() == keySize);
}

std::optional<QByteArray> FirmwareCipher::run(const QByteArray& input, bool encrypt) const
{
    // A key of the wrong length, an empty input or a partial block gives none before OpenSSL is
    // called.
    if (m_key.size() != keySize || input.isEmpty() || input.size() % blockSize != 0)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
    if (!context)
        return std::nullopt;
    const auto* key = reinterpret_cast<const unsigned char*>(m_key.constData());
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    // One spare block of room, since EVP_CipherUpdate may write up to a block more than it reads;
    // with padding off the final call adds nothing, and truncate trims the spare.
    QByteArray output(input.size() + blockSize, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input.constData()),
                         int(input.size())) != 1
        || EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1)
        return std::nullopt;
    output.truncate(written + finalWritten);
    return output;
}

std::optional<QByteArray> FirmwareCipher::encipherBlocks(const QByteArray& plain) const
{
    return run(plain, true);
}

std::optional<QByteArray> FirmwareCipher::decipherBlocks(const QByteArray& enciphered) const
{
    return run(enciphered, false);
}

FirmwareCipher::Result FirmwareCipher::decipher(const QByteArray& enciphered, QByteArray& plain) const
{
    if (enciphered.isEmpty() || enciphered.size() % blockSize != 0)
        return Result::BadLength;
    std::optional<QByteArray> blocks = decipherBlocks(enciphered);
    if (!blocks)
        return Result::BadLength;
    // The padding lies in the last block: zero bytes after one marker byte.
    qsizetype end = blocks->size();
    const qsizetype lastBlock = end - blockSize;
    // Only the last block is searched. Example: a last block ending 41 80 00 00 leaves end on the
    // 0x80, and plain stops before it; a last block of sixteen zeros reaches lastBlock and gives
    // NoPadding.
    while (end > lastBlock && blocks->at(end - 1) == 0)
        --end;
    if (end == lastBlock || blocks->at(end - 1) != isoMarker)
        return Result::NoPadding;
    plain = blocks->left(end - 1);
    return Result::Ok;
}

} // namespace firmware
