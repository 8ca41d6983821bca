/*
 * Seals card data strings with libsodium's secretbox, using a key kept in a file in the data
 * folder, and opens them again. A sealed value is "sbx2:", a 16-hex-digit fingerprint of the key,
 * a colon, and the base64 of nonce, MAC and ciphertext; values with the "sbx1:" prefix carry no
 * fingerprint. PrepareKey checks whether the key file fits the stored data, and creates a key only
 * when there is neither a key nor sealed data. LoadKey caches its outcome in FKeyLoaded until
 * CreateKey clears it.
 */
#include "store/CardDataCipher.h"

#include "core/AppErrors.h"
#include "core/ConfigManagerClasses.h"
#include "store/Sodium.h"

#include <QFile>
#include <sodium.h>

namespace {

// Values of earlier versions carry no fingerprint of their key.
const QString FirstPrefix = QStringLiteral("sbx1:");
const QString SealedPrefix = QStringLiteral("sbx2:");
// Sixteen hex digits come from an eight-byte hash.
const int FingerprintDigits = 16;
// What the key's fingerprint is a keyed hash of: the same for every installation.
const char FingerprintContext[] = "Ostrakon card key fingerprint";

// The fingerprint a sealed value names, empty for one without; the base64 of the sealed bytes
// into sealed.
QString SplitSealed(const QString& stored, QByteArray& sealed)
{
    // In a value of "sbx2:" followed by 16 digits, the fingerprint is characters 5 to 20, the
    // colon is character 21, and the base64 starts at character 22.
    if (stored.startsWith(FirstPrefix)) {
        sealed = QByteArray::fromBase64(stored.mid(FirstPrefix.size()).toLatin1());
        return QString();
    }
    const QString fingerprint = stored.mid(SealedPrefix.size(), FingerprintDigits);
    sealed = QByteArray::fromBase64(stored.mid(SealedPrefix.size() + FingerprintDigits + 1).toLatin1());
    return fingerprint;
}
const QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

TCardDataCipher::TCardDataCipher() : TCardDataCipher(ConfigManager->DataFolder() + KeyFileName()) {}

TCardDataCipher::TCardDataCipher(const QString& keyFile) : FKeyFile(keyFile) {}

// The key bytes are wiped before QByteArray frees them.
TCardDataCipher::~TCardDataCipher()
{
    if (!FKey.isEmpty())
        sodium_memzero(FKey.data(), static_cast<size_t>(FKey.size()));
}

QString TCardDataCipher::KeyFileName()
{
    return QStringLiteral("CardData.key");
}

bool TCardDataCipher::IsSealed(const QString& value)
{
    return value.startsWith(SealedPrefix) || value.startsWith(FirstPrefix);
}

bool TCardDataCipher::NeedsSealing(const QString& value)
{
    // Empty text stays empty rather than becoming a sealed empty value.
    return !value.isEmpty() && !IsSealed(value);
}

QString TCardDataCipher::Fingerprint() const
{
    unsigned char hash[FingerprintDigits / 2];
    // The card key is the hash key and the fixed context is the message, so the fingerprint
    // changes with the key.
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(FingerprintContext),
                       sizeof FingerprintContext - 1,
                       reinterpret_cast<const unsigned char*>(FKey.constData()),
                       static_cast<size_t>(FKey.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(hash), sizeof hash).toHex());
}

