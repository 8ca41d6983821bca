/*
 * Hashes passwords into libsodium's Argon2id string form and checks a typed password against
 * either that form or an MD5Hex digest. PasswordMatches picks the check from the shape of the
 * stored text. PasswordNeedsRehash tells a login whether to store a fresh PasswordHash in its
 * place. RequireSodium is called before each libsodium call.
 */
#include "store/PasswordUtils.h"

#include "core/AppErrors.h"
#include "store/MD5Utils.h"
#include "store/Sodium.h"

#include <QRegularExpression>
#include <sodium.h>

namespace {

// The interactive cost: a login takes a fraction of a second and 64 MiB, which makes guessing
// common passwords from a stolen database file slow.
const unsigned long long OpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
const size_t MemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

bool IsArgon2String(const QString& stored)
{
    // The length bound turns away text too long for libsodium's string buffer, which also has to
    // hold the terminating zero.
    return stored.startsWith(QLatin1String("$argon2")) && stored.size() < crypto_pwhash_STRBYTES;
}

bool IsMD5Digest(const QString& stored)
{
    // Static, so the pattern is compiled once; it takes exactly 32 hex digits in either case.
    static const QRegularExpression digest(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    return digest.match(stored).hasMatch();
}

} // namespace

QString PasswordHash(const QString& password)
{
    RequireSodium();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // On success libsodium ends out with a zero byte, and fromLatin1 reads up to it.
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()), OpsLimit,
                          MemLimit) != 0)
        throw EAppError(QStringLiteral("The password could not be stored: not enough memory"));
    return QString::fromLatin1(out);
}

bool PasswordMatches(const QString& stored, const QString& password)
{
    if (IsMD5Digest(stored))
        return stored.compare(MD5Hex(password), Qt::CaseInsensitive) == 0;
    if (!IsArgon2String(stored))
        return false;
    RequireSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

bool PasswordNeedsRehash(const QString& stored)
{
    if (!IsArgon2String(stored))
        return true;
    RequireSodium();
    // A nonzero result asks for a new hash: 1 when the cost differs from OpsLimit/MemLimit, -1
    // when the string cannot be read.
    return crypto_pwhash_str_needs_rehash(stored.toLatin1().constData(), OpsLimit, MemLimit) != 0;
}
