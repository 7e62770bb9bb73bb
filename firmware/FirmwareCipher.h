#pragma once

#include <QByteArray>

#include <optional>

namespace firmware {

// AES-128 (FIPS-197) in ECB mode, as the firmware files are enciphered: the
// cipher runs without padding of its own and the ISO/IEC 7816-4 padding
// (0x80, then zero bytes up to the block's end) is taken off here.
class FirmwareCipher {
public:
    static constexpr qsizetype keySize = 16;
    static constexpr qsizetype blockSize = 16;

    enum class Result { Ok, BadLength, NoPadding };

    // key: exactly keySize bytes.
    explicit FirmwareCipher(const QByteArray& key);

    // Deciphers whole blocks and removes the padding. BadLength: the input is
    // not a positive multiple of the block size; NoPadding: no padding marker
    // ends the text, as when the key is not the one the file was made with.
    Result decipher(const QByteArray& enciphered, QByteArray& plain) const;

    // Whole blocks enciphered without padding (for the known-answer check).
    std::optional<QByteArray> encipherBlocks(const QByteArray& plain) const;
    std::optional<QByteArray> decipherBlocks(const QByteArray& enciphered) const;

private:
    std::optional<QByteArray> run(const QByteArray& input, bool encrypt) const;

    QByteArray m_key;
};

} // namespace firmware