// There are four outcomes. If the key loads, the result is None when it fits the stored value and
// Wrong when it does not. If a key file exists but holds no readable key of the right length, the
// result is Unreadable. If there is no key file but sealed data is stored, the result is Missing,
// because a new key could not open that data. With neither, a key is made and read back.
TCardDataCipher::TKeyProblem TCardDataCipher::PrepareKey(const QString& storedSealedValue)
{
    if (LoadKey()) {
        if (storedSealedValue.isEmpty())
            return TKeyProblem::None;
        QByteArray sealed;
        const QString fingerprint = SplitSealed(storedSealedValue, sealed);
        // A value without a fingerprint tells its key only by opening with it.
        const bool ours = fingerprint.isEmpty() ? Open(storedSealedValue) != storedSealedValue
                                                : fingerprint == Fingerprint();
        return ours ? TKeyProblem::None : TKeyProblem::Wrong;
    }
    if (QFile::exists(FKeyFile))
        return TKeyProblem::Unreadable;
    if (!storedSealedValue.isEmpty())
        return TKeyProblem::Missing;
    CreateKey();
    return LoadKey() ? TKeyProblem::None : TKeyProblem::Unreadable;
}

bool TCardDataCipher::LoadKey()
{
    if (FKeyLoaded)
        return !FKey.isEmpty();
    RequireSodium();
    QFile file(FKeyFile);
    if (file.open(QIODevice::ReadOnly)) {
        // Reading one byte more than a key catches a file that is too long, since only the exact
        // length is accepted.
        FKey = file.read(crypto_secretbox_KEYBYTES + 1);
        if (FKey.size() == crypto_secretbox_KEYBYTES) {
            // A key file copied with wider permissions is narrowed again.
            if ((file.permissions() & ~(OwnerOnly | QFile::ReadUser | QFile::WriteUser)) !=
                QFile::Permissions())
                file.setPermissions(OwnerOnly);
        } else {
            FKey.clear();
        }
    }
    // The flag is set even on failure, so the file is not read again until CreateKey clears it.
    FKeyLoaded = true;
    return !FKey.isEmpty();
}

void TCardDataCipher::CreateKey()
{
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
    QFile file(FKeyFile);
    // NewOnly never replaces a key file: values sealed with it would be lost.
    const bool created = file.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly) &&
                         file.write(key) == key.size() && file.flush();
    sodium_memzero(key.data(), static_cast<size_t>(key.size()));
    // A file that was opened but not fully written is removed, so a later LoadKey does not find a
    // broken key. If opening failed, an existing file is left alone.
    if (!created && file.isOpen()) {
        file.close();
        file.remove();
    }
    FKeyLoaded = false;
}

QString TCardDataCipher::Seal(const QString& value)
{
    if (!NeedsSealing(value))
        return value;
    if (!LoadKey())
        throw EAppError(
            QStringLiteral("The card data cannot be stored: the key file %1 cannot be read or made")
                .arg(FKeyFile));
    const QByteArray clear = value.toUtf8();
    // With libsodium's 24-byte nonce and 16-byte MAC, a 4-byte text gives 44 sealed bytes: the
    // nonce first, then the MAC and the ciphertext.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clear.size(),
                      Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // Each value gets a fresh random nonce, so equal texts seal differently.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(clear.constData()),
                          static_cast<unsigned long long>(clear.size()), nonce,
                          reinterpret_cast<const unsigned char*>(FKey.constData()));
    return SealedPrefix + Fingerprint() + QLatin1Char(':') + QString::fromLatin1(sealed.toBase64());
}

// Any value it cannot open, whether because of its prefix, size, key, fingerprint or
// authentication, comes back unchanged; PrepareKey relies on this to test the key against a value
// without a fingerprint.
QString TCardDataCipher::Open(const QString& stored)
{
    if (!IsSealed(stored))
        return stored;
    QByteArray sealed;
    const QString fingerprint = SplitSealed(stored, sealed);
    const int headerSize = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (sealed.size() < headerSize || !LoadKey() || (!fingerprint.isEmpty() && fingerprint != Fingerprint()))
        return stored;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    QByteArray clear(sealed.size() - headerSize, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char*>(clear.data()), nonce + crypto_secretbox_NONCEBYTES,
            static_cast<unsigned long long>(sealed.size() - crypto_secretbox_NONCEBYTES), nonce,
            reinterpret_cast<const unsigned char*>(FKey.constData())) != 0)
        return stored;
    return QString::fromUtf8(clear);
}
