#include "store/CardDataCipher.h"

#include "core/AppErrors.h"
#include "core/ConfigManagerClasses.h"
#include "store/Sodium.h"

#include <QFile>
#include <sodium.h>

namespace {

const QString SealedPrefix = QStringLiteral("sbx1:");
const QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

TCardDataCipher::TCardDataCipher() : TCardDataCipher(ConfigManager->DataFolder() + KeyFileName()) {}

TCardDataCipher::TCardDataCipher(const QString& keyFile) : FKeyFile(keyFile) {}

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
    return value.startsWith(SealedPrefix);
}

bool TCardDataCipher::LoadKey()
{
    if (FKeyLoaded)
        return !FKey.isEmpty();
    RequireSodium();
    QFile file(FKeyFile);
    if (file.open(QIODevice::ReadOnly)) {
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
    if (!created && file.isOpen()) {
        file.close();
        file.remove();
    }
    FKeyLoaded = false;
}

QString TCardDataCipher::Seal(const QString& value)
{
    if (value.isEmpty() || IsSealed(value))
        return value;
    if (!LoadKey() && !QFile::exists(FKeyFile)) {
        CreateKey();
        LoadKey();
    }
    if (FKey.isEmpty())
        throw EAppError(
            QStringLiteral("The card data cannot be stored: the key file %1 cannot be read or made")
                .arg(FKeyFile));
    const QByteArray clear = value.toUtf8();
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clear.size(),
                      Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(clear.constData()),
                          static_cast<unsigned long long>(clear.size()), nonce,
                          reinterpret_cast<const unsigned char*>(FKey.constData()));
    return SealedPrefix + QString::fromLatin1(sealed.toBase64());
}

QString TCardDataCipher::Open(const QString& stored)
{
    if (!IsSealed(stored))
        return stored;
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(SealedPrefix.size()).toLatin1());
    const int headerSize = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (sealed.size() < headerSize || !LoadKey())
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
